/*
 * Creates the console window and its menu item at start and passes the form's text lines to the
 * pane with a wall-clock time. The window is created hidden and shown on demand, while lines flow
 * into the pane regardless.
 */
#include "ConsoleControl.h"

#include "ConsolePane.h"
#include "DialogPlacement.h"
#include "MainMenus.h"
#include "Retranslation.h"
#include "TForm1.h"

#include <QAction>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include <chrono>

namespace tl {

// Qt::Window makes this a top-level window although the form is its parent, so the form still
// deletes it.
ConsoleControl::ConsoleControl(TForm1& form)
    : QObject(&form), window_(new QWidget(&form, Qt::Window)), pane_(new ConsolePane(window_)) {
    window_->setObjectName(QStringLiteral("Console_Window"));
    bindWindowTitle(window_, TL_PHRASE("tl::ConsoleControl", "控制台"));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane_);
    window_->resize(640, 360);
    // The context includes child widgets, so Escape works while the pane or something inside it
    // has the focus. Closing just hides the window, and the pane keeps its lines.
    auto* closeKey =
        new QShortcut(QKeySequence(Qt::Key_Escape), window_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, window_, &QWidget::close);

    MainMenus* menus = form.mainMenus();
    item_ = new QAction(menus->Menu_PopupMenu);
    item_->setObjectName(QStringLiteral("Console_Item"));
    bindText(item_, TL_PHRASE("tl::ConsoleControl", "控制台"));
    menus->Menu_PopupMenu->insertAction(menus->Shortcut_Menu->menuAction(), item_);
    // The key works in the main window whatever has the focus there; the menu item shows it.
    item_->setShortcut(QKeySequence(kConsoleKey));
    item_->setShortcutContext(Qt::WindowShortcut);
    form.addAction(item_);
    connect(item_, &QAction::triggered, this, &ConsoleControl::showConsole);
    connect(&form, &TForm1::textLineReceived, this, &ConsoleControl::takeLine);
}

void ConsoleControl::showConsole() {
    if (!window_->testAttribute(Qt::WA_Moved))
        centreOnParent(*window_); // first opening over the main window; later where the user left it
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// Subtracts the line's age from the current wall-clock time. An arrival at 5,000,000 µs seen when
// the steady clock reads 5,250,000 µs gives now minus 250 ms. The arrival must come from the same
// steady clock, whose zero point has no relation to the calendar.
qint64 ConsoleControl::wallClockMs(qint64 arrivalUs) {
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    if (arrivalUs == 0)
        return nowMs;
    const qint64 steadyUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return nowMs - (steadyUs - arrivalUs) / 1000;
}

void ConsoleControl::takeLine(const QString& line, qint64 arrivalUs) {
    pane_->appendLine(line, wallClockMs(arrivalUs));
}

} // namespace tl
