#include "AxisMapping.h"

namespace tl {

AxisMapping::AxisMapping(const QCPAxis& axis)
    : axis_(&axis), lower_(axis.range().lower), upper_(axis.range().upper), size_(axis.range().size()),
      linear_(axis.scaleType() == QCPAxis::stLinear), reversed_(axis.rangeReversed()),
      horizontal_(axis.orientation() == Qt::Horizontal) {
    const QCPAxisRect* r = axis.axisRect();
    extent_ = horizontal_ ? r->width() : r->height();
    origin_ = horizontal_ ? r->left() : r->bottom();
}

AxisPixels::AxisPixels(const AxisMapping& axis, double limit, double scale, double offset)
    : axis_(axis), limit_(limit), scale_(scale), offset_(offset) {
    const AxisMapping& a = axis_;
    factor_ = a.extent_ / a.size_;
    sign_ = a.reversed_ ? -1 : 1;
    base_ = a.reversed_ ? a.upper_ : -a.lower_;
    start_ = scale * a.origin_ + offset;
    step_ = a.horizontal_ ? scale : -scale;
    // The error bound holds for pictures of sane size and scale; anything else goes the exact way.
    fast_ = a.linear_ && std::isfinite(factor_) && std::isfinite(base_) && std::abs(scale) <= 64 &&
            std::abs(a.origin_) < 1e5 && std::abs(start_) < 1e6 && limit > 4 * kReach;
}

} // namespace tl
