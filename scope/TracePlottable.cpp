#include "TracePlottable.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// Keeps far-off vertices inside what the raster engine's fixed-point coordinates can hold.
constexpr double kPixelLimit = 1e6;

double clampPixel(double p) {
    return std::clamp(p, -kPixelLimit, kPixelLimit);
}

} // namespace

TracePlottable::TracePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
    setSelectable(QCP::stNone);
    setAntialiased(false);
    setBrush(Qt::NoBrush);
}

TracePlottable::~TracePlottable() = default;

double TracePlottable::selectTest(const QPointF&, bool, QVariant*) const {
    return -1; // traces are not selectable
}

QCPRange TracePlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    const std::size_t n = store_.size();
    foundRange = n > 0 && inSignDomain != QCP::sdNegative;
    if (!foundRange)
        return {};
    if (inSignDomain == QCP::sdPositive) {
        foundRange = n > 1;
        return foundRange ? QCPRange(1, double(n - 1)) : QCPRange();
    }
    return QCPRange(0, double(n - 1));
}

bool TracePlottable::valueRangeIn(double lo, double hi, float& vmin, float& vmax) const {
    if (!(lo <= hi) || hi < 0)
        return false;
    const double first = std::max(0.0, std::ceil(lo));
    const double last = std::min(std::floor(hi), double(store_.size()) - 1);
    if (first > last)
        return false;
    return store_.minMax(std::size_t(first), std::size_t(last) + 1, vmin, vmax);
}

QCPRange TracePlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                       const QCPRange& inKeyRange) const {
    float lo = 0, hi = 0;
    if (inKeyRange != QCPRange())
        foundRange = valueRangeIn(inKeyRange.lower, inKeyRange.upper, lo, hi);
    else
        foundRange = store_.minMax(0, store_.size(), lo, hi);
    if (!foundRange)
        return {};
    // Sign domains serve logarithmic axes only; they clip the finite min/max rather than rescanning.
    if (inSignDomain == QCP::sdPositive) {
        foundRange = hi > 0;
        lo = std::max(lo, std::numeric_limits<float>::min());
    } else if (inSignDomain == QCP::sdNegative) {
        foundRange = lo < 0;
        hi = std::min(hi, -std::numeric_limits<float>::min());
    }
    return foundRange ? QCPRange(lo, hi) : QCPRange();
}

void TracePlottable::draw(QCPPainter* painter) {
    QCPAxis* key = keyAxis();
    QCPAxis* val = valueAxis();
    if (!key || !val || store_.size() == 0)
        return;
    const QRect r = key->axisRect()->rect();
    const int pixels = key->orientation() == Qt::Horizontal ? r.width() : r.height();
    if (pixels <= 0)
        return;
    const double lo = key->range().lower;
    const double hi = key->range().upper;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    line_.clear();
    if ((hi - lo) / pixels > kEnvelopeThreshold)
        drawEnvelopes(painter, lo, hi, pixels);
    else
        drawPoints(painter, lo, hi);
    flush(painter);
}

void TracePlottable::drawPoints(QCPPainter* painter, double lo, double hi) {
    // One point either side of the window so the line runs out to the axis edges.
    const double n = double(store_.size());
    const std::size_t first = std::size_t(std::clamp(std::floor(lo) - 1, 0.0, n));
    const std::size_t last = std::size_t(std::clamp(std::ceil(hi) + 2, 0.0, n));
    for (std::size_t i = first; i < last; ++i) {
        const float v = store_.value(i);
        if (std::isfinite(v))
            addVertex(double(i), v);
        else
            flush(painter);
    }
}

void TracePlottable::drawEnvelopes(QCPPainter* painter, double lo, double hi, int pixels) {
    // Columns 1..pixels are the visible pixel columns; 0 and pixels + 1 overhang by one column so the
    // strokes join the points just outside the window.
    const double step = (hi - lo) / pixels;
    const double x0 = lo - step;
    const std::size_t size = store_.size();
    const double n = double(size);
    // Far zoomed out, column edges snap to index blocks (moving them by under 1/8 of a pixel), so a
    // column's min/max is read from whole blocks only.
    std::size_t snap = 1;
    while (double(snap) * 64 * 8 <= step)
        snap *= 64;
    const auto last = std::size_t(pixels) + 1;
    auto edge = [&](std::size_t c) {
        double x = std::ceil(x0 + double(c) * step);
        if (c == last) // the window's upper end belongs to the last visible column
            x = std::floor(hi) + 1;
        auto i = std::size_t(std::clamp(x, 0.0, n));
        return i < size ? i - i % snap : i;
    };
    // One stroke per column from its min to its max. Where a column's span misses the previous one,
    // it is stretched to the nearer end of that span: on adjacent pixel columns that reads as the line
    // joining them, whatever the order of the points inside the columns.
    bool havePrevious = false;
    float prevLo = 0, prevHi = 0;
    std::size_t b = edge(0);
    strokes_.clear();
    for (std::size_t c = 0; c <= last; ++c) {
        const std::size_t e = std::max(b, edge(c + 1));
        float vlo = 0, vhi = 0;
        const bool finite = store_.minMax(b, e, vlo, vhi);
        b = e;
        if (!finite) {
            havePrevious = false;
            continue;
        }
        const float ownLo = vlo, ownHi = vhi;
        if (havePrevious) {
            vlo = std::min(vlo, prevHi);
            vhi = std::max(vhi, prevLo);
        }
        havePrevious = true;
        prevLo = ownLo;
        prevHi = ownHi;
        const double key = x0 + (double(c) + 0.5) * step;
        const QPointF a = coordsToPixels(key, vlo), z = coordsToPixels(key, vhi);
        strokes_.append(QLineF(clampPixel(a.x()), clampPixel(a.y()), clampPixel(z.x()), clampPixel(z.y())));
    }
    painter->drawLines(strokes_.constData(), int(strokes_.size()));
}

void TracePlottable::addVertex(double key, double value) {
    double x = 0, y = 0;
    coordsToPixels(key, value, x, y);
    const QPointF p(clampPixel(x), clampPixel(y));
    if (!line_.isEmpty() && line_.constLast() == p)
        return;
    line_.append(p);
}

void TracePlottable::flush(QCPPainter* painter) {
    if (line_.size() == 1)
        painter->drawPoint(line_.constFirst());
    else if (line_.size() > 1)
        painter->drawPolyline(line_.constData(), int(line_.size()));
    line_.clear();
}

void TracePlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

} // namespace tl
