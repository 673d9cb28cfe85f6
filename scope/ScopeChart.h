#pragma once
// The main chart: ten channel traces on a QCustomPlot with a column of ten digit displays.

#include "TraceStore.h"

#include <qcustomplot.h>

#include <array>
#include <cstdint>

namespace tl {

class TracePlottable;
class SevenSegmentDisplay;

/// Channel i (1..10) is trace i-1. Appending only marks the chart dirty; refreshIfDirty(), run
/// from a display-rate timer, rescales the automatic axes from the traces' min/max index and
/// replots, so the cost of a repaint follows the pixels, not the points.
class ScopeChart : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr int kChannels = 10;
    static constexpr int kDisplayColumnMargin = 215; ///< right margin with the digit displays shown
    static constexpr int kNarrowMargin = 15;         ///< right margin with them hidden

    explicit ScopeChart(QWidget* parent = nullptr);
    ~ScopeChart() override;

    TracePlottable* series(int k) const { return series_[k]; }
    TraceStore& trace(int k);
    const TraceStore& trace(int k) const;
    SevenSegmentDisplay* display(int k) const { return displays_[k]; }

    /// Appends one point to trace k (Y = v, X = its point count before, label = sample index).
    void appendPoint(int k, float v, std::int32_t label);
    void clearTrace(int k);

    void setTraceActive(int k, bool active);
    bool traceActive(int k) const;

    void setRightMargin(int px);
    int rightMargin() const;
    void setGridVisible(bool visible); ///< grid of the left and bottom axes
    bool gridVisible() const;

    /// Bottom axis: automatic spans the points of the shown traces; manual keeps the set window.
    void setBottomAutomatic(bool on);
    bool bottomAutomatic() const { return bottomAuto_; }
    void setBottomRange(double lo, double hi); ///< both bounds as one pair

    /// Left axis: automatic spans the shown traces' values (inside the bottom window when it is manual).
    void setLeftAutomatic(bool on);
    bool leftAutomatic() const { return leftAuto_; }
    void setLeftInverted(bool inverted);
    void setLeftRange(double lo, double hi);

    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    /// Applies automatic ranges and replots if anything changed; also refreshes the displays.
    void refreshIfDirty();
    /// Applies automatic ranges now (also done by refreshIfDirty).
    void applyAutomaticRanges();

Q_SIGNALS:
    void displayClicked(int k);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutDisplays();

    std::array<TracePlottable*, kChannels> series_{};
    std::array<SevenSegmentDisplay*, kChannels> displays_{};
    bool bottomAuto_ = true;
    bool leftAuto_ = true;
    bool dirty_ = true;
};

} // namespace tl
