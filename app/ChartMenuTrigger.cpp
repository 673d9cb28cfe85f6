#include "ChartMenuTrigger.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace tl {

ChartMenuTrigger::ChartMenuTrigger(QWidget* chart, QMenu* menu, QObject* parent)
    : QObject(parent), chart_(chart), menu_(menu) {
    chart->installEventFilter(this);
}

bool ChartMenuTrigger::eventFilter(QObject* watched, QEvent* e) {
    if (watched != chart_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            Right_Button_Down = true;
        break;
    case QEvent::MouseMove:
        if (Right_Button_Down)
            Right_Button_Dragged = true;
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton && !Right_Button_Dragged)
            menu_->popup(me->globalPosition().toPoint());
        Right_Button_Down = false;
        Right_Button_Dragged = false;
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace tl
