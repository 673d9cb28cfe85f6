/*
 * Shows the XY raster as a picture. present() turns the raster's brightness values into image_ and
 * asks for a repaint; paintEvent() copies that image and draws the centre lines and the ranges
 * over it. A change in the raster is therefore not seen until present() is called.
 */
#include "XyCanvas.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// Maps brightness 1 to 1 and 1/256 to 0 on a log scale: 1/16 gives 0.5, and anything below 1/256
// is cut to black.
const float kPerLog = 1.0f / std::log(256.0f);
}

XyCanvas::XyCanvas(QWidget* parent) : QWidget(parent), raster_(400, 400) {
    setMinimumSize(200, 200);
    // Qt does not clear the background, so paintEvent() must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void XyCanvas::resizeEvent(QResizeEvent* e) {
    // The raster takes one cell per pixel of the widget; image_ keeps its old size until the next
    // present().
    raster_.resize(e->size().width(), e->size().height());
    QWidget::resizeEvent(e);
}

void XyCanvas::present() {
    const int w = raster_.width(), h = raster_.height();
    if (image_.size() != QSize(w, h))
        image_ = QImage(w, h, QImage::Format_RGB32);
    const auto px = raster_.pixels();
    const int r = colour_.red(), g = colour_.green(), b = colour_.blue();
    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        // Cells lie row by row, w to a row, which requires raster and image to have the same size.
        const float* src = px.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
        for (int c = 0; c < w; ++c) {
            // Brightness falls by a constant factor per newer point; its log shows the age, so the figure
            // fades evenly from the newest point to the one `persistence` points back.
            const float v = src[c] > 0 ? std::max(0.0f, 1.0f + std::log(src[c]) * kPerLog) : 0.0f;
            line[c] = qRgb(static_cast<int>(static_cast<float>(r) * v), static_cast<int>(static_cast<float>(g) * v),
                           static_cast<int>(static_cast<float>(b) * v));
        }
    }
    update();
}

void XyCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!image_.isNull())
        p.drawImage(0, 0, image_);
    const XyRange& range = raster_.range();
    p.setPen(QColor(192, 192, 192));
    p.drawLine(width() / 2, 0, width() / 2, height());
    p.drawLine(0, height() / 2, width(), height() / 2);
    const QString corner = QStringLiteral("x %1 … %2   y %3 … %4")
                               .arg(double(range.xMin), 0, 'g', 4)
                               .arg(double(range.xMax), 0, 'g', 4)
                               .arg(double(range.yMin), 0, 'g', 4)
                               .arg(double(range.yMax), 0, 'g', 4);
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignBottom, corner);
}

} // namespace tl
