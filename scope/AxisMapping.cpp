/*
 * Reads the axis's range, direction and rect once, so mapping on a linear axis needs no calls into
 * it.
 */
#include "AxisMapping.h"

namespace tl {

AxisMapping::AxisMapping(const QCPAxis& axis)
    : axis_(&axis), lower_(axis.range().lower), upper_(axis.range().upper), size_(axis.range().size()),
      linear_(axis.scaleType() == QCPAxis::stLinear), reversed_(axis.rangeReversed()),
      horizontal_(axis.orientation() == Qt::Horizontal) {
    const QCPAxisRect* r = axis.axisRect();
    extent_ = horizontal_ ? r->width() : r->height();
    // Pixel y grows downward, so vertical values rise from the bottom.
    origin_ = horizontal_ ? r->left() : r->bottom();
}

} // namespace tl
