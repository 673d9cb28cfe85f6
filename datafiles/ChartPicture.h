#pragma once
// Pictures of the chart and of the screen area of a window.

#include <QPixmap>
#include <QString>

class QCustomPlot;
class QWidget;

namespace tl {

class ScopeChart;

enum class PictureFormat { Bmp, Jpg, Png };

/// Writes the chart as drawn now, at its pixel size, through the chart's own export (BMP; JPG at
/// quality 100; PNG at compression 9), replacing `path` only when complete. Empty on success, else
/// the reason. The digit displays are child widgets and never part of the picture.
QString saveChartPicture(ScopeChart& chart, const QString& path, PictureFormat format);
/// The same export of any plot as drawn now (pinned trigger windows).
QString savePlotPicture(QCustomPlot& plot, const QString& path, PictureFormat format);

/// What the screen shows in the rectangle (screen pixels, right and bottom exclusive). Where the
/// platform cannot read the screen (Wayland) or the read fails, `fallback` draws itself instead.
QPixmap grabScreenArea(int left, int top, int right, int bottom, QWidget* fallback);

} // namespace tl
