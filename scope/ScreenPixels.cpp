/*
 * Clips each copy or fill to the image before any pointer is formed, then writes whole rows
 * straight into its memory; an object left empty by the constructor has a null clip, so both do
 * nothing.
 */
#include "ScreenPixels.h"

#include <QPaintDevice>

#include <algorithm>
#include <cstring>

namespace tl {

ScreenPixels::ScreenPixels(QPaintDevice* device, QPoint offset, bool sharedPainter,
                           std::initializer_list<QImage::Format> formats) {
    if (!device || device->devType() != QInternal::Image || sharedPainter)
        return;
    auto* image = static_cast<QImage*>(device);
    // The byte arithmetic below counts four bytes a pixel and maps widget pixels one to one, so
    // other depths and scales are refused.
    if (std::find(formats.begin(), formats.end(), image->format()) == formats.end() || image->depth() != 32 ||
        image->devicePixelRatio() != 1.0)
        return;
    image_ = image;
    offset_ = offset;
    inside_ = image->rect().translated(offset);
}

quint32* ScreenPixels::row(int y, int x) const {
    // The engine paints through the same bits; constBits() keeps the image from detaching.
    auto* bits = const_cast<uchar*>(image_->constBits());
    // With offset (-30, -20), widget pixel (0, 0) is the image's column 30, row 20.
    return reinterpret_cast<quint32*>(bits + std::size_t(y - offset_.y()) * std::size_t(image_->bytesPerLine())) +
           (x - offset_.x());
}

void ScreenPixels::copy(const QRect& r, const QImage& from, QPoint at) {
    // Clipping to `from` as well keeps the source row and column from going negative; `from` must
    // also have 32-bit pixels.
    const QRect w = r & inside_ & QRect(at, from.size());
    for (int y = w.top(); y <= w.bottom(); ++y)
        std::memcpy(row(y, w.left()), from.constScanLine(y - at.y()) + 4 * std::size_t(w.left() - at.x()),
                    4 * std::size_t(w.width()));
}

void ScreenPixels::fill(const QRect& r, quint32 word) {
    const QRect w = r & inside_;
    for (int y = w.top(); y <= w.bottom(); ++y)
        std::fill_n(row(y, w.left()), std::size_t(w.width()), word);
}

} // namespace tl
