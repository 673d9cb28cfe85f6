#pragma once
// Opens the chart menu on a right click that did not move; a right drag scrolls the chart instead.

#include <QObject>

class QMenu;
class QMouseEvent;

namespace tl {

/// Fed by the chart's mouse handlers; keeps the right button's down and dragged flags.
class ChartMenuTrigger : public QObject {
    Q_OBJECT
public:
    explicit ChartMenuTrigger(QMenu* menu, QObject* parent = nullptr);

    void mouseDown(const QMouseEvent* e);
    void mouseMove();
    /// Pops the menu up at the cursor for a right release without movement, then clears both flags.
    void mouseUp(const QMouseEvent* e);

    bool rightButtonDown() const { return Right_Button_Down; }
    bool rightButtonDragged() const { return Right_Button_Dragged; }

private:
    QMenu* menu_;
    bool Right_Button_Down = false;
    bool Right_Button_Dragged = false;
};

} // namespace tl
