#pragma once
// The console window of the main window: "控制台" in the main menu and its key, fed with the stream's text lines.

#include <QObject>
#include <QString>

class QAction;
class QWidget;
class TForm1;

namespace tl {

class ConsolePane;

/// A small top-level window holding a ConsolePane. It takes every line of TForm1::textLineReceived, shown or
/// not, so opening it later shows what came before (up to the pane's scroll-back).
class ConsoleControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kConsoleKey = Qt::Key_F7; ///< F6 is the trigger panel's

    explicit ConsoleControl(TForm1& form);

    ConsolePane* pane() const { return pane_; }
    QWidget* window() const { return window_; }
    QAction* action() const { return item_; }
    void showConsole();

    /// Wall-clock milliseconds of a steady-clock arrival time in microseconds (0, unknown: now).
    static qint64 wallClockMs(qint64 arrivalUs);

private:
    void takeLine(const QString& line, qint64 arrivalUs);

    QWidget* window_;
    ConsolePane* pane_;
    QAction* item_;
};

} // namespace tl
