/*
 * Holds the bars and paints them, first the rectangles and then, if switched on, the value marks.
 * A bar's position in the vector is its key, so the order of addBar calls decides where it stands.
 * The setters change only stored data; the plot has to be replotted to show it. The range
 * functions report what the axes must cover.
 */
#include "ChannelBarSeries.h"

#include "ViewNumberText.h"

#include <cmath>

namespace tl {

ChannelBarSeries::ChannelBarSeries(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
    setSelectable(QCP::stNone);
    setAntialiased(false);
}

void ChannelBarSeries::clearBars() {
    bars_.clear();
}

void ChannelBarSeries::addBar(double value, const QString& label, const QColor& colour) {
    bars_.push_back({value, label, colour});
}

void ChannelBarSeries::setValue(int k, double value) {
    // An index outside the current bars is ignored.
    if (k >= 0 && k < count())
        bars_[std::size_t(k)].value = value;
}

double ChannelBarSeries::selectTest(const QPointF&, bool, QVariant*) const {
    // A negative distance means no hit, so a click never finds this series.
    return -1;
}

QCPRange ChannelBarSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = !bars_.empty();
    return foundRange ? QCPRange(-0.5, double(bars_.size()) - 0.5) : QCPRange();
}

QCPRange ChannelBarSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = !bars_.empty();
    // Starting from 0 to 0 keeps the baseline in the range even when the values all lie on one
    // side of it.
    QCPRange r(0, 0);
    for (const Bar& b : bars_)
        if (std::isfinite(b.value))
            r.expand(b.value);
    return r;
}

void ChannelBarSeries::draw(QCPPainter* painter) {
    const double zero = valueAxis()->coordToPixel(0);
    const QRectF clip = clipRect();
    for (int k = 0; k < count(); ++k) {
        const Bar& b = bars_[std::size_t(k)];
        if (!std::isfinite(b.value))
            continue;
        const double x0 = keyAxis()->coordToPixel(k - kBarWidth / 2);
        const double x1 = keyAxis()->coordToPixel(k + kBarWidth / 2);
        // Clamping keeps the rectangle small for values far off the axis, while the extra pixel
        // puts its end just beyond the visible edge.
        const double y = std::clamp(valueAxis()->coordToPixel(b.value), clip.top() - 1, clip.bottom() + 1);
        // Pixel y grows downwards, so the corners swap between positive and negative values;
        // normalized() puts them in order.
        painter->fillRect(QRectF(QPointF(x0, zero), QPointF(x1, y)).normalized(), b.colour);
    }
    if (!marksVisible_)
        return;
    QFont f = painter->font();
    f.setPixelSize(11);
    painter->setFont(f);
    const QFontMetrics fm(f);
    // A second pass draws the marks over the bars, so no neighbouring bar can cover one.
    for (int k = 0; k < count(); ++k) {
        const Bar& b = bars_[std::size_t(k)];
        const QString text = QString::fromStdString(valueMarkText(b.value));
        const double x = keyAxis()->coordToPixel(k);
        // A non-finite value has no position of its own, so its mark stands at the zero line.
        const double v = std::isfinite(b.value) ? b.value : 0;
        const double y = std::clamp(valueAxis()->coordToPixel(v), clip.top(), clip.bottom());
        const int w = fm.horizontalAdvance(text) + 6, h = fm.height() + 2;
        QRectF box(x - w / 2.0, v < 0 ? y + 3 : y - h - 3, w, h);
        // A mark at the edge of the axis rect is pushed back inside, even if it then overlaps its
        // bar.
        box.moveTop(std::clamp(box.top(), clip.top(), clip.bottom() - h));
        painter->setPen(QColor(64, 64, 64));
        painter->setBrush(QColor(255, 255, 225));
        painter->drawRect(box);
        painter->setPen(Qt::black);
        painter->drawText(box, Qt::AlignCenter, text);
    }
}

void ChannelBarSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->fillRect(rect, bars_.empty() ? Qt::gray : bars_.front().colour);
}

} // namespace tl
