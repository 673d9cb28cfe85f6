#pragma once
// One plot of the independent channel view (Plot_1 … Plot_10): every point of one channel since the
// last clear, X = the sample index.

#include "SubChartAxes.h"

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

namespace tl {

class TracePlottable;
class TraceStore;

/// Points are drawn by TracePlottables (column min/max far zoomed out), so a repaint costs the pixels, not
/// the points. Each unbroken run of sample indices (a new run starts when the index jumps, as after
/// reopening the view or resetting the index) is a trace of its own whose key offset is its first index.
/// A run taken from the data model is a window onto its trace (no copy); values the model does not hold
/// (append) go into the run's own store. Taking a point is O(1) and only marks the plot dirty; refresh()
/// repaints.
class ChannelPlot : public QCustomPlot {
    Q_OBJECT
public:
    ChannelPlot(int channel, QWidget* parent = nullptr);

    int channel() const { return channel_; }
    void setTitle(const QString& title);
    QString title() const;
    QCPTextElement* titleElement() const { return title_; }
    QCPItemText* designLabel() const { return designLabel_; }

    /// The data channel's colour.
    void setTraceColour(const QColor& colour);
    QColor traceColour() const { return colour_; }

    /// A point of the plot's own: value y at sample index x.
    void append(std::int32_t x, float y);
    /// Point `index` of `trace` (which must outlive the plot's runs), at sample index x.
    void take(std::int32_t x, const TraceStore& trace, std::size_t index);
    /// Empties the data channel; the value range goes back to [0, 0].
    void clearData();

    std::size_t pointCount() const { return points_; }
    /// Heap bytes of the points the plot keeps itself (a window onto the model keeps none).
    std::size_t memoryBytes() const;
    /// The unbroken runs of indices, in the order they were started.
    const std::vector<TracePlottable*>& runs() const { return runs_; }
    const TrackedRange& valueRange() const { return values_; }

    /// Sets the X window and the drawn value range and replots if anything changed since the last call.
    bool refresh(const TrackedRange& xWindow);
    int replotCount() const { return replots_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TracePlottable* newRun(std::int32_t first);
    void took(std::int32_t x, float y);

    int channel_;
    QColor colour_;
    QCPTextElement* title_ = nullptr;
    QCPItemText* designLabel_ = nullptr;
    std::vector<TracePlottable*> runs_;
    std::size_t points_ = 0;
    std::int64_t nextX_ = 0;                ///< the index that continues the current run
    const TraceStore* nextTrace_ = nullptr; ///< the current run's trace (null: its own points)
    std::size_t nextPoint_ = 0;             ///< the point of that trace that continues it
    TrackedRange values_;
    TrackedRange shownX_{-1, -1};
    bool dirty_ = true;
    int replots_ = 0;
};

} // namespace tl
