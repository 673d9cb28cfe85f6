#pragma once
// The main chart: ten channel traces on a QCustomPlot with a column of ten digit displays.

#include "ChartStyle.h"
#include "PlotEraser.h"
#include "SampleModel.h"
#include "ZoomHistory.h"

#include <QImage>
#include <qcustomplot.h>

#include <array>
#include <cstdint>

namespace tl {

class GapMarks;
class TracePlottable;
class SevenSegmentDisplay;

/// Channel i (1..10) is trace i-1 of the SampleModel the chart is given (it draws an empty one until
/// then); the chart never writes it. refreshIfDirty(), run from a display-rate timer, sees what the
/// model gained or lost since the last tick, rescales the automatic axes from the traces' min/max index and
/// repaints, so the cost of a repaint follows the pixels, not the points.
///
/// Repaint scheme. The chart draws its layers straight onto the screen, without QCustomPlot's
/// transparent layer buffers, and a tick repaints only what changed:
/// - only trace data changed, with the axis ranges, size and all else as before: just the plot area
///   (axis rect and its one-pixel surround, where the axis lines run) is repainted; axes, labels,
///   titles and digit displays keep their pixels on the screen. This is the tick of the fixed
///   refreshing mode, of manual ranges and of a zoom.
/// - anything else (markDirty(), a range that moved, as in the automatic and scrolling modes while
///   data flows, a resize, any QCustomPlot::replot() call): the layout is updated and the whole
///   chart repainted.
/// On the window's pixels the plot area is not filled again before each paint where the last one lit
/// only logged pixels there (traces, grid lines; PlotEraser): those are put back to the background.
/// The digit displays are child widgets that repaint only when their text changes; the chart's
/// repaints leave their area out.
/// Layers, bottom to top: "background", "grid", kTraceLayer (the ten traces), kGapLayer (the model's
/// gap marks, GapMarks: drawn with the traces, logged for the erasing like grid lines), "main" (titles),
/// "axes", "legend", kOverlayLayer, then any added on top. Every layer in lmBuffered mode is an
/// overlay layer: items that move with the mouse (the zoom rectangle and the measurement tools'
/// cross-hair, label and lens, all on kOverlayLayer) are shown with replotOverlay() (a
/// QCPLayer::replot() of such a layer works too, at the cost of QCustomPlot's unused buffer): while
/// any overlay item is visible the chart keeps a picture of the other layers, kept current by the
/// ticks, so an overlay repaint copies that picture and draws the overlay layers alone on it, never
/// the traces. Items on the other layers (colour bands below the traces, say on "grid" or a layer
/// inserted under kTraceLayer) are drawn with the chart: call markDirty() when they change; they
/// reach the screen with the next tick (or call refreshIfDirty()).
class ScopeChart : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr int kChannels = ChartStyle::kChannels;
    static constexpr int kDisplayColumnMargin = 215; ///< right margin with the digit displays shown
    static constexpr int kNarrowMargin = 15;         ///< right margin with them hidden
    static constexpr int kDisplayWidth = 194;
    static constexpr int kDisplayHeight = 55;
    static constexpr double kMinBottomSpan = 1; ///< automatic bottom window is at least [0, 1]
    static constexpr int kAutoInsetPixels = 2;  ///< automatic left range keeps the extremes this far inside

    static constexpr const char* kTraceLayer = "traces";    ///< the ten traces, between "grid" and "main"
    static constexpr const char* kGapLayer = "gaps";        ///< the gap marks, above the traces
    static constexpr const char* kOverlayLayer = "overlay"; ///< QCustomPlot's top layer: mouse-driven items

    static QColor traceColor(int k) { return ChartStyle::traceColor(k); }     ///< pen of trace k
    static QColor displayColor(int k) { return ChartStyle::displayColor(k); } ///< segment colour of display k

    explicit ScopeChart(QWidget* parent = nullptr);
    ~ScopeChart() override;

    TracePlottable* series(int k) const { return series_[k]; }
    SevenSegmentDisplay* display(int k) const { return displays_[k]; }
    /// The model's gap marks on the plot; a mark added since the last tick repaints the plot area.
    GapMarks* gapMarks() const { return gapMarks_; }

    /// Draws `model`, which must outlive the chart (or be replaced before it goes). Trace k shows
    /// model.trace(k): Y = value, X = point index.
    void setModel(const SampleModel& model);
    const SampleModel& model() const { return *model_; }

    void setTraceActive(int k, bool active);
    bool traceActive(int k) const;

    void setRightMargin(int px);
    int rightMargin() const;
    void setGridVisible(bool visible); ///< grid of the left and bottom axes
    bool gridVisible() const;

    /// Bottom axis: automatic spans the points of the shown traces, [0, max count - 1], at least
    /// kMinBottomSpan wide; manual keeps the set window. The range setters leave the mode alone.
    void setBottomAutomatic(bool on);
    bool bottomAutomatic() const { return bottomAuto_; }
    void setBottomRange(double lo, double hi); ///< both bounds as one pair

    /// Left axis: automatic spans the shown traces' finite values (over the points inside the bottom window
    /// when that is manual), widened by kAutoInsetPixels at both ends so the extremes are not hidden by the
    /// frame; a single value gets a margin of 10 % of its size (1 for zero); with nothing to span it stays.
    void setLeftAutomatic(bool on);
    bool leftAutomatic() const { return leftAuto_; }
    void setLeftInverted(bool inverted);
    void setLeftRange(double lo, double hi);

    /// Title and subtitle lines above the plot, empty at start. The title line keeps its height when
    /// empty; the subtitle line takes space only while it has text. Set texts through these setters.
    void setTitleText(const QString& text);
    QString titleText() const { return title_->text(); }
    void setSubtitleText(const QString& text);
    QString subtitleText() const { return subtitle_->text(); }
    QCPTextElement* titleElement() const { return title_; }
    QCPTextElement* subtitleElement() const { return subtitle_; }

    /// Zooming or panning by mouse freezes the automatic axes until resetZoom() or until an axis is
    /// switched to automatic again. A zoom rectangle dragged towards the upper left resets the zoom.
    bool zoomed() const { return zoomed_; }
    void resetZoom();

    /// Zooms all four axes by `percent` about their centres (zoomedSpan) and repaints; undoable.
    void zoomByPercent(double percent);
    /// Restores the axis ranges from before the last zoom by key or mouse (rectangle, wheel, right drag);
    /// false when there is nothing to undo. Undoing the first step lets the automatic axes take over.
    bool undoZoom();
    std::size_t zoomSteps() const { return zoomHistory_.size(); }
    /// The four axis ranges (bottom, left, top, right) and the zoomed flag.
    ZoomState zoomState() const;

    /// Something besides trace data changed: the next tick redraws the whole picture.
    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_ || dataDirty_ || dataChanged(); }
    /// Applies automatic ranges and repaints what changed (see the repaint scheme above); also
    /// refreshes the displays.
    void refreshIfDirty();
    /// Redraws the overlay layers alone over the kept picture and puts it on the screen at once.
    void replotOverlay();
    /// Applies automatic ranges now (also done by refreshIfDirty).
    void applyAutomaticRanges();

Q_SIGNALS:
    void displayClicked(int k);
    /// A tick repainted the chart: the whole of it, or only the plot area.
    void refreshed(bool whole);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    /// What the kept picture was drawn for; a tick that finds it unchanged redraws only the plot area.
    struct FrameKey {
        QCPRange x, y;
        bool xReversed = false, yReversed = false;
        QSize size;
        double ratio = 0;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey frameKey() const;
    QRect plotArea() const; ///< axis rect and its one-pixel surround, inside the widget
    void layoutIfStale();
    static bool isOverlay(const QCPLayer* l);
    QRegion chartRegion(const QRect& area) const; ///< area without the digit displays
    /// Fills area with the background (outside the plot area's inside only, when erased) and draws the layers.
    void paintLayers(QCPPainter& painter, const QRect& area, bool withOverlay, bool erased = false);
    void paintOverlay(QCPPainter& painter);
    void drawFrame(const QRect& area);
    bool overlayShown() const;
    void layoutDisplays();
    void zoomToRect(const QRect& rect, QMouseEvent* e);
    void rememberZoom(); ///< pushes the state before a zoom step
    void unzoom();       ///< nothing zoomed and nothing to undo
    /// Size and generation of every shown trace and the gap marks, to tell at a tick whether what the chart
    /// draws changed since the last.
    struct DataKey {
        std::array<std::size_t, kChannels> sizes{};
        std::array<std::uint64_t, kChannels> generations{};
        std::size_t gaps = 0;
        std::uint64_t generation = 0;
        bool operator==(const DataKey&) const = default;
    };
    DataKey dataKey() const;
    bool dataChanged() const { return dataKey() != drawnData_; }

    SampleModel emptyModel_; ///< drawn until setModel()
    const SampleModel* model_ = &emptyModel_;
    DataKey drawnData_; ///< the model as the last tick found it
    std::array<TracePlottable*, kChannels> series_{};
    std::array<SevenSegmentDisplay*, kChannels> displays_{};
    GapMarks* gapMarks_ = nullptr;
    QCPTextElement* title_ = nullptr;
    QCPTextElement* subtitle_ = nullptr;
    int rightMargin_ = kDisplayColumnMargin;
    bool bottomAuto_ = true;
    bool leftAuto_ = true;
    bool dirty_ = true;       ///< the whole picture must be redrawn at the next tick
    bool dataDirty_ = false;  ///< trace data changed since the last tick
    bool layoutStale_ = true; ///< the layout must be updated before drawing (also after any QCustomPlot::replot)
    FrameKey shownKey_;       ///< what the layout and the screen were drawn for
    QImage frame_;            ///< while overlay items show: every layer but those, device pixels
    PlotEraser eraser_;       ///< clears the last paint's strokes from the screen's plot area
    bool zoomed_ = false;
    bool panning_ = false;       ///< right button held on the plot: drag scrolls both axes
    bool panRemembered_ = false; ///< the current drag has pushed its undo step
    ZoomHistory zoomHistory_;
    QPoint panStart_;
    QCPRange panX_, panY_;
};

} // namespace tl
