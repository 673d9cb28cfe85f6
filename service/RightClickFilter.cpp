/*
 * Swallows right-button presses, releases and double clicks on one widget tree while a
 * caller-supplied condition holds.
 */
#include "RightClickFilter.h"

#include <QMouseEvent>

namespace tl {

RightClickFilter::RightClickFilter(QWidget* pane, std::function<bool()> active, QObject* parent)
    : QObject(parent), pane_(pane), active_(std::move(active)) {}

bool RightClickFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    // The condition is asked last, only for right-button events while the pane still exists; pane_
    // becomes null when the widget is deleted.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton || !pane_ || !active_ || !active_())
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    return target && (target == pane_ || pane_->isAncestorOf(target));
}

} // namespace tl
