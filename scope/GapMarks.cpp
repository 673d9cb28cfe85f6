#include "GapMarks.h"

#include <algorithm>
#include <cmath>

namespace tl {
namespace {
constexpr double kDash = 3; // pixels lit, then as many dark
} // namespace

GapMarks::GapMarks(QCustomPlot* plot, QCPAxis* keyAxis) : QCPLayerable(plot), keyAxis_(keyAxis) {
    setAntialiased(false);
}

QColor GapMarks::color() {
    return QColor(230, 230, 230);
}

void GapMarks::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

QRect GapMarks::clipRect() const {
    return keyAxis_->axisRect()->rect();
}

void GapMarks::draw(QCPPainter* painter) {
    drawn_.clear();
    if (!gaps_ || gaps_->empty())
        return;
    const QRect area = keyAxis_->axisRect()->rect();
    const QCPRange range = keyAxis_->range();
    const int columns = std::max(1, area.width());
    const double keysPerColumn = range.size() / columns;
    if (!(keysPerColumn > 0))
        return;
    QPen pen(color(), 1, Qt::CustomDashLine);
    pen.setDashPattern({kDash, kDash});
    pen.setCosmetic(true);
    painter->setPen(pen);
    // Mark i sits at key i - 0.5: the first one inside the range is the first i >= lower + 0.5.
    auto it = gaps_->begin();
    double from = range.lower;
    while (true) {
        const double first = std::ceil(from + 0.5);
        it = std::lower_bound(it, gaps_->end(), first < 0 ? std::size_t(0) : std::size_t(first));
        if (it == gaps_->end())
            break;
        const double key = double(*it) - 0.5;
        if (key > range.upper)
            break;
        const double x = std::round(keyAxis_->coordToPixel(key));
        painter->drawLine(QLineF(x, area.top(), x, area.bottom()));
        drawn_.push_back(x);
        // The rest of this mark's pixel column would draw over it: on from the next column's keys.
        const double column = std::floor((key - range.lower) / keysPerColumn);
        from = range.lower + (column + 1) * keysPerColumn;
        ++it; // the next mark at least, whatever the rounding of from
    }
}

} // namespace tl
