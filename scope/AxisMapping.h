#pragma once
// Coordinate to pixel of a linear QCustomPlot axis, inline, for loops over many points.

#include <qcustomplot.h>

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
    const QCPAxis* axis_;
    double lower_, upper_, size_;
    double extent_; ///< axis rect width or height
    double origin_; ///< axis rect left or bottom
    bool linear_, reversed_, horizontal_;
};

} // namespace tl
