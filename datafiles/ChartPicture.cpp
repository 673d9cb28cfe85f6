/*
 * Exports plots through a temporary path supplied by replaceFileSafely(), and captures a screen
 * rectangle, with a widget's own drawing as the substitute.
 */
#include "ChartPicture.h"

#include "SafeFileWrite.h"
#include "ScopeChart.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tl {

QString saveChartPicture(ScopeChart& chart, const QString& path, PictureFormat format) {
    chart.applyAutomaticRanges();
    return savePlotPicture(chart, path, format);
}

QString savePlotPicture(QCustomPlot& plot, const QString& path, PictureFormat format) {
    return replaceFileSafely(path, [&](const QString& temp) {
        switch (format) {
        case PictureFormat::Bmp:
            return plot.saveBmp(temp);
        case PictureFormat::Jpg:
            return plot.saveJpg(temp, 0, 0, 1.0, 100);
        case PictureFormat::Png:
            return plot.savePng(temp, 0, 0, 1.0, 0); // quality 0 is zlib level 9
        }
        return false;
    });
}

QPixmap grabScreenArea(int left, int top, int right, int bottom, QWidget* fallback) {
    const int w = right - left, h = bottom - top;
    QPixmap shot;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QScreen* screen = fallback ? fallback->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QPoint origin = screen->geometry().topLeft();
            // grabWindow() counts from the screen's corner: on a screen starting at x = 1920, left
            // 2000 becomes 80.
            shot = screen->grabWindow(0, left - origin.x(), top - origin.y(), w, h);
        }
    }
    // A shot of another size counts as a failed read. The fallback is drawn whole, so its size
    // need not be w by h; without one the shot is returned as it is, possibly null.
    if ((shot.isNull() || shot.size() != QSize(w, h)) && fallback)
        shot = fallback->grab();
    return shot;
}

} // namespace tl
