/*
 * Fixed colours, and a function that sets an axis's pens, label colours, tick lengths and grid.
 * The grid it sets up meets the pen conditions of DottedGrid::draw.
 */
#include "ChartStyle.h"

#include <qcustomplot.h>

#include <array>

namespace tl {

namespace {

const QColor kGridGreen(0, 128, 0);

constexpr std::array<QRgb, ChartStyle::kChannels> kTraceColors{
    qRgb(255, 0, 0),   qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(255, 0, 128), qRgb(0, 255, 255),
    qRgb(255, 128, 0), qRgb(0, 255, 0),     qRgb(128, 128, 0), qRgb(0, 128, 255), qRgb(128, 0, 255)};

} // namespace

QColor ChartStyle::traceColor(int k) {
    // No range check here: k must be 0 to 9.
    return QColor(kTraceColors[std::size_t(k)]);
}

QColor ChartStyle::displayColor(int k) {
    return k == 3 ? QColor(255, 0, 255) : traceColor(k);
}

QColor ChartStyle::silver() {
    return QColor(192, 192, 192);
}

void ChartStyle::styleAxis(QCPAxis* axis) {
    const QPen silverPen(silver(), 1);
    axis->setBasePen(silverPen);
    axis->setTickPen(silverPen);
    axis->setSubTickPen(silverPen);
    axis->setTickLabelColor(Qt::white);
    axis->setLabelColor(Qt::white);
    axis->setPadding(1);
    // Axis line and ticks stay outside the plot area, which then shows data in every pixel.
    axis->setOffset(1);
    axis->setTickLength(0, 4);
    axis->setSubTickLength(0, 2);
    // Width 0 is a cosmetic pen, one pixel wide at any scale. DottedGrid::draw needs this opaque
    // dotted pen, the same pen on the zero line and no sub-grid.
    const QPen grid(kGridGreen, 0, Qt::DotLine);
    axis->grid()->setPen(grid);
    axis->grid()->setZeroLinePen(grid);
    axis->grid()->setSubGridVisible(false);
    axis->grid()->setVisible(true);
}

} // namespace tl
