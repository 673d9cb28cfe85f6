#pragma once
// How the 3D chart is looked at: turn, tilt, shift, perspective and zoom, and the axis scales.

#include "AxisScale.h"
#include "PointTrail3D.h"

#include <QMatrix4x4>

#include <array>

namespace tl {

/// The view of the 3D chart. Rotation (0 ... 360) turns the box about its vertical axis and
/// elevation (270 ... 360) tilts it towards the viewer; 360 for both is the plain front view.
/// Offsets move the picture by pixels (vertical positive downwards). The axis scales follow the
/// data until the wheel zooms or a drag scrolls them; undoZoom() gives them back to the data.
class ChartView3D {
public:
    static constexpr int kRotationMin = 0, kRotationMax = 360;
    static constexpr int kElevationMin = 270, kElevationMax = 360;

    int rotation = 337;
    int elevation = 337;
    int horizOffset = 11;
    int vertOffset = -20;
    int perspective = 100; ///< 0 ... 100, strength of the perspective
    int zoom = 51;         ///< percent

    enum Axis { X = 0, Y = 1, Z = 2 };

    /// The axis range in use: the automatic one for the data, or the zoomed/scrolled one.
    AxisRange range(Axis a, const Bounds3& data) const;
    bool automatic() const { return automatic_; }

    /// Wheel zoom about the centre of every axis: positive steps zoom in.
    void wheelZoom(int steps, const Bounds3& data);
    /// Scrolls the bottom and left axes by fractions of their spans (a left-button drag).
    void scroll(double fractionX, double fractionY, const Bounds3& data);
    /// Back to the automatic scales; turn, tilt, offsets, perspective and zoom stay.
    void undoZoom() { automatic_ = true; }

    /// A right-button drag of (dx, dy) pixels from the view (rotation0, elevation0).
    void turnBy(int rotation0, int elevation0, int dx, int dy);

    /// Box coordinates (-1 ... 1 on each axis, Z into the screen) to clip space for a w x h picture.
    QMatrix4x4 boxToClip(int w, int h) const;
    /// Data coordinates to box coordinates for the given axis ranges.
    static QMatrix4x4 dataToBox(const std::array<AxisRange, 3>& ranges);

private:
    void freeze(const Bounds3& data);

    bool automatic_ = true;
    std::array<AxisRange, 3> manual_{};
};

} // namespace tl
