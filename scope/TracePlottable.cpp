#include "TracePlottable.h"

#include "AxisMapping.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace tl {

namespace {

// Keeps far-off vertices inside what the raster engine's fixed-point coordinates can hold.
constexpr double kPixelLimit = 1e6;

double clampPixel(double p) {
    return std::min(std::max(p, -kPixelLimit), kPixelLimit); // NaN stays NaN
}

/// (key, value) to pixels as QCPAbstractPlottable::coordsToPixels does it, without its calls per point.
class PlotMapping {
public:
    explicit PlotMapping(const QCPAbstractPlottable& p)
        : key_(*p.keyAxis()), value_(*p.valueAxis()), keyHorizontal_(p.keyAxis()->orientation() == Qt::Horizontal) {}
    QPointF operator()(double key, double value) const {
        return keyHorizontal_ ? QPointF(key_(key), value_(value)) : QPointF(value_(value), key_(key));
    }

private:
    AxisMapping key_, value_;
    bool keyHorizontal_;
};

} // namespace

TracePlottable::TracePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
    setSelectable(QCP::stNone);
    setAntialiased(false);
    setBrush(Qt::NoBrush);
}

TracePlottable::~TracePlottable() = default;

void TracePlottable::showStore(const TraceStore* store) {
    showRange(store, 0, kToTheEnd);
    pinned_ = false;
}

void TracePlottable::showRange(const TraceStore* store, std::size_t begin, std::size_t end) {
    store_ = store ? store : &own_;
    begin_ = begin;
    end_ = end;
    pinned_ = true;
    pinnedGeneration_ = store_->generation();
    readEdges_.clear(); // bounds read for another range say nothing about this one
    edges_.clear();
    edgeBlocks_.clear();
}

double TracePlottable::selectTest(const QPointF&, bool, QVariant*) const {
    return -1; // traces are not selectable
}

QCPRange TracePlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    const std::size_t n = pointCount();
    foundRange = n > 0 && inSignDomain != QCP::sdNegative;
    if (!foundRange)
        return {};
    if (inSignDomain == QCP::sdPositive) {
        const double skip = keyOffset_ > 0 ? 0 : std::floor(-keyOffset_) + 1; // points at keys <= 0
        foundRange = double(n) > skip;
        return foundRange ? QCPRange(keyOffset_ + skip, keyOffset_ + double(n - 1)) : QCPRange();
    }
    return QCPRange(keyOffset_, keyOffset_ + double(n - 1));
}

bool TracePlottable::valueRangeIn(double lo, double hi, float& vmin, float& vmax) const {
    lo -= keyOffset_;
    hi -= keyOffset_;
    if (!(lo <= hi) || hi < 0)
        return false;
    const double first = std::max(0.0, std::ceil(lo));
    const double last = std::min(std::floor(hi), double(pointCount()) - 1);
    if (first > last)
        return false;
    return store_->minMax(begin_ + std::size_t(first), begin_ + std::size_t(last) + 1, vmin, vmax);
}

QCPRange TracePlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                       const QCPRange& inKeyRange) const {
    float lo = 0, hi = 0;
    if (inKeyRange != QCPRange())
        foundRange = valueRangeIn(inKeyRange.lower, inKeyRange.upper, lo, hi);
    else
        foundRange = store_->minMax(begin_, begin_ + pointCount(), lo, hi);
    if (!foundRange)
        return {};
    // Sign domains serve logarithmic axes only; they clip the finite min/max rather than rescanning.
    if (inSignDomain == QCP::sdPositive) {
        foundRange = hi > 0;
        lo = std::max(lo, std::numeric_limits<float>::min());
    } else if (inSignDomain == QCP::sdNegative) {
        foundRange = lo < 0;
        hi = std::min(hi, -std::numeric_limits<float>::min());
    }
    return foundRange ? QCPRange(lo, hi) : QCPRange();
}

bool TracePlottable::window(double& lo, double& hi, int& pixels) const {
    const QCPAxis* key = keyAxis();
    if (!key || !valueAxis() || pointCount() == 0)
        return false;
    const QRect r = key->axisRect()->rect();
    pixels = key->orientation() == Qt::Horizontal ? r.width() : r.height();
    lo = key->range().lower - keyOffset_; // in point indices from here on
    hi = key->range().upper - keyOffset_;
    return pixels > 0;
}

void TracePlottable::draw(QCPPainter* painter) {
    if (std::exchange(drawnByGroup_, false))
        return; // an earlier trace of this layer put it into its picture
    double lo = 0, hi = 0;
    int pixels = 0;
    if (!window(lo, hi, pixels))
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    line_.clear();
    if ((hi - lo) / pixels > kEnvelopeThreshold) {
        if (EnvelopeRaster::suits(*painter)) {
            drawGroup(painter, {this, lo, hi, pixels});
        } else {
            computeStrokes(lo, hi, pixels);
            strokeLines();
            painter->drawLines(strokes_.data(), int(strokes_.size()));
            unlogged();
        }
    } else {
        drawPoints(painter, lo, hi);
        unlogged();
    }
    flush(painter);
}

void TracePlottable::drawPoints(QCPPainter* painter, double lo, double hi) {
    // One point either side of the window so the line runs out to the axis edges.
    const double n = double(pointCount());
    const std::size_t first = std::size_t(std::clamp(std::floor(lo) - 1, 0.0, n));
    const std::size_t last = std::size_t(std::clamp(std::ceil(hi) + 2, 0.0, n));
    const PlotMapping map(*this);
    for (std::size_t i = first; i < last; ++i) {
        const float v = store_->value(begin_ + i);
        if (std::isfinite(v))
            addVertex(map(double(i) + keyOffset_, v));
        else
            flush(painter);
    }
}

void TracePlottable::computeStrokes(double lo, double hi, int pixels) {
    // The same window over the same points (a repaint of a capture that stands still) has the same
    // edges and bounds as computed last.
    if (lo == readLo_ && hi == readHi_ && pixels == readPixels_ && pointCount() == readSize_ &&
        store_->generation() == readGeneration_ && !edges_.empty())
        return;
    // Columns 1..pixels are the visible pixel columns; 0 and pixels + 1 overhang by one column so the
    // strokes join the points just outside the window.
    const double step = (hi - lo) / pixels;
    const double x0 = lo - step;
    const std::size_t size = pointCount();
    const double n = double(size);
    // Far zoomed out, column edges snap to the entries of an index level (64, 512, 4096 ... points),
    // the coarsest one that moves them by under 1/8 of a pixel, so a column's min/max is a short run
    // of that level's entries (8 to 64 of them), read in order across the columns.
    std::size_t snap = 1;
    if (step >= 64 * 8) {
        snap = 64;
        while (double(snap) * 8 * 8 <= step)
            snap *= 8;
    }
    const auto last = std::size_t(pixels) + 1;
    auto edge = [&](std::size_t c) {
        double x = std::ceil(x0 + double(c) * step);
        if (c == last) // the window's upper end belongs to the last visible column
            x = std::floor(hi) + 1;
        auto i = std::size_t(std::clamp(x, 0.0, n));
        if (snap == 1 || i >= size) // no division per column where nothing snaps
            return i;
        const std::size_t at = begin_ + i; // snapped as a store index, where the index levels line up
        return std::max(at - at % snap, begin_) - begin_;
    };
    edges_.resize(last + 2);
    edges_[0] = edge(0);
    for (std::size_t c = 1; c < edges_.size(); ++c)
        edges_[c] = std::max(edges_[c - 1], edge(c));
    // A column with the edges of the last read, whose points were all stored then, keeps its bounds:
    // stored points never change until a clear. The others are read in runs of neighbouring columns.
    const bool same = store_->generation() == readGeneration_ && readEdges_.size() == edges_.size();
    auto keeps = [&](std::size_t c) {
        return same && edges_[c] == readEdges_[c] && edges_[c + 1] == readEdges_[c + 1] && edges_[c + 1] <= readSize_;
    };
    const std::size_t columns = last + 1;
    bounds_.resize(columns);
    for (std::size_t c = 0; c < columns;) {
        if (keeps(c)) {
            ++c;
            continue;
        }
        std::size_t e = c + 1;
        while (e < columns && !keeps(e))
            ++e;
        std::span<const std::size_t> runEdges = std::span(edges_).subspan(c, e - c + 1);
        if (begin_ > 0) {
            storeEdges_.resize(runEdges.size());
            for (std::size_t k = 0; k < runEdges.size(); ++k)
                storeEdges_[k] = begin_ + runEdges[k];
            runEdges = storeEdges_;
        }
        store_->minMaxRuns(runEdges, std::span(bounds_).subspan(c, e - c), edgeBlocks_, c);
        c = e;
    }
    readEdges_.assign(edges_.begin(), edges_.end());
    readLo_ = lo;
    readHi_ = hi;
    readPixels_ = pixels;
    readSize_ = size;
    readGeneration_ = store_->generation();
    x0_ = x0;
    step_ = step;
}

template <class Sink> void TracePlottable::forEachStroke(Sink&& sink, const double* keys) const {
    // One stroke per column from its min to its max. Where a column's span misses the previous one,
    // it is stretched to the nearer end of that span: on adjacent pixel columns that reads as the line
    // joining them, whatever the order of the points inside the columns.
    bool havePrevious = false;
    float prevLo = 0, prevHi = 0;
    const AxisMapping keyPixel(*keyAxis()), valuePixel(*valueAxis());
    const std::size_t columns = bounds_.size();
    for (std::size_t c = 0; c < columns; ++c) {
        float vlo = bounds_[c].lo, vhi = bounds_[c].hi;
        if (!(vlo <= vhi)) { // no finite value in the column
            havePrevious = false;
            continue;
        }
        const float ownLo = vlo, ownHi = vhi;
        if (havePrevious) {
            vlo = std::min(vlo, prevHi);
            vhi = std::max(vhi, prevLo);
        }
        havePrevious = true;
        prevLo = ownLo;
        prevHi = ownHi;
        sink(keys ? keys[c] : columnKey(keyPixel, c), clampPixel(valuePixel(vlo)), clampPixel(valuePixel(vhi)));
    }
}

double TracePlottable::columnKey(const AxisMapping& keyPixel, std::size_t c) const {
    return clampPixel(keyPixel(x0_ + (double(c) + 0.5) * step_ + keyOffset_));
}

const double* TracePlottable::sharedKeys() {
    // The main chart's traces have the same columns: each column's key pixel is worked out once for all.
    if (group_.size() < 2)
        return nullptr;
    for (const Job& job : group_) {
        const TracePlottable& t = *job.trace;
        if (t.keyAxis() != keyAxis() || t.x0_ != x0_ || t.step_ != step_ || t.keyOffset_ != keyOffset_ ||
            t.bounds_.size() != bounds_.size())
            return nullptr;
    }
    const AxisMapping keyPixel(*keyAxis());
    keys_.resize(bounds_.size());
    for (std::size_t c = 0; c < keys_.size(); ++c)
        keys_[c] = columnKey(keyPixel, c);
    return keys_.data();
}

void TracePlottable::strokeLines() {
    strokes_.clear();
    if (keyAxis()->orientation() == Qt::Horizontal)
        forEachStroke([this](double k, double v0, double v1) { strokes_.emplace_back(k, v0, k, v1); });
    else
        forEachStroke([this](double k, double v0, double v1) { strokes_.emplace_back(v0, k, v1, k); });
}

void TracePlottable::drawGroup(QCPPainter* painter, const Job& own) {
    const QTransform& t = painter->deviceTransform();
    QCPAxisRect* rect = keyAxis()->axisRect();
    // The axis rect and its one-pixel surround (the top and right ends of the ranges map there); the
    // painter's clip trims it to what the layer shows.
    QRectF logical = QRectF(rect->rect()).adjusted(-1, -1, 1, 1);
    if (painter->hasClipping())
        logical = logical.intersected(painter->clipBoundingRect());
    const QRect area = t.mapRect(logical).toAlignedRect();
    if (area.isEmpty())
        return;
    // The traces that follow this one in the layer, up to the first other item, share the picture:
    // it is blended once and still covers them in drawing order.
    group_.clear();
    group_.push_back(own);
    const QList<QCPLayerable*> items = layer()->children();
    for (qsizetype i = items.indexOf(this) + 1; i < items.size(); ++i) {
        auto* next = qobject_cast<TracePlottable*>(items[i]);
        if (!next)
            break;
        if (!next->realVisibility())
            continue;
        Job job{next, 0, 0, 0};
        if (!next->window(job.lo, job.hi, job.pixels))
            continue; // draws nothing
        if (next->keyAxis()->axisRect() != rect || (job.hi - job.lo) / job.pixels <= kEnvelopeThreshold)
            break;
        group_.push_back(job);
    }
    computeGroupStrokes();
    // Opaque pens cover what lies below, so their strokes can go straight into the painter's pixels;
    // a translucent one needs the picture blended.
    const bool opaque = std::all_of(group_.begin(), group_.end(), [](const Job& j) {
        const QPen& p = j.trace->pen();
        return p.style() == Qt::NoPen || p.color().alpha() == 0 || p.color().alpha() == 255;
    });
    const bool direct = opaque && raster_.beginDirect(*painter, area);
    if (!direct) {
        raster_.begin(area);
        unlogged();
    }
    raster_.setLog(direct ? log_ : nullptr);
    const double* keys = sharedKeys();
    for (const Job& job : group_) {
        job.trace->rasterise(raster_, t, keys);
        if (job.trace != this)
            job.trace->drawnByGroup_ = true;
    }
    raster_.composite(*painter);
    raster_.setLog(nullptr);
}

void TracePlottable::computeGroupStrokes() {
    // All on the painting thread: each trace's index reads are requested ahead (TraceStore::minMaxRuns),
    // which measured cheaper in CPU and in time than spreading the traces over the thread pool, whose
    // threads find the index in no cache of theirs.
    for (const Job& job : group_)
        job.trace->computeStrokes(job.lo, job.hi, job.pixels);
}

void TracePlottable::rasterise(EnvelopeRaster& into, const QTransform& t, const double* keys) {
    const QPen& p = pen();
    if (p.style() == Qt::NoPen || p.color().alpha() == 0)
        return;
    const int width = p.isCosmetic() ? std::max(1, int(std::lround(p.widthF())))
                                     : std::max(1, int(std::lround(p.widthF() * t.m11())));
    into.setPen(p.color().rgba(), width);
    // The painter's transform only scales and moves (EnvelopeRaster::suits), so it is applied inline, with
    // the arithmetic of QTransform::map for such a transform.
    const double sx = t.m11(), sy = t.m22(), dx = t.dx(), dy = t.dy();
    if (keyAxis()->orientation() == Qt::Horizontal) {
        verticals_.resize(bounds_.size()); // at most one stroke per column
        std::size_t n = 0;
        forEachStroke(
            [&](double k, double v0, double v1) {
                verticals_[n++] = {sx * k + dx, sy * v0 + dy, sy * v1 + dy};
            },
            keys);
        into.addVerticals(std::span(verticals_).first(n));
    } else {
        forEachStroke([&](double k, double v0,
                          double v1) { into.addStroke(sx * v0 + dx, sy * k + dy, sx * v1 + dx, sy * k + dy); },
                      keys);
    }
}

void TracePlottable::addVertex(QPointF pixel) {
    const QPointF p(clampPixel(pixel.x()), clampPixel(pixel.y()));
    if (!line_.isEmpty() && line_.constLast() == p)
        return;
    line_.append(p);
}

void TracePlottable::flush(QCPPainter* painter) {
    if (line_.size() == 1)
        painter->drawPoint(line_.constFirst());
    else if (line_.size() > 1)
        painter->drawPolyline(line_.constData(), int(line_.size()));
    line_.clear();
}

void TracePlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

} // namespace tl
