/*
 * Draws a small square over the chart that shows the traces beneath it enlarged, from the stored
 * samples instead of scaled pixels. draw() paints the background, then each active trace, then the
 * outline. For each trace, drawTrace turns the middle of the square into a window of sample
 * indices and picks envelope strokes or a polyline by how many samples fall on one lens column.
 * lensX and lensY carry the enlargement about the centre, which keepInside holds within the plot.
 */
#include "MagnifierLens.h"

#include "ScopeChart.h"
#include "TracePlottable.h"
#include "TraceStore.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

const QColor kOutline(100, 100, 100);
constexpr double kPointsPerColumnForEnvelopes = 2.0;

} // namespace

MagnifierLens::MagnifierLens(ScopeChart* chart, QCPLayer* layer)
    : QCPLayerable(chart, QString(), nullptr), chart_(chart) {
    setLayer(layer);
    setVisible(false);
    // One entry per lens column; the envelope branch reads exactly kSize of them.
    columns_.resize(kSize);
}

QRectF MagnifierLens::rect() const {
    return QRectF(centre_.x() - kSize / 2.0, centre_.y() - kSize / 2.0, kSize, kSize);
}

void MagnifierLens::keepInside() {
    const QRect plot = chart_->axisRect()->rect();
    const double half = kSize / 2.0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A plot narrower than the lens pins the centre at left + 25.
    const double x = std::clamp(centre_.x(), plot.left() + half, std::max(plot.left() + half, plot.right() - half));
    const double y = std::clamp(centre_.y(), plot.top() + half, std::max(plot.top() + half, plot.bottom() - half));
    centre_ = QPointF(x, y);
}

void MagnifierLens::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    painter->setAntialiasing(false);
}

QRect MagnifierLens::clipRect() const {
    return rect().toAlignedRect().adjusted(0, 0, 1, 1);
}

// Stretches the distance from the centre: a key 6 chart pixels to its right lands 20 pixels to its
// right.
double MagnifierLens::lensX(double key) const {
    return centre_.x() + (chart_->xAxis->coordToPixel(key) - centre_.x()) * kFactor;
}

double MagnifierLens::lensY(double value) const {
    const double y = centre_.y() + (chart_->yAxis->coordToPixel(value) - centre_.y()) * kFactor;
    // Far-off values are held near the lens so the painter never sees huge coordinates.
    return std::clamp(y, centre_.y() - 4.0 * kSize, centre_.y() + 4.0 * kSize);
}

void MagnifierLens::draw(QCPPainter* painter) {
    const QRectF r = rect();
    painter->fillRect(r, Qt::black); // the chart background: the lens covers what it enlarges
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        if (chart_->traceActive(k))
            drawTrace(painter, k, r);
    painter->setPen(QPen(kOutline, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
}

void MagnifierLens::drawTrace(QCPPainter* painter, int k, const QRectF& r) {
    const TraceStore& store = chart_->model().trace(k);
    if (store.size() == 0)
        return;
    // 50 / (2 * 3.33) = 7.5, so the lens shows 15 chart pixels of the key axis.
    const double half = kSize / (2.0 * kFactor); // chart pixels either side of the centre
    double lo = chart_->xAxis->pixelToCoord(centre_.x() - half);
    double hi = chart_->xAxis->pixelToCoord(centre_.x() + half);
    // On a reversed axis the left pixel has the larger key.
    if (lo > hi)
        std::swap(lo, hi);
    QPen pen(ScopeChart::traceColor(k), 0);
    painter->setPen(pen);
    // Samples per lens column: a window of 300 samples gives 6 and takes the envelopes, one of 15
    // gives 0.3 and takes the points.
    const double step = (hi - lo) / kSize;

    if (step >= kPointsPerColumnForEnvelopes) {
        // Zoomed out: one min..max stroke per lens column, joined to its neighbours like the chart does.
        store.envelopes(lo, step, columns_);
        bool havePrevious = false;
        double previousY = 0;
        for (int c = 0; c < kSize; ++c) {
            const ColumnEnvelope& e = columns_[std::size_t(c)];
            // A column without finite samples also breaks the join, so a gap in the data stays a
            // gap.
            if (e.count == 0 || !e.hasFinite()) {
                havePrevious = false;
                continue;
            }
            const double x = r.left() + c + 0.5;
            const double top = lensY(e.max), bottom = lensY(e.min);
            // A flat column gets half a pixel of height, as a line of zero length might not show.
            painter->drawLine(QLineF(x, top, x, bottom == top ? bottom + 0.5 : bottom));
            if (havePrevious && std::isfinite(e.first))
                painter->drawLine(QLineF(x - 1, previousY, x, lensY(e.first)));
            havePrevious = std::isfinite(e.last);
            previousY = havePrevious ? lensY(e.last) : 0;
        }
        return;
    }

    // Close in: the points themselves as a polyline, one point beyond each side so the line reaches the edge.
    const double last = double(store.size() - 1);
    // Clamped while still double, since a negative value must not reach size_t. With enough
    // samples, lo = 10.4 and hi = 25.2 give indices 9 to 27, end being exclusive.
    const std::size_t first = std::size_t(std::clamp(std::floor(lo) - 1, 0.0, last));
    const std::size_t end = std::size_t(std::clamp(std::ceil(hi) + 1, 0.0, last)) + 1;
    line_.clear();
    for (std::size_t i = first; i < end; ++i) {
        const float v = store.value(i);
        // A non-finite sample ends the current run, so the polyline never bridges it.
        if (!std::isfinite(v)) {
            if (line_.size() > 1)
                painter->drawPolyline(line_);
            line_.clear();
            continue;
        }
        line_.append(QPointF(lensX(double(i)), lensY(v)));
    }
    if (line_.size() > 1)
        painter->drawPolyline(line_);
    else if (line_.size() == 1)
        painter->drawPoint(line_.front());
}

} // namespace tl
