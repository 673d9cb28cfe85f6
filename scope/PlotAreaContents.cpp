/*
 * Decides whether an erase log can account for what a plot draws in its axis rect, and runs a
 * paint while filling that log. ScopeChart::paintEvent() asks followed() first and hands the
 * answer to paintLogged(), which closes the log after the paint.
 */
#include "PlotAreaContents.h"

#include "GapMarks.h"
#include "PlotEraser.h"
#include "TracePlottable.h"

#include <qcustomplot.h>

namespace tl {

namespace {

bool followedItem(QCPLayerable* item, const QCPAxisRect& rect) {
    // The order of tests matters: the plot's layout encloses rect, and rect intersects itself, so
    // both must be answered before the general layout element test.
    if (qobject_cast<TracePlottable*>(item) || qobject_cast<QCPLayout*>(item) || qobject_cast<GapMarks*>(item))
        return true;
    if (auto* grid = qobject_cast<QCPGrid*>(item))
        return !grid->subGridVisible();
    if (auto* axis = qobject_cast<QCPAxis*>(item))
        return axis->offset() >= 0 && axis->tickLengthIn() <= 0 && axis->subTickLengthIn() <= 0;
    if (item == &rect)
        return rect.backgroundBrush().style() == Qt::NoBrush && rect.background().isNull();
    if (auto* selection = qobject_cast<QCPSelectionRect*>(item))
        return !selection->isActive();
    if (auto* element = qobject_cast<QCPLayoutElement*>(item))
        return !element->outerRect().intersects(rect.rect());
    // An unknown item makes the next paint fill the area, which is slower but leaves no stale
    // pixels.
    return false;
}

} // namespace

bool PlotAreaContents::followed(const QCustomPlot& plot, const QCPAxisRect& rect) {
    for (int i = 0; i < plot.layerCount(); ++i) {
        const QCPLayer* layer = plot.layer(i);
        if (!layer->visible())
            continue;
        for (QCPLayerable* item : layer->children())
            if (item->realVisibility() && !followedItem(item, rect))
                return false;
    }
    return true;
}

void PlotAreaContents::paintLogged(QCustomPlot& plot, const QCPAxisRect& rect, PlotEraser& eraser, bool followed,
                                   const std::function<void()>& paint) {
    const auto setLogs = [&](PixelLog* log) {
        for (int i = 0; i < plot.plottableCount(); ++i)
            if (auto* trace = qobject_cast<TracePlottable*>(plot.plottable(i)))
                trace->setPixelLog(log);
    };
    setLogs(&eraser.log());
    paint();
    // Detached again so that a later paint outside this call does not write into the log.
    setLogs(nullptr);
    // With the flag cleared, end() keeps no valid log and the next paint fills.
    if (!followed)
        eraser.log().complete = false;
    for (int i = 0; i < plot.layerCount(); ++i)
        for (QCPLayerable* item : plot.layer(i)->children())
            if (auto* marks = qobject_cast<GapMarks*>(item); marks && marks->realVisibility())
                for (const double x : marks->drawnColumns())
                    eraser.logColumn(x);
    for (QCPAxis* axis : rect.axes()) {
        if (!axis->grid()->realVisibility())
            continue;
        const bool vertical = axis->orientation() == Qt::Horizontal; // a bottom axis's grid lines are columns
        for (const double tick : axis->tickVector()) {
            const double p = axis->coordToPixel(tick);
            if (vertical)
                eraser.logColumn(p);
            else
                eraser.logRow(p);
        }
    }
    // Must follow all logging, as end() takes the boxes out of the log.
    eraser.end();
}

} // namespace tl
