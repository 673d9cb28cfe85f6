#pragma once
// Reads a chart's gap marks back from its pixels.

#include "GapMarks.h"
#include "ScopeChart.h"

#include <QImage>

#include <cmath>

namespace tl::test {

/// Pixels of the gap marks' colour in the plot-area column where a mark before point `index` belongs,
/// in `picture` (the chart's own pixels, as grab() gives them).
inline int gapMarkPixels(const ScopeChart& chart, const QImage& picture, std::size_t index) {
    const QRect area = chart.axisRect()->rect().adjusted(1, 1, -1, -1);
    const int x = int(std::lround(chart.xAxis->coordToPixel(double(index) - 0.5)));
    if (x < area.left() || x > area.right())
        return 0;
    const QRgb mark = GapMarks::color().rgb();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        n += picture.pixel(x, y) == mark;
    return n;
}

} // namespace tl::test
