#pragma once
// The window's pixels under a widget that is painting, for paints that copy kept pictures in without a painter.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <initializer_list>

class QPaintDevice;

namespace tl {

/// A widget's redirected() paint device during its paintEvent, when that is a 32-bit image at scale 1 (the
/// window's backing store) that no shared painter draws on; empty otherwise (a picture of the widget, a
/// printer, a scaled screen), and the widget paints with a painter. Rectangles are in the widget's pixels.
class ScreenPixels {
public:
    ScreenPixels(QPaintDevice* device, QPoint offset, bool sharedPainter,
                 std::initializer_list<QImage::Format> formats);

    explicit operator bool() const { return image_ != nullptr; }
    QImage::Format format() const { return image_->format(); }

    /// Copies the part of `from` that lies in r, from's pixel (0, 0) sitting at widget pixel `at`, word for word.
    void copy(const QRect& r, const QImage& from, QPoint at);
    /// Sets r to one 32-bit word.
    void fill(const QRect& r, quint32 word);

private:
    quint32* row(int y, int x) const; ///< the window's word under widget pixel (x, y)

    QImage* image_ = nullptr;
    QPoint offset_; ///< where the image's pixel (0, 0) lies in the widget
    QRect inside_;  ///< the image, in the widget's pixels
};

} // namespace tl
