#include "EnvelopeRaster.h"

#include "PlotEraser.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tl {

namespace {

// Columns per compositing tile: each tile blends only the rows its strokes touched.
constexpr int kTile = 64;
// Rows written as one band (writeRuns).
constexpr int kBlockRows = 32;

} // namespace

bool EnvelopeRaster::suits(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform& t = painter.deviceTransform();
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
}

void EnvelopeRaster::begin(const QRect& area) {
    direct_ = nullptr;
    area_ = area;
    if (image_.size() != area.size()) {
        image_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
    }
    const auto tiles = std::size_t((area.width() + kTile - 1) / kTile);
    tileLo_.assign(tiles, area.height());
    tileHi_.assign(tiles, -1);
    spans_.clear();
    columnLo_ = 0;
    columns_ = area.width();
    startStrokes();
}

QImage* EnvelopeRaster::directImage(const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice(); // the image behind a widget's painter, too
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

bool EnvelopeRaster::beginDirect(const QPainter& painter, const QRect& area) {
    direct_ = nullptr;
    QImage* image = directImage(painter);
    if (!image)
        return false;
    QPaintEngine* engine = painter.paintEngine();
    const QRect inside = area.intersected(image->rect());
    const QRegion clip = engine->systemClip().isEmpty() ? QRegion(inside) : engine->systemClip() & inside;
    directClip_.clear();
    for (const QRect& r : clip)
        directClip_.push_back({r.left(), r.right(), r.top(), r.bottom()});
    area_ = area;
    spans_.clear();
    columnLo_ = inside.left();
    columns_ = inside.width();
    startStrokes();
    // The engine paints through the same bits; constBits() keeps the image from detaching.
    direct_ = reinterpret_cast<quint32*>(const_cast<uchar*>(image->constBits()));
    directStride_ = std::size_t(image->bytesPerLine() / 4);
    return true;
}

void EnvelopeRaster::startStrokes() {
    // Strokes that light less than the picture's area in all (short strokes, as live traces draw them)
    // overlap little and cost little written as they come; resolving them would cost more than it
    // saves. A picture lights about as much as the one before it.
    keep_ = lastLit_ > std::int64_t(columns_) * area_.height();
    lit_ = 0;
}

void EnvelopeRaster::setPen(QRgb colour, int width) {
    word_ = qPremultiply(colour);
    width_ = std::max(1, width);
}

void EnvelopeRaster::addStroke(double x0, double y0, double x1, double y1) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return;
    const double across = double(width_ - 1) * 0.5;
    if (y0 != y1 || x0 == x1) { // vertical, or a single point
        fillBox(pixelOf(std::min(x0, x1) - across), pixelOf(std::max(x0, x1) - across) + width_ - 1,
                pixelOf(std::min(y0, y1)), pixelOf(std::max(y0, y1)));
        return;
    }
    const int t = pixelOf(y0 - across);
    fillBox(pixelOf(std::min(x0, x1)), pixelOf(std::max(x0, x1)), t, t + width_ - 1);
}

void EnvelopeRaster::addVertical(double x, double y0, double y1) {
    const Vertical one{x, y0, y1};
    addVerticals(std::span(&one, 1));
}

void EnvelopeRaster::addVerticals(std::span<const Vertical> strokes) {
    if (direct_ && !keep_ && width_ == 1 && !area_.isEmpty())
        return writeVerticals(strokes);
    const double across = double(width_ - 1) * 0.5;
    for (const Vertical& s : strokes) {
        if (!(std::isfinite(s.x) && std::isfinite(s.y0) && std::isfinite(s.y1)))
            continue;
        const int l = pixelOf(s.x - across);
        fillBox(l, l + width_ - 1, pixelOf(std::min(s.y0, s.y1)), pixelOf(std::max(s.y0, s.y1)));
    }
}

void EnvelopeRaster::writeVerticals(std::span<const Vertical> strokes) {
    // fillBox() for one-pixel columns written as they come, without a call or a branch per row kind.
    const quint32 word = word_ | 0xff000000u;
    const std::size_t stride = directStride_;
    std::int64_t lit = 0;
    PixelLog* log = log_ && log_->complete ? log_ : nullptr; // a log given up takes no more boxes
    for (const Vertical& s : strokes) {
        if (!(std::isfinite(s.x) && std::isfinite(s.y0) && std::isfinite(s.y1)))
            continue;
        const int x = pixelOf(s.x);
        const int top = pixelOf(std::min(s.y0, s.y1)), bottom = pixelOf(std::max(s.y0, s.y1));
        for (const Box& c : directClip_) {
            const int t = std::max(top, c.t), b = std::min(bottom, c.b);
            if (x < c.l || x > c.r || t > b)
                continue;
            lit += b - t + 1;
            fillPixels(direct_, stride, x, x, t, b, word);
            if (log) {
                log->add(QRect(QPoint(x, t), QPoint(x, b)));
                if (!log->complete)
                    log = nullptr;
            }
        }
    }
    lit_ += lit;
}

inline void EnvelopeRaster::fillBox(int l, int r, int t, int b) {
    if (area_.isEmpty())
        return;
    if (direct_) {
        for (const Box& c : directClip_) {
            const int cl = std::max(l, c.l), cr = std::min(r, c.r), ct = std::max(t, c.t), cb = std::min(b, c.b);
            if (cl <= cr && ct <= cb) {
                lit_ += std::int64_t(cr - cl + 1) * (cb - ct + 1);
                if (keep_)
                    spans_.push_back({{cl, cr, ct, cb}, word_ | 0xff000000u});
                else
                    fillPixels(direct_, directStride_, cl, cr, ct, cb, word_ | 0xff000000u);
                if (log_)
                    log_->add(QRect(QPoint(cl, ct), QPoint(cr, cb)));
            }
        }
        return;
    }
    l = std::max(l - area_.left(), 0);
    r = std::min(r - area_.left(), area_.width() - 1);
    t = std::max(t - area_.top(), 0);
    b = std::min(b - area_.top(), area_.height() - 1);
    if (l > r || t > b)
        return;
    lit_ += std::int64_t(r - l + 1) * (b - t + 1);
    if (keep_)
        spans_.push_back({{l, r, t, b}, word_});
    else
        fill(l, r, t, b, word_);
    for (int k = l / kTile; k <= r / kTile; ++k) {
        tileLo_[std::size_t(k)] = std::min(tileLo_[std::size_t(k)], t);
        tileHi_[std::size_t(k)] = std::max(tileHi_[std::size_t(k)], b);
    }
}

void EnvelopeRaster::fill(int x0, int x1, int y0, int y1, quint32 word) {
    fillPixels(reinterpret_cast<quint32*>(image_.bits()), std::size_t(image_.bytesPerLine() / 4), x0, x1, y0, y1, word);
}

void EnvelopeRaster::writeSpans() {
    lastLit_ = std::exchange(lit_, 0);
    if (spans_.empty())
        return;
    quint32* base = direct_ ? direct_ : reinterpret_cast<quint32*>(image_.bits());
    const std::size_t stride = direct_ ? directStride_ : std::size_t(image_.bytesPerLine() / 4);
    if (lastLit_ <= std::int64_t(columns_) * area_.height()) { // kept, but sparse after all
        for (const Span& s : spans_)
            fillPixels(base, stride, s.box.l, s.box.r, s.box.t, s.box.b, s.word);
        spans_.clear();
        return;
    }
    // Spans sorted by column, in drawing order within each (a counting sort: a span is one column wide
    // for 1-pixel pens, a few for wider ones).
    const auto columns = std::size_t(columns_);
    columnStart_.assign(columns + 1, 0);
    for (const Span& s : spans_)
        for (int x = s.box.l; x <= s.box.r; ++x)
            ++columnStart_[std::size_t(x - columnLo_) + 1];
    for (std::size_t c = 0; c < columns; ++c)
        columnStart_[c + 1] += columnStart_[c];
    byColumn_.resize(columnStart_[columns]);
    for (std::size_t i = 0; i < spans_.size(); ++i)
        for (int x = spans_[i].box.l; x <= spans_[i].box.r; ++x)
            byColumn_[columnStart_[std::size_t(x - columnLo_)]++] = std::uint32_t(i);
    // columnStart_[c] is now where column c ends.
    runs_.clear();
    runStart_.resize(columns + 1);
    std::uint32_t begin = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        runStart_[c] = std::uint32_t(runs_.size());
        const std::uint32_t end = columnStart_[c];
        if (begin < end)
            resolveColumn(byColumn_.data() + begin, byColumn_.data() + end);
        begin = end;
    }
    runStart_[columns] = std::uint32_t(runs_.size());
    spans_.clear();
    writeRuns(base, stride);
}

void EnvelopeRaster::resolveColumn(const std::uint32_t* first, const std::uint32_t* last) {
    if (last - first == 1) {
        const Span& s = spans_[*first];
        runs_.push_back({s.box.t, s.box.b, s.word});
        return;
    }
    // From the last span back: each fills the rows no later span filled. covered_ holds those rows as
    // sorted intervals that neither overlap nor touch.
    const std::size_t own = runs_.size();
    auto put = [&](int t, int b, quint32 word) {
        if (t <= b)
            runs_.push_back({t, b, word});
    };
    covered_.clear();
    while (last != first) {
        const Span& s = spans_[*--last];
        const int t = s.box.t, b = s.box.b;
        std::size_t i = 0;
        while (i < covered_.size() && covered_[i].b + 1 < t)
            ++i;
        std::size_t j = i;
        int y = t, lo = t, hi = b;
        for (; j < covered_.size() && covered_[j].t <= b + 1; ++j) {
            put(y, std::min(b, covered_[j].t - 1), s.word);
            y = std::max(y, covered_[j].b + 1);
            lo = std::min(lo, covered_[j].t);
            hi = std::max(hi, covered_[j].b);
        }
        put(y, b, s.word);
        if (i == j) {
            covered_.insert(covered_.begin() + std::ptrdiff_t(i), Rows{lo, hi});
        } else {
            covered_[i] = {lo, hi};
            covered_.erase(covered_.begin() + std::ptrdiff_t(i + 1), covered_.begin() + std::ptrdiff_t(j));
        }
    }
    // Top to bottom, for writeRuns().
    std::sort(runs_.begin() + std::ptrdiff_t(own), runs_.end(), [](const Run& a, const Run& b) { return a.t < b.t; });
}

void EnvelopeRaster::writeRuns(quint32* base, std::size_t stride) {
    if (runs_.empty())
        return;
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const Run& r : runs_) {
        top = std::min(top, r.t);
        bottom = std::max(bottom, r.b);
    }
    // Band by band of kBlockRows rows, each band column by column: the 16 columns of a cache line are
    // written one after the other while its lines stay in the first-level cache, and the bands go
    // through memory in address order. Column by column over the whole height would cycle through more
    // lines than that cache holds.
    const std::size_t columns = runStart_.size() - 1;
    next_.assign(runStart_.begin(), runStart_.end() - 1);
    nextTop_.resize(columns);
    constexpr int kDone = std::numeric_limits<int>::max();
    for (std::size_t c = 0; c < columns; ++c)
        nextTop_[c] = runStart_[c] < runStart_[c + 1] ? runs_[runStart_[c]].t : kDone;
    base += std::size_t(columnLo_);
    for (int y0 = top; y0 <= bottom; y0 += kBlockRows) {
        const int y1 = std::min(bottom, y0 + kBlockRows - 1);
        for (std::size_t c = 0; c < columns; ++c) {
            int t = nextTop_[c];
            if (t > y1)
                continue; // nothing in this band
            std::uint32_t r = next_[c];
            const std::uint32_t end = runStart_[c + 1];
            for (;;) {
                const Run run = runs_[r]; // a copy: the stores below cannot change it
                const int b = std::min(run.b, y1);
                quint32* p = base + c + std::size_t(t) * stride;
                for (int y = t; y <= b; ++y, p += stride)
                    *p = run.word;
                if (run.b > y1) { // goes on in the next band
                    t = y1 + 1;
                    break;
                }
                if (++r == end) {
                    t = kDone;
                    break;
                }
                t = runs_[r].t;
                if (t > y1)
                    break;
            }
            next_[c] = r;
            nextTop_[c] = t;
        }
    }
}

void EnvelopeRaster::composite(QPainter& painter) {
    writeSpans();
    if (std::exchange(direct_, nullptr)) {
        directClip_.clear();
        return;
    }
    painter.save();
    painter.resetTransform();
    // What is left of the transform maps logical to device pixels (the device pixel ratio); invert it
    // so that image pixels land on device pixels one to one.
    const QTransform toLogical = painter.deviceTransform().inverted();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int tiles = int(tileLo_.size());
    for (int k = 0; k < tiles;) {
        const int lo = tileLo_[std::size_t(k)], hi = tileHi_[std::size_t(k)];
        if (lo > hi) {
            ++k;
            continue;
        }
        // Neighbouring tiles with the same rows are blended, and then cleared, as one piece.
        int end = k + 1;
        while (end < tiles && tileLo_[std::size_t(end)] == lo && tileHi_[std::size_t(end)] == hi)
            ++end;
        const QRect source(k * kTile, lo, std::min(end * kTile, area_.width()) - k * kTile, hi - lo + 1);
        painter.drawImage(toLogical.mapRect(QRectF(source.translated(area_.topLeft()))), image_, QRectF(source));
        fill(source.left(), source.right(), source.top(), source.bottom(), 0);
        k = end;
    }
    painter.restore();
    tileLo_.clear();
    tileHi_.clear();
}

} // namespace tl
