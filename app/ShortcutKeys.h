#pragma once
// The main window's key preview and the "查看快捷键" switches.

#include "ShortcutTable.h"

#include <QObject>

#include <array>

class QAction;
class QKeyEvent;
class QMenu;
class TForm1;

namespace tl {

/// Watches every key released in the main window, before the control with the focus gets it (the
/// control still does), and hands it to TForm1::FormKeyUp. Fills the switch sub-menu; a checked switch
/// enables its key, SK_Disable_All switches every key off. Nothing here is persisted.
class ShortcutKeys : public QObject {
    Q_OBJECT
public:
    ShortcutKeys(TForm1* form, QMenu* switchMenu);
    ~ShortcutKeys() override;

    /// Runs the command of a released key if its switch allows; true when a command ran.
    bool keyUp(const QKeyEvent& e);

    QAction* SK_Disable_All = nullptr;
    QAction* N22 = nullptr;                                    ///< "退出 Alt+F4": shown checked, never enabled
    std::array<QAction*, kShortcutSwitches.size()> switches{}; ///< SK_Full_Screen … SK_On_top
    /// The switch of that object name, or nullptr.
    QAction* switchItem(const QString& name) const;

    void SK_Disable_AllClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TForm1* form_;
};

} // namespace tl
