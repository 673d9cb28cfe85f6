#pragma once
// A colour band between two values of one axis, across the whole plot, with draggable edges.

#include "MeasureText.h"

#include <QColor>
#include <QPoint>

class QCPItemRect;
class QCPItemStraightLine;
class QCPLayer;
class QCustomPlot;

namespace tl {

/// Its edges are axis values, so the band stays with the data when the axis range moves. Only an
/// edge can be dragged, never the band as a whole. Items live on `layer` of the plot.
class MeasurementBand {
public:
    enum class Axis { Bottom, Left };
    static constexpr int kGrabPixels = 4; ///< an edge is grabbed within this distance

    MeasurementBand(QCustomPlot* plot, Axis axis, const QColor& color, QCPLayer* layer);

    void setActive(bool on);
    bool active() const { return active_; }
    void setEdges(const measure::BandEdges& e);
    const measure::BandEdges& edges() const { return edges_; }

    /// 0 for the start edge, 1 for the end edge under `pixel`, -1 for none (or the band is off).
    int edgeAt(const QPoint& pixel) const;
    /// Puts edge 0 or 1 at the axis value of `pixel`.
    void moveEdge(int edge, const QPoint& pixel);
    Axis axis() const { return axis_; }

private:
    double pixelOf(double value) const;
    double valueAt(const QPoint& pixel) const;
    void place();

    QCustomPlot* plot_;
    Axis axis_;
    QCPItemRect* fill_;
    QCPItemStraightLine* startLine_;
    QCPItemStraightLine* endLine_;
    measure::BandEdges edges_;
    bool active_ = false;
};

} // namespace tl
