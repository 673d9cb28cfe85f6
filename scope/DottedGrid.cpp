/*
 * Draws an axis's dotted grid by storing every third pixel of each line straight into the
 * painter's image. All checks on pen, axis, painter and transform come before the first store, so
 * a false return leaves the image untouched. The ticks are then mapped to device pixels and each
 * line is cut to the rectangles of the paintable region.
 */
#include "DottedGrid.h"

#include "EnvelopeRaster.h"

#include <QPaintEngine>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

constexpr int kPeriod = 3; // Qt::DotLine: one pixel on, two off, for a one-pixel pen

// The stores overwrite what is there, so the colour must be opaque; a dash offset would move the
// dots off the line's first pixel.
bool dotted(const QPen& pen) {
    return pen.style() == Qt::DotLine && pen.widthF() <= 1 && pen.color().alpha() == 255 &&
           pen.brush().style() == Qt::SolidPattern && pen.dashOffset() == 0;
}

bool aliased(const QCPAxis& axis) {
    // The plot's notAntialiasedElements wins, then its antialiasedElements; the grid's own flag
    // counts only when neither names the grid.
    const QCustomPlot* plot = axis.parentPlot();
    if (plot->notAntialiasedElements().testFlag(QCP::aeGrid))
        return true;
    return !plot->antialiasedElements().testFlag(QCP::aeGrid) && !axis.grid()->antialiased();
}

} // namespace

bool DottedGrid::draw(QCPPainter& painter, const QCPAxis& axis, const QRect& clip) {
    const QCPGrid* grid = axis.grid();
    const QPen& pen = grid->pen();
    const QPen& zero = grid->zeroLinePen();
    if (grid->subGridVisible() || !dotted(pen) || (zero.style() != Qt::NoPen && zero != pen) || !aliased(axis) ||
        axis.scaleType() != QCPAxis::stLinear || painter.modes().testFlag(QCPPainter::pmVectorized))
        return false;
    QImage* image = EnvelopeRaster::directImage(painter);
    const QTransform& t = painter.deviceTransform();
    if (!image || t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const int dx = int(t.dx()), dy = int(t.dy());
    // Where the pixels may go: the item's clip and the engine's system clip (the region being painted).
    const QRect inside = clip.translated(dx, dy) & image->rect();
    const QRegion system = painter.paintEngine()->systemClip();
    // An empty system clip means no restriction, not an empty region.
    const QRegion region = system.isEmpty() ? QRegion(inside) : system & inside;
    if (painter.hasClipping()) // a clip of the caller's own
        return false;
    auto* bits = reinterpret_cast<quint32*>(const_cast<uchar*>(image->constBits())); // no detach
    const auto stride = std::size_t(image->bytesPerLine() / 4);
    const quint32 word = pen.color().rgba() | 0xff000000u;
    const QCPAxisRect* rect = axis.axisRect();
    const bool columns = axis.orientation() == Qt::Horizontal; // a bottom axis's lines are vertical
    for (const double tick : axis.tickVector()) {
        const double p = axis.coordToPixel(tick);
        // Skipped before toLine(), which needs coordinates that fit an int.
        if (!std::isfinite(p) || std::abs(p) > 1e6)
            continue;
        // The line as QCPGrid gives it (bottom to top, left to right), in device pixels.
        const QLine line = columns ? QLineF(p, rect->bottom(), p, rect->top()).toLine()
                                   : QLineF(rect->left(), p, rect->right(), p).toLine();
        const QPoint a = line.p1() + QPoint(dx, dy), b = line.p2() + QPoint(dx, dy);
        for (const QRect& r : region) {
            if (columns) {
                if (a.x() < r.left() || a.x() > r.right())
                    continue;
                // rows a.y(), a.y() - 3, ... down to b.y(), inside r
                const int lo = std::max(b.y(), r.top()), hi = std::min(a.y(), r.bottom());
                if (lo > hi)
                    continue;
                // Dots are counted from a.y(), not from hi, so they stay in phase across
                // rectangles. With a.y() = 100 and hi = 98 the start is 98 - 1 = 97, three above
                // 100; the outer remainder turns a step of 3 into 0 when hi is itself a dot.
                for (int y = hi - (kPeriod - (a.y() - hi) % kPeriod) % kPeriod; y >= lo; y -= kPeriod)
                    bits[std::size_t(y) * stride + std::size_t(a.x())] = word;
            } else {
                if (a.y() < r.top() || a.y() > r.bottom())
                    continue;
                const int lo = std::max(a.x(), r.left()), hi = std::min(b.x(), r.right());
                if (lo > hi)
                    continue;
                quint32* row = bits + std::size_t(a.y()) * stride;
                // The same phase rule, rightwards: a.x() = 10 and lo = 12 start at 13.
                for (int x = lo + (kPeriod - (lo - a.x()) % kPeriod) % kPeriod; x <= hi; x += kPeriod)
                    row[x] = word;
            }
        }
    }
    return true;
}

} // namespace tl
