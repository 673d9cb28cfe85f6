#pragma once
// What a chart shows inside its axis rect, as far as a PlotEraser's log can follow it.

#include <functional>

class QCustomPlot;
class QCPAxisRect;

namespace tl {

class PlotEraser;

/// Inside an axis rect the log follows the traces (they log their own pixels), the axes' grid lines and
/// the gap marks' columns (logged here); axes drawing outwards and layout elements outside the rect draw
/// nothing there.
class PlotAreaContents {
public:
    /// True when nothing else is shown in `rect`'s area: no other plottable or item, no sub-grid,
    /// no ticks drawn inwards, no axis rect background.
    static bool followed(const QCustomPlot& plot, const QCPAxisRect& rect);
    /// Runs `paint` with plot's traces logging into eraser, logs the grid lines of rect's axes where the
    /// paint drew them and ends the eraser's paint; `followed` false: the log is incomplete anyway.
    static void paintLogged(QCustomPlot& plot, const QCPAxisRect& rect, PlotEraser& eraser, bool followed,
                            const std::function<void()>& paint);
};

} // namespace tl
