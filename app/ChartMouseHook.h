#pragma once
// Hands the chart's mouse presses, moves and releases to the main window before the chart sees them.

#include <QObject>

#include <functional>

class QMouseEvent;
class QWidget;

namespace tl {

/// An event filter on the chart. A handler that returns true keeps the event from the chart (a tool
/// took it); otherwise the chart's own zoom, scroll and wheel handling runs as well.
class ChartMouseHook : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QMouseEvent*)>;

    ChartMouseHook(QWidget* chart, Handler down, Handler move, Handler up, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* chart_;
    Handler down_, move_, up_;
};

} // namespace tl
