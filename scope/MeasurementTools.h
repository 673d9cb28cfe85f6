#pragma once
// The chart's measurement tools: readout, cross-hair with its label, two measurement bands, magnifier.

#include "MeasureText.h"
#include "TimeAxis.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QCPItemStraightLine;
class QCPItemText;
class QCPLayer;
class QMouseEvent;

namespace tl {

class MagnifierLens;
class MeasurementBand;
class ScopeChart;

/// The tools are independent; any combination can be on. Nothing is persisted and clearing the
/// chart leaves them alone. The bands sit on a layer behind the traces and axes; cross-hair, label
/// and lens on the buffered top layer, so a mouse move redraws only that layer.
/// The mouse handlers return true when a tool took the event (an edge or the lens is dragged), so
/// the chart's own zoom rectangle does not start.
class MeasurementTools : public QObject {
    Q_OBJECT
public:
    static constexpr int kLabelOffsetX = 8;  ///< label's left edge right of the mouse, pixels
    static constexpr int kLabelOffsetY = 18; ///< label's top below the mouse, pixels
    static inline const char* const kBandLayer = "measureBands";
    static inline const char* const kToolLayer = "overlay"; ///< QCustomPlot's buffered top layer

    explicit MeasurementTools(ScopeChart* chart, QObject* parent = nullptr);
    ~MeasurementTools() override;

    // ---- switches; each returns the new state
    bool toggleHorizontalBand();
    bool toggleVerticalBand();
    bool toggleCrossHair();
    bool toggleMagnifier();
    bool horizontalBandActive() const;
    bool verticalBandActive() const;
    bool crossHairActive() const { return crossHair_; }
    bool magnifierActive() const;

    /// Rewrite the title (horizontal band) or subtitle (vertical band) text from the edges.
    void Horizontal_Line_Change();
    void Vertical_Line_Change();

    /// How the bottom axis speaks in the readout and the horizontal band's text; the band's text is
    /// rewritten at once while the band is on.
    void setTimeAxis(const TimeAxis& axis);
    const TimeAxis& timeAxis() const { return timeAxis_; }

    measure::BandEdges horizontalEdges() const;
    measure::BandEdges verticalEdges() const;
    /// Pixel of a band edge (0 start, 1 end) along its axis, for dragging it.
    double edgePixel(bool horizontalBand, int edge) const;

    // ---- mouse (chart coordinates)
    bool mouseDown(QMouseEvent* e);
    bool mouseMove(QMouseEvent* e);
    bool mouseUp(QMouseEvent* e);

    /// Readout of the last mouse position, fixed with two decimals.
    QString readoutX() const { return readoutX_; }
    QString readoutY() const { return readoutY_; }

    /// The cross-hair label: its text ("X：…\r\nY：…"), whether it shows, its top-left pixel.
    QString labelText() const { return labelText_; }
    bool labelVisible() const;
    QPoint labelTopLeft() const { return labelTopLeft_; }
    QPoint crossHairPixel() const { return crossPixel_; }
    bool crossHairVisible() const;

    MagnifierLens* lens() const { return lens_; }
    QCPLayer* toolLayer() const { return toolLayer_; }
    QCPLayer* bandLayer() const { return bandLayer_; }

Q_SIGNALS:
    /// An edge of a band was moved by the mouse (the band's resize event).
    void horizontalBandResized();
    void verticalBandResized();

private:
    void redrawTools();
    void redrawBands();
    void updateCursor(const QPoint& at);
    void showCrossHairAt(const QPoint& at);

    ScopeChart* chart_;
    QCPLayer* bandLayer_ = nullptr;
    QCPLayer* toolLayer_ = nullptr;
    MeasurementBand* horizontal_ = nullptr; ///< on the bottom axis, silver
    MeasurementBand* vertical_ = nullptr;   ///< on the left axis, teal
    QCPItemStraightLine* crossV_ = nullptr;
    QCPItemStraightLine* crossH_ = nullptr;
    QCPItemText* label_ = nullptr;
    MagnifierLens* lens_ = nullptr;
    bool crossHair_ = false;
    TimeAxis timeAxis_;

    MeasurementBand* dragBand_ = nullptr; ///< band whose edge follows the left button
    int dragEdge_ = -1;
    bool draggingLens_ = false;
    QPointF lensGrab_; ///< mouse minus lens centre when the lens was grabbed
    bool cursorSet_ = false;

    QString readoutX_ = QStringLiteral("0.0");
    QString readoutY_ = QStringLiteral("0.0");
    QString labelText_;
    QPoint labelTopLeft_;
    QPoint crossPixel_;
};

} // namespace tl
