/*
 * Filters the chart's events and routes its mouse presses, moves and releases to three handlers,
 * whose result decides whether the chart receives the event.
 */
#include "ChartMouseHook.h"

#include <QMouseEvent>
#include <QWidget>

namespace tl {

// Each handler must be callable, as invoking an empty std::function throws.
ChartMouseHook::ChartMouseHook(QWidget* chart, Handler down, Handler move, Handler up, QObject* parent)
    : QObject(parent), chart_(chart), down_(std::move(down)), move_(std::move(move)), up_(std::move(up)) {
    chart->installEventFilter(this);
}

bool ChartMouseHook::eventFilter(QObject* watched, QEvent* e) {
    if (watched != chart_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this type in place of a second press, so without it a release would follow with no
    // press seen.
    case QEvent::MouseButtonDblClick: // the second press of a double click
        return down_(static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return move_(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return up_(static_cast<QMouseEvent*>(e));
    default:
        return false;
    }
}

} // namespace tl
