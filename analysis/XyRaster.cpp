/*
 * Draws the figure step by step into a brightness buffer. update() compares trace generations and
 * the pair count with what was drawn, then either fades the buffer and strokes the new points, or
 * redraws the last persistence_ points when the range changed, the picture was cleared or the new
 * points fill the persistence. The setters draw nothing themselves; strokes appear at the next
 * update().
 */
#include "XyRaster.h"

#include "TraceStore.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
constexpr float kInvisible = 1.0f / 256.0f;
}

XyRaster::XyRaster(int width, int height) {
    resize(width, height);
    setPersistence(persistence_);
}

void XyRaster::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
    drawn_ = 0;
}

void XyRaster::setPersistence(std::size_t points) {
    persistence_ = std::max<std::size_t>(points, 1);
    // The factor whose persistence_-th power is 1/256; for 1000 points it is about 0.9945.
    fade_ = std::pow(kInvisible, 1.0f / static_cast<float>(persistence_));
    clear();
}

void XyRaster::setFixedRange(const XyRange& range) {
    autoscale_ = false;
    range_ = range;
    rangeSet_ = true;
    clear();
}

// Dropping rangeSet_ makes the next fit take a new range whatever the current one is.
void XyRaster::setAutoscale(bool on) {
    autoscale_ = on;
    if (on)
        rangeSet_ = false;
    clear();
}

void XyRaster::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0.0f);
    drawn_ = 0;
}

bool XyRaster::update(const TraceStore& x, const TraceStore& y) {
    const std::size_t pairs = std::min(x.size(), y.size());
    if (x.generation() != xGeneration_ || y.generation() != yGeneration_ || pairs < drawn_) {
        xGeneration_ = x.generation();
        yGeneration_ = y.generation();
        if (autoscale_)
            rangeSet_ = false;
        clear();
        // Reports a change although nothing is drawn, because the picture has just been emptied.
        if (pairs == 0)
            return true;
    }
    if (pairs == drawn_)
        return false;
    // Fitting comes before any stroke because plot() maps through range_, and a new range makes
    // the existing pixels wrong.
    if (autoscale_ && fitRange(x, y, pairs)) {
        redraw(x, y, pairs);
        return true;
    }
    const std::size_t fresh = pairs - drawn_;
    if (drawn_ == 0 || fresh >= persistence_) {
        redraw(x, y, pairs);
        return true;
    }
    // Ages the whole picture by all new points at once: three new points multiply it by fade_
    // cubed.
    const float keep = std::pow(fade_, static_cast<float>(fresh));
    for (float& p : pixels_)
        p *= keep;
    plot(x, y, drawn_, pairs);
    drawn_ = pairs;
    return true;
}

void XyRaster::redraw(const TraceStore& x, const TraceStore& y, std::size_t pairs) {
    std::fill(pixels_.begin(), pixels_.end(), 0.0f);
    // With 5000 pairs and a persistence of 1000 this draws 4000 to 4999; the min keeps the start
    // from wrapping below zero.
    plot(x, y, pairs - std::min(pairs, persistence_), pairs);
    drawn_ = pairs;
}

bool XyRaster::fitRange(const TraceStore& x, const TraceStore& y, std::size_t pairs) {
    const std::size_t begin = pairs - std::min(pairs, persistence_);
    float xLo, xHi, yLo, yHi;
    if (!x.minMax(begin, pairs, xLo, xHi) || !y.minMax(begin, pairs, yLo, yHi))
        return false;
    auto widen = [](float lo, float hi, float& outLo, float& outHi) {
        // Values 0 to 10 become -0.5 to 10.5. A flat signal gets at least 0.5 on each side, so
        // plot() does not divide by a zero span.
        const float margin = hi > lo ? 0.05f * (hi - lo) : std::max(std::abs(lo) * 0.05f, 0.5f);
        outLo = lo - margin;
        outHi = hi + margin;
    };
    XyRange fitted;
    widen(xLo, xHi, fitted.xMin, fitted.xMax);
    widen(yLo, yHi, fitted.yMin, fitted.yMax);
    // The figure with its margin must fit, so a figure that grew after a fit never touches an edge.
    const bool inside = rangeSet_ && fitted.xMin >= range_.xMin && fitted.xMax <= range_.xMax &&
                        fitted.yMin >= range_.yMin && fitted.yMax <= range_.yMax;
    // Shrinks only when the figure uses less than half of either span, so a steady figure keeps its range.
    const bool tooLoose = rangeSet_ && ((xHi - xLo) < 0.5f * (range_.xMax - range_.xMin) ||
                                        (yHi - yLo) < 0.5f * (range_.yMax - range_.yMin));
    if (inside && !tooLoose)
        return false;
    range_ = fitted;
    rangeSet_ = true;
    return true;
}

void XyRaster::plot(const TraceStore& x, const TraceStore& y, std::size_t begin, std::size_t end) {
    if (begin >= end)
        return;
    const float sx = static_cast<float>(width_) / (range_.xMax - range_.xMin);
    const float sy = static_cast<float>(height_) / (range_.yMax - range_.yMin);
    auto column = [&](float v) { return (v - range_.xMin) * sx; };
    auto row = [&](float v) { return (range_.yMax - v) * sy; };
    // Joined to the point before `begin` when it was drawn, so an update continues the stroke.
    float px = begin > 0 ? column(x.value(begin - 1)) : column(x.value(begin));
    // For the very first point the stroke starts and ends on itself and leaves a dot.
    float py = begin > 0 ? row(y.value(begin - 1)) : row(y.value(begin));
    float brightness = std::pow(fade_, static_cast<float>(end - begin - 1));
    const float brighten = 1.0f / fade_;
    // Brightness climbs by one factor per point instead of a pow() each; min stops rounding from
    // passing 1.
    for (std::size_t i = begin; i < end; ++i, brightness = std::min(brightness * brighten, 1.0f)) {
        const float cx = column(x.value(i)), cy = row(y.value(i));
        // px takes over a non-finite point too, so the strokes on both sides of it are left out.
        if (std::isfinite(cx) && std::isfinite(cy) && std::isfinite(px) && std::isfinite(py))
            stroke(px, py, cx, cy, i + 1 == end ? 1.0f : brightness);
        px = cx;
        py = cy;
    }
}

void XyRaster::stroke(float x0, float y0, float x1, float y1, float brightness) {
    // Clipped to a frame one raster around the picture, so a wild point costs at most that many steps.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    auto clampTo = [](float v, float lo, float hi) { return std::clamp(v, lo, hi); };
    x0 = clampTo(x0, -w, 2 * w);
    x1 = clampTo(x1, -w, 2 * w);
    y0 = clampTo(y0, -h, 2 * h);
    y1 = clampTo(y1, -h, 2 * h);
    const float dx = x1 - x0, dy = y1 - y0;
    // At least one step per pixel along the longer side leaves no holes, and the minimum of 1
    // avoids dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
    const float ix = dx / static_cast<float>(steps), iy = dy / static_cast<float>(steps);
    float cx = x0, cy = y0;
    for (int s = 0; s <= steps; ++s, cx += ix, cy += iy) {
        // floor, not a plain cast, since a cast would pull -0.5 into column 0.
        const int c = static_cast<int>(std::floor(cx)), r = static_cast<int>(std::floor(cy));
        if (c < 0 || r < 0 || c >= width_ || r >= height_)
            continue;
        float& p = pixels_[static_cast<std::size_t>(r * width_ + c)];
        // Taking the maximum keeps crossing strokes from adding up and an older stroke from
        // dimming a newer one.
        p = std::max(p, brightness);
    }
}

} // namespace tl
