#pragma once
// An axis's grid lines written straight into a painter's pixels, as the raster engine draws them.

class QCPAxis;
class QRect;
class QCPPainter;

namespace tl {

/// QCPGrid draws each line with its own QPainter::drawLine, which an aliased one-pixel dotted pen sends
/// down the raster engine's dashed-line path at a cost above that of a trace. For such a pen (opaque,
/// the zero line in the same pen or none, no sub-grid) the same pixels are set here instead: from each
/// line's first end, one pixel on and two off, ends rounded as QLineF::toLine rounds them.
class DottedGrid {
public:
    /// Draws the grid of axis through painter and returns true; false, with nothing drawn, where the
    /// pen, the painter's device or its transform is not one of those above (QCPGrid must draw it).
    /// `clip` is the item's clip in logical pixels, as QCPLayer::draw would set it.
    static bool draw(QCPPainter& painter, const QCPAxis& axis, const QRect& clip);
};

} // namespace tl
