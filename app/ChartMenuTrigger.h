#pragma once
// Opens the chart menu on a right click that did not move; a right drag scrolls the chart instead.

#include <QObject>

class QMenu;
class QWidget;

namespace tl {

/// Watches the chart's mouse events as an event filter; the chart keeps its own handling.
class ChartMenuTrigger : public QObject {
    Q_OBJECT
public:
    ChartMenuTrigger(QWidget* chart, QMenu* menu, QObject* parent = nullptr);

    bool rightButtonDown() const { return Right_Button_Down; }
    bool rightButtonDragged() const { return Right_Button_Dragged; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* chart_;
    QMenu* menu_;
    bool Right_Button_Down = false;
    bool Right_Button_Dragged = false;
};

} // namespace tl
