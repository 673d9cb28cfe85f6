#pragma once
// The main chart's colours and the look of its axes.

#include <QColor>

class QCPAxis;

namespace tl {

class ChartStyle {
public:
    static constexpr int kChannels = 10;

    static QColor traceColor(int k);   ///< pen of trace k (0 … 9)
    static QColor displayColor(int k); ///< segment colour of digit display k
    static QColor silver();            ///< axis lines, ticks and the zoom rectangle
    /// Silver axis line and ticks outside the plot area, white labels, dotted green grid without sub-grid.
    static void styleAxis(QCPAxis* axis);
};

} // namespace tl
