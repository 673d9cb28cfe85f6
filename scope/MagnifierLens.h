#pragma once
// The magnifier: a small square that draws the traces under it again, enlarged, from their points.

#include <qcustomplot.h>

#include <vector>

namespace tl {

class ScopeChart;
struct ColumnEnvelope;

/// Drawn on its own layer. The lens re-reads the trace stores for the enlarged key window, so it
/// shows detail the chart's own pixel columns merge (min/max columns when zoomed far out, the points
/// themselves closer in), never a scaled picture. Cost: O(lens columns * log n) per trace.
class MagnifierLens : public QCPLayerable {
    Q_OBJECT
public:
    static constexpr int kSize = 50;                 ///< lens width and height in pixels
    static constexpr int kMagnificationSetting = 70; ///< percent of the lens the enlargement removes
    /// The lens shows the middle 30 % of the square it covers, i.e. about 3.3 times enlarged.
    static constexpr double kFactor = 100.0 / (100 - kMagnificationSetting);

    MagnifierLens(ScopeChart* chart, QCPLayer* layer);

    void setCentre(const QPointF& c) { centre_ = c; }
    QPointF centre() const { return centre_; }
    /// The lens square in the chart's pixels.
    QRectF rect() const;
    /// Moves the centre into the plot so the whole lens stays on it.
    void keepInside();

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    void drawTrace(QCPPainter* painter, int k, const QRectF& r);
    double lensX(double key) const;
    double lensY(double value) const;

    ScopeChart* chart_;
    QPointF centre_;
    std::vector<ColumnEnvelope> columns_; // reused between draws
    QPolygonF line_;
};

} // namespace tl
