#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tl {

/// Application-wide filter: while `active()` is true, right-button presses, releases and double clicks aimed at
/// `pane` or any widget inside it are swallowed, so the pane's context menu does not open. Every other event
/// passes unchanged. Install it on the application object.
class RightClickFilter : public QObject {
    Q_OBJECT

public:
    RightClickFilter(QWidget* pane, std::function<bool()> active, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> pane_;
    std::function<bool()> active_;
};

} // namespace tl
