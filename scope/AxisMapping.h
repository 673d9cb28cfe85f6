#pragma once
// Coordinate to pixel of a linear QCustomPlot axis, inline, for loops over many points.

#include <qcustomplot.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tl {

/// The same arithmetic, in the same order, as QCPAxis::coordToPixel for a linear axis, so drawing
/// through it lights the same pixels; a logarithmic axis is asked itself. Taken at the start of a
/// drawing pass: it does not follow later range or layout changes.
class AxisMapping {
public:
    explicit AxisMapping(const QCPAxis& axis);

    double operator()(double value) const {
        if (!linear_)
            return axis_->coordToPixel(value);
        const double t = (reversed_ ? upper_ - value : value - lower_) / size_ * extent_;
        return horizontal_ ? t + origin_ : origin_ - t;
    }

private:
    friend class AxisPixels;
    const QCPAxis* axis_;
    double lower_, upper_, size_;
    double extent_; ///< axis rect width or height
    double origin_; ///< axis rect left or bottom
    bool linear_, reversed_, horizontal_;
};

/// The device pixel (floor, saturated to ±10^8) of scale * clamp(axis(v), ±limit) + offset, the integer
/// that the exact arithmetic gives, mostly from one multiplication instead of its division: where the
/// product lands within kEdge of a pixel edge (or far out) the exact arithmetic decides.
class AxisPixels {
public:
    /// Not finite exactly: what operator() gives for a value whose exact pixel is NaN.
    static constexpr int kNone = INT_MIN;
    /// Far beyond the rounding error of either way (a few 10^-10 pixels inside the reach below).
    static constexpr double kEdge = 1e-6;

    AxisPixels(const AxisMapping& axis, double limit, double scale, double offset);

    int operator()(double value) const {
        if (fast_) {
            // The same difference as the exact way: ±1 is exact, so this is value - lower or upper - value.
            const double r = (sign_ * value + base_) * factor_;
            if (r < kReach && r > -kReach) {
                const double y = start_ + step_ * r;
                const int i = int(y);
                const int floor = i - int(double(i) > y);
                const double above = y - double(floor);
                if (above > kEdge && above < 1 - kEdge)
                    return floor;
            }
        }
        return exact(value);
    }
    /// The exact arithmetic alone.
    int exact(double value) const {
        const double y = scale_ * std::min(std::max(axis_(value), -limit_), limit_) + offset_;
        if (std::isnan(y))
            return kNone;
        const double p = std::min(std::max(y, -1e8), 1e8);
        const int i = int(p);
        return i - int(double(i) > p);
    }

private:
    // Mapped distances inside this reach are neither clamped nor off by more than a few 10^-10 pixels.
    static constexpr double kReach = 1e5;
    AxisMapping axis_;
    double limit_, scale_, offset_;
    bool fast_ = false;
    double sign_ = 1, base_ = 0, factor_ = 0, start_ = 0, step_ = 0;
};

} // namespace tl
