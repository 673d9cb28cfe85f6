#include "PlotEraser.h"

#include "EnvelopeRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tl {

namespace {

// Device columns (rows) either side of a logged line's own that are cleared with it: more than any
// rounding of a one-pixel line can move it.
constexpr int kLineSlack = 2;
// Logged pixels, boxes overlapping or not, of at most this share of the area are cleared box by box.
constexpr std::size_t kMostLogged = 4;
// After a log that ran out of budget, one paint in this many logs again (about twice a second at the
// display rate).
constexpr unsigned kRetryEvery = 16;

bool integral(double v) {
    return v == std::floor(v);
}

} // namespace

void PixelLog::giveUp() {
    complete = false;
    exhausted_ = true;
    boxes.clear();
}

void PixelLog::reset(std::size_t budget) {
    boxes.clear();
    complete = true;
    exhausted_ = false;
    left_ = budget;
}

bool PlotEraser::keyOf(const QPainter& painter, const QRect& area, Key& key, QImage*& image) {
    image = EnvelopeRaster::directImage(painter);
    if (!image)
        return false;
    // Whole device pixels per logical pixel and a whole-pixel offset: logical rectangles map exactly.
    const QTransform& t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1 || !integral(t.m11()) ||
        !integral(t.dx()) || !integral(t.dy()))
        return false;
    key.device = image;
    key.deviceSize = image->size();
    key.transform = t;
    key.inner = t.mapRect(inner(area)).intersected(image->rect());
    return !key.inner.isEmpty();
}

bool PlotEraser::begin(QPainter& painter, const QRegion& region, const QRect& area, QRgb background) {
    QImage* image = nullptr;
    eligible_ = keyOf(painter, area, painting_, image) && (QRegion(inner(area)) - region).isEmpty();
    // Boxes cleared one by one cost more per pixel than one fill: past a share of the area, fill it.
    // A log that ran out of budget is likely to again (ten live traces): the paints after it log nothing
    // (their first box gives up) but for one in kRetryEvery.
    const bool tries = overBudget_ % kRetryEvery == 0;
    log_.reset(eligible_ && tries
                   ? std::size_t(painting_.inner.width()) * std::size_t(painting_.inner.height()) / kMostLogged
                   : 0);
    const bool erase = eligible_ && valid_ && painting_ == key_;
    valid_ = false; // until end() finds the new log usable
    if (!erase)
        return false;
    // Only inside the engine's system clip: the paint's region less the opaque widgets over it.
    const QRegion systemClip = painter.paintEngine()->systemClip();
    const QRegion clip = (systemClip.isEmpty() ? QRegion(image->rect()) : systemClip) & painting_.inner;
    // The engine paints through the same bits; constBits() keeps the image from detaching.
    auto* bits = reinterpret_cast<quint32*>(const_cast<uchar*>(image->constBits()));
    const auto stride = std::size_t(image->bytesPerLine() / 4);
    const quint32 word = qPremultiply(background) | 0xff000000u;
    for (const QRect& c : clip) {
        const int cl = c.left(), cr = c.right(), ct = c.top(), cb = c.bottom();
        for (const QRect& box : shown_) {
            const int l = std::max(box.left(), cl), r = std::min(box.right(), cr);
            const int t = std::max(box.top(), ct), b = std::min(box.bottom(), cb);
            if (l > r || t > b)
                continue;
            EnvelopeRaster::fillPixels(bits, stride, l, r, t, b, word);
        }
    }
    return true;
}

void PlotEraser::logColumn(double x) {
    if (!eligible_ || !std::isfinite(x))
        return;
    const int c = EnvelopeRaster::pixelOf(painting_.transform.m11() * x + painting_.transform.dx());
    const QRect band(QPoint(c - kLineSlack, painting_.inner.top()), QPoint(c + kLineSlack, painting_.inner.bottom()));
    if (const QRect r = band.intersected(painting_.inner); !r.isEmpty())
        log_.add(r);
}

void PlotEraser::logRow(double y) {
    if (!eligible_ || !std::isfinite(y))
        return;
    const int row = EnvelopeRaster::pixelOf(painting_.transform.m22() * y + painting_.transform.dy());
    const QRect band(QPoint(painting_.inner.left(), row - kLineSlack),
                     QPoint(painting_.inner.right(), row + kLineSlack));
    if (const QRect r = band.intersected(painting_.inner); !r.isEmpty())
        log_.add(r);
}

void PlotEraser::end() {
    overBudget_ = log_.exhausted() ? overBudget_ + 1 : 0;
    valid_ = eligible_ && log_.complete;
    if (valid_) {
        key_ = painting_;
        std::swap(shown_, log_.boxes);
    }
    log_.boxes.clear();
}

} // namespace tl
