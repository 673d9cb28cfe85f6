/*
 * Turns the view settings into axis ranges and two matrices: dataToBox maps data into a cube from
 * -1 to 1, and boxToClip projects that cube for a picture size. Ranges come from the data bounds
 * until wheelZoom or scroll calls freeze, which copies them into manual_; after that the bounds
 * passed in have no effect until undoZoom.
 */
#include "ChartView3D.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

AxisRange dataRange(ChartView3D::Axis a, const Bounds3& d) {
    switch (a) {
    case ChartView3D::X:
        return automaticRange(d.lo.x, d.hi.x, d.empty);
    case ChartView3D::Y:
        return automaticRange(d.lo.y, d.hi.y, d.empty);
    case ChartView3D::Z:
        break;
    }
    return automaticRange(d.lo.z, d.hi.z, d.empty);
}

} // namespace

AxisRange ChartView3D::range(Axis a, const Bounds3& data) const {
    return automatic_ ? dataRange(a, data) : manual_[a];
}

void ChartView3D::freeze(const Bounds3& data) {
    // A later zoom or scroll has to build on the ranges already changed, so they are copied only
    // while the scales are automatic.
    if (!automatic_)
        return;
    for (Axis a : {X, Y, Z})
        manual_[a] = dataRange(a, data);
    automatic_ = false;
}

void ChartView3D::wheelZoom(int steps, const Bounds3& data) {
    if (steps == 0)
        return;
    freeze(data);
    // Two steps in leave 0.81 of the span; one step out (-1) widens it by 1 / 0.9, about 1.11.
    const double factor = std::pow(0.9, steps);
    for (AxisRange& r : manual_) {
        const double mid = (r.min + r.max) / 2.0;
        const double half = r.span() / 2.0 * factor;
        // Negated so that a NaN fails it too; the axis concerned keeps its range while the others
        // still zoom.
        if (!(half > 0.0) || !std::isfinite(half))
            continue; // a scale this small or large cannot be zoomed further
        r = {mid - half, mid + half};
    }
}

void ChartView3D::scroll(double fractionX, double fractionY, const Bounds3& data) {
    freeze(data);
    AxisRange& x = manual_[X];
    AxisRange& y = manual_[Y];
    const double dx = x.span() * fractionX;
    const double dy = y.span() * fractionY;
    x = {x.min + dx, x.max + dx};
    y = {y.min + dy, y.max + dy};
}

void ChartView3D::turnBy(int rotation0, int elevation0, int dx, int dy) {
    // Half a degree per pixel, as whole degrees so the track bars can show the same value.
    int r = (rotation0 + dx / 2) % 360;
    // The remainder keeps the sign of the sum: from 10 with dx = -40 it is -10, which becomes 350.
    if (r < 0)
        r += 360;
    rotation = r;
    elevation = std::clamp(elevation0 - dy / 2, kElevationMin, kElevationMax);
}

QMatrix4x4 ChartView3D::boxToClip(int w, int h) const {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const float fov = 5.0f + 0.55f * static_cast<float>(std::clamp(perspective, 0, 100));
    const float scale = 1.5f * static_cast<float>(zoom) / 100.0f;
    // Half the visible height at the box centre is distance * tan(fov / 2) = 1.8 for every angle,
    // so perspective changes the depth effect but not the size there.
    const float distance = 1.0f / std::tan(fov * 3.14159265f / 360.0f) * 1.8f;

    QMatrix4x4 shift; // pixel offsets applied after the projection
    // Clip space is 2 wide, hence 2 / w per pixel. The fourth column is multiplied by the clip w,
    // so the shift survives the perspective division as a constant offset.
    shift(0, 3) = 2.0f * static_cast<float>(horizOffset) / static_cast<float>(w);
    shift(1, 3) = -2.0f * static_cast<float>(vertOffset) / static_cast<float>(h);

    QMatrix4x4 m;
    m.perspective(fov, static_cast<float>(w) / static_cast<float>(h), distance * 0.1f, distance * 10.0f);
    m.translate(0.0f, 0.0f, -distance);
    m.scale(scale);
    m.rotate(static_cast<float>(360 - elevation), 1.0f, 0.0f, 0.0f);
    m.rotate(static_cast<float>(rotation), 0.0f, 1.0f, 0.0f);
    return shift * m;
}

QMatrix4x4 ChartView3D::dataToBox(const std::array<AxisRange, 3>& ranges) {
    // Data Z grows away from the viewer, so it maps to -z of the box.
    QMatrix4x4 m;
    const auto sx = static_cast<float>(2.0 / ranges[X].span());
    const auto sy = static_cast<float>(2.0 / ranges[Y].span());
    const auto sz = static_cast<float>(2.0 / ranges[Z].span());
    m(0, 0) = sx;
    // A range of 10 to 30 gives scale 0.1 and offset -2, so 10 lands on -1 and 30 on 1. The span
    // must not be zero.
    m(0, 3) = static_cast<float>(-1.0 - ranges[X].min * 2.0 / ranges[X].span());
    m(1, 1) = sy;
    m(1, 3) = static_cast<float>(-1.0 - ranges[Y].min * 2.0 / ranges[Y].span());
    m(2, 2) = -sz;
    m(2, 3) = static_cast<float>(1.0 + ranges[Z].min * 2.0 / ranges[Z].span());
    return m;
}

} // namespace tl
