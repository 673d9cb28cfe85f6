#include "EnvelopeRaster.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tl {

namespace {

// Columns per compositing tile: each tile blends only the rows its strokes touched.
constexpr int kTile = 64;

// Pixel index of a coordinate, saturated so that far-off ends stay representable.
int pixelOf(double p) {
    return int(std::floor(std::clamp(p, -1e8, 1e8)));
}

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
}

bool EnvelopeRaster::beginDirect(const QPainter& painter, const QRect& area) {
    direct_ = nullptr;
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice* device = engine->paintDevice(); // the image behind a widget's painter, too
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect inside = area.intersected(image->rect());
    const QRegion clip = engine->systemClip().isEmpty() ? QRegion(inside) : engine->systemClip() & inside;
    directClip_.clear();
    for (const QRect& r : clip)
        directClip_.push_back({r.left(), r.right(), r.top(), r.bottom()});
    area_ = area;
    // The engine paints through the same bits; constBits() keeps the image from detaching.
    direct_ = reinterpret_cast<quint32*>(const_cast<uchar*>(image->constBits()));
    directStride_ = std::size_t(image->bytesPerLine() / 4);
    return true;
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
    if (!(std::isfinite(x) && std::isfinite(y0) && std::isfinite(y1)))
        return;
    const int l = pixelOf(x - double(width_ - 1) * 0.5);
    fillBox(l, l + width_ - 1, pixelOf(std::min(y0, y1)), pixelOf(std::max(y0, y1)));
}

void EnvelopeRaster::fillBox(int l, int r, int t, int b) {
    if (area_.isEmpty())
        return;
    if (direct_) {
        for (const Box& c : directClip_) {
            const int cl = std::max(l, c.l), cr = std::min(r, c.r), ct = std::max(t, c.t), cb = std::min(b, c.b);
            if (cl <= cr && ct <= cb)
                fillIn(direct_, directStride_, cl, cr, ct, cb, word_ | 0xff000000u);
        }
        return;
    }
    l = std::max(l - area_.left(), 0);
    r = std::min(r - area_.left(), area_.width() - 1);
    t = std::max(t - area_.top(), 0);
    b = std::min(b - area_.top(), area_.height() - 1);
    if (l > r || t > b)
        return;
    fill(l, r, t, b, word_);
    for (int k = l / kTile; k <= r / kTile; ++k) {
        tileLo_[std::size_t(k)] = std::min(tileLo_[std::size_t(k)], t);
        tileHi_[std::size_t(k)] = std::max(tileHi_[std::size_t(k)], b);
    }
}

void EnvelopeRaster::fill(int x0, int x1, int y0, int y1, quint32 word) {
    fillIn(reinterpret_cast<quint32*>(image_.bits()), std::size_t(image_.bytesPerLine() / 4), x0, x1, y0, y1, word);
}

void EnvelopeRaster::fillIn(quint32* base, std::size_t stride, int x0, int x1, int y0, int y1, quint32 word) {
    quint32* row = base + std::size_t(y0) * stride + std::size_t(x0);
    const auto n = std::size_t(x1 - x0 + 1);
    if (n == 1) {
        for (int y = y0; y <= y1; ++y, row += stride)
            *row = word;
        return;
    }
    for (int y = y0; y <= y1; ++y, row += stride)
        std::fill_n(row, n, word);
}

void EnvelopeRaster::composite(QPainter& painter) {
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
