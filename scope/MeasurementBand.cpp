/*
 * Shows a tinted band between two values of one axis, with a dashed line on each edge, and lets
 * the edges be dragged. edges_ holds the truth in axis units; place() copies it into the plot
 * items, so it has to follow every change of the edges. For dragging, edgeAt finds the edge under
 * a pixel and moveEdge takes its index and sets the new value. The plot owns the items and has to
 * outlive the band, which keeps plain pointers to them.
 */
#include "MeasurementBand.h"

#include <qcustomplot.h>

#include <cmath>

namespace tl {

namespace {

constexpr int kFillAlpha = 51; // 80 % transparent

/// A point at `value` on the band's axis and at `ratio` (0..1) across the axis rect.
void setPoint(QCPItemPosition* p, MeasurementBand::Axis axis, double value, double ratio) {
    if (axis == MeasurementBand::Axis::Bottom)
        p->setCoords(value, ratio);
    else
        p->setCoords(ratio, value);
}

// Gives a point an axis value in one direction and a 0 to 1 share of the axis rect in the other,
// so the band spans the plot whatever the other axis shows. It has to run before setPoint, whose
// numbers are read according to these types.
void prepare(QCPItemPosition* p, QCustomPlot* plot, MeasurementBand::Axis axis) {
    p->setAxes(plot->xAxis, plot->yAxis);
    p->setAxisRect(plot->axisRect());
    const bool bottom = axis == MeasurementBand::Axis::Bottom;
    p->setTypeX(bottom ? QCPItemPosition::ptPlotCoords : QCPItemPosition::ptAxisRectRatio);
    p->setTypeY(bottom ? QCPItemPosition::ptAxisRectRatio : QCPItemPosition::ptPlotCoords);
}

} // namespace

MeasurementBand::MeasurementBand(QCustomPlot* plot, Axis axis, const QColor& color, QCPLayer* layer)
    : plot_(plot), axis_(axis) {
    fill_ = new QCPItemRect(plot); // items are owned by the plot
    QColor fillColor = color;
    fillColor.setAlpha(kFillAlpha);
    fill_->setPen(Qt::NoPen);
    fill_->setBrush(fillColor);
    startLine_ = new QCPItemStraightLine(plot);
    endLine_ = new QCPItemStraightLine(plot);
    QColor edgeColor = color;
    edgeColor.setAlpha(160);
    for (QCPItemStraightLine* line : {startLine_, endLine_}) {
        line->setPen(QPen(edgeColor, 0, Qt::DashLine));
        prepare(line->point1, plot, axis);
        prepare(line->point2, plot, axis);
    }
    prepare(fill_->topLeft, plot, axis);
    prepare(fill_->bottomRight, plot, axis);
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(fill_), static_cast<QCPAbstractItem*>(startLine_),
                                  static_cast<QCPAbstractItem*>(endLine_)}) {
        item->setLayer(layer);
        item->setSelectable(false);
        // Hidden to match active_, which starts false.
        item->setVisible(false);
    }
    place();
}

// Only visibility changes; the edges are kept, so a band switched on again returns where it was.
void MeasurementBand::setActive(bool on) {
    active_ = on;
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(fill_), static_cast<QCPAbstractItem*>(startLine_),
                                  static_cast<QCPAbstractItem*>(endLine_)})
        item->setVisible(on);
}

void MeasurementBand::setEdges(const measure::BandEdges& e) {
    edges_ = e;
    place();
}

void MeasurementBand::place() {
    setPoint(fill_->topLeft, axis_, edges_.start, 0);
    setPoint(fill_->bottomRight, axis_, edges_.end, 1);
    // Both points of a line share the edge value and differ only in the ratio, which makes the
    // line run straight across the plot.
    setPoint(startLine_->point1, axis_, edges_.start, 0);
    setPoint(startLine_->point2, axis_, edges_.start, 1);
    setPoint(endLine_->point1, axis_, edges_.end, 0);
    setPoint(endLine_->point2, axis_, edges_.end, 1);
}

double MeasurementBand::pixelOf(double value) const {
    return axis_ == Axis::Bottom ? plot_->xAxis->coordToPixel(value) : plot_->yAxis->coordToPixel(value);
}

double MeasurementBand::valueAt(const QPoint& pixel) const {
    return axis_ == Axis::Bottom ? plot_->xAxis->pixelToCoord(pixel.x()) : plot_->yAxis->pixelToCoord(pixel.y());
}

int MeasurementBand::edgeAt(const QPoint& pixel) const {
    if (!active_ || !plot_->axisRect()->rect().contains(pixel))
        return -1;
    const double at = axis_ == Axis::Bottom ? pixel.x() : pixel.y();
    // Compared in pixels, not axis values, so the grab distance stays the same at any zoom. With
    // edges at pixels 100 and 106, a cursor at 102 takes the start (2 against 4) and one at 103
    // takes the end on a tie.
    const double toStart = std::abs(pixelOf(edges_.start) - at);
    const double toEnd = std::abs(pixelOf(edges_.end) - at);
    // The end edge wins a tie so that two edges dragged onto each other can be pulled apart again.
    if (toEnd <= kGrabPixels && toEnd <= toStart)
        return 1;
    if (toStart <= kGrabPixels)
        return 0;
    return -1;
}

// Any index other than 0 moves the end edge, so a -1 from edgeAt must be filtered out first. The
// edges are not sorted: one dragged past the other keeps its index, and start may then exceed end.
void MeasurementBand::moveEdge(int edge, const QPoint& pixel) {
    (edge == 0 ? edges_.start : edges_.end) = valueAt(pixel);
    place();
}

} // namespace tl
