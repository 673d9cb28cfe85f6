#pragma once
// Paints an XY raster: brightness as the X channel's colour over black, axes' ranges at the corners.

#include "XyRaster.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tl {

class XyCanvas : public QWidget {
    Q_OBJECT
public:
    explicit XyCanvas(QWidget* parent = nullptr);

    XyRaster& raster() { return raster_; }
    void setColour(const QColor& colour) { colour_ = colour; }
    /// Turns the raster into the picture and schedules a repaint.
    void present();
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    XyRaster raster_;
    QImage image_;
    QColor colour_ = Qt::green;
};

} // namespace tl
