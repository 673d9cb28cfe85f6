/*
 * Tells a right click from a right drag with two flags: a right press sets the first, a move while
 * it is set sets the second, and a right release opens the menu if the second is still clear.
 */
#include "ChartMenuTrigger.h"

#include <QMenu>
#include <QMouseEvent>

namespace tl {

ChartMenuTrigger::ChartMenuTrigger(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {}

void ChartMenuTrigger::mouseDown(const QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        Right_Button_Down = true;
}

void ChartMenuTrigger::mouseMove() {
    if (Right_Button_Down)
        Right_Button_Dragged = true;
}

void ChartMenuTrigger::mouseUp(const QMouseEvent* e) {
    if (e->button() == Qt::RightButton && !Right_Button_Dragged)
        menu_->popup(e->globalPosition().toPoint());
    Right_Button_Down = false;
    Right_Button_Dragged = false;
}

} // namespace tl
