#pragma once
// One channel trace on the chart: draws from its TraceStore at the cost of the pixels, not the points.

#include "EdgeBlockCache.h"
#include "EnvelopeRaster.h"
#include "PlotEraser.h"
#include "TraceStore.h"

#include <qcustomplot.h>

#include <algorithm>
#include <vector>

namespace tl {

class AxisMapping;

/// A fast line: one pen (drawn 1 pixel wide), no marks, X = point index. Zoomed out beyond
/// kEnvelopeThreshold points per pixel column it draws every column's min..max stroke joined to its
/// neighbours, so no spike is lost; closer in it draws the points as a polyline. The key window counts as closed: a
/// point exactly at its upper end belongs to the last pixel column. NaN and infinite values break the line. Inactive
/// (QCPLayerable visibility off): not drawn, left out of automatic ranges, still stores points.
/// On a raster painter the strokes of consecutive traces in a layer are written into one picture by
/// the first of them and blended once; other painters (print, PDF) get them as lines.
class TracePlottable : public QCPAbstractPlottable {
    Q_OBJECT
public:
    static constexpr double kEnvelopeThreshold = 2.0;

    TracePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);
    ~TracePlottable() override;

    /// The points drawn: the trace's own store, or the one given to showStore().
    const TraceStore& store() const { return *store_; }
    /// The trace's own store, for plots that keep their points in the trace itself.
    TraceStore& ownStore() { return own_; }
    const TraceStore& ownStore() const { return own_; }
    /// Draws `store` (which must outlive this trace) instead of the own one; nullptr goes back to it.
    void showStore(const TraceStore* store);
    /// Draws points [begin, end) of `store` only (clipped to its size), point begin at keyOffset(): a
    /// window onto a store that others fill, so a view shows part of a trace without copying it. The
    /// window is of the store's present generation: once the store is cleared it draws nothing.
    static constexpr std::size_t kToTheEnd = static_cast<std::size_t>(-1);
    void showRange(const TraceStore* store, std::size_t begin, std::size_t end);
    void setRangeEnd(std::size_t end) { end_ = end; }
    std::size_t rangeBegin() const { return begin_; }
    /// Points drawn: those of the range that the store holds.
    std::size_t pointCount() const {
        const std::size_t n = std::min(end_, store_->size());
        return n > begin_ && (!pinned_ || store_->generation() == pinnedGeneration_) ? n - begin_ : 0;
    }
    /// Value of drawn point i (0 = the range's first).
    float pointValue(std::size_t i) const { return store_->value(begin_ + i); }

    /// Point i is drawn at key keyOffset() + i (0 on the main chart; a plot whose keys are sample
    /// indices gives each unbroken stretch of them its own trace starting at its first index).
    void setKeyOffset(double offset) { keyOffset_ = offset; }
    double keyOffset() const { return keyOffset_; }

    /// While set, draw() appends the pixels it writes straight into a pixel buffer to log's boxes and
    /// clears log's complete flag when it draws in any other way (the log is shared by a plot's traces).
    void setPixelLog(PixelLog* log) { log_ = log; }

    void setActive(bool active) { setVisible(active); }
    bool active() const { return visible(); }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

    /// Smallest and largest finite value of the points whose key lies in [lo, hi]; false if none.
    bool valueRangeIn(double lo, double hi, float& vmin, float& vmax) const;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void drawPoints(QCPPainter* painter, double lo, double hi);
    bool window(double& lo, double& hi, int& pixels) const;
    /// Column edges and min/max of the zoomed-out strokes for the key window [lo, hi] over pixels columns.
    void computeStrokes(double lo, double hi, int pixels);
    /// Calls sink(key, value0, value1) with each column's stroke in the plot's pixels, as computed last;
    /// keys, when given, holds columnKey() of every column.
    template <class Sink> void forEachStroke(Sink&& sink, const double* keys = nullptr) const;
    double columnKey(const AxisMapping& keyPixel, std::size_t c) const; ///< key pixel of column c's stroke
    /// columnKey() of every column, when all traces of group_ have this one's columns; else nullptr.
    const double* sharedKeys();
    void strokeLines(); ///< the strokes as lines, for painters that are not pixel buffers
    /// One trace's share of a picture: its key window and pixel columns.
    struct Job {
        TracePlottable* trace;
        double lo, hi;
        int pixels;
    };

    void drawGroup(QCPPainter* painter, const Job& own);
    void computeGroupStrokes();
    void rasterise(EnvelopeRaster& into, const QTransform& t, const double* keys);
    void addVertex(QPointF pixel);
    void flush(QCPPainter* painter);
    void unlogged() { // drawn where the log does not see it
        if (log_)
            log_->complete = false;
    }

    TraceStore own_;
    const TraceStore* store_ = &own_;
    std::size_t begin_ = 0, end_ = kToTheEnd; // the range of store_ drawn
    bool pinned_ = false;                     // a range: drawn only while store_ has this generation
    std::uint64_t pinnedGeneration_ = 0;
    std::vector<std::size_t> storeEdges_; // edges_ as store indices, for a range not at 0
    double keyOffset_ = 0;
    // Reused between frames so that steady-state drawing does not allocate.
    QPolygonF line_;
    std::vector<QLineF> strokes_;
    std::vector<std::size_t> edges_;         // column edges of the zoomed-out strokes
    std::vector<TraceStore::Bounds> bounds_; // min/max of each column
    EdgeBlockCache edgeBlocks_;              // the blocks edges_ fell in, for the next read's ragged ends
    std::vector<std::size_t> readEdges_;     // the edges bounds_ were read for,
    double readLo_ = 0, readHi_ = -1;        // the window and columns they were computed for,
    int readPixels_ = 0;
    std::size_t readSize_ = 0;                        // the store's size then
    std::uint64_t readGeneration_ = 0;                // and its generation
    double x0_ = 0, step_ = 1;                        // key of column 0's lower edge, keys per column
    std::vector<EnvelopeRaster::Vertical> verticals_; // the strokes of the last rasterise(), device pixels
    EnvelopeRaster raster_;                           // the picture this trace draws when it leads a run of traces
    std::vector<Job> group_;                          // the traces of that picture, this one first
    std::vector<double> keys_;                        // sharedKeys() of the last picture
    bool drawnByGroup_ = false;                       // set by the leading trace; the next draw() only clears it
    PixelLog* log_ = nullptr;
};

} // namespace tl
