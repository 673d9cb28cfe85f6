#pragma once
// The main window's key preview and the "查看快捷键" switches.

#include "ShortcutTable.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <unordered_map>

class QAction;
class QKeyEvent;
class QMenu;
class TForm1;

namespace tl {

/// Watches every key released in the main window, before the control with the focus gets it (the
/// control still does), and hands it to TForm1::FormKeyUp. A chord is judged by the modifiers held
/// when its key went down, so letting go of Alt before O still gives Alt+O. Fills the switch
/// sub-menu; a checked switch enables its key, SK_Disable_All switches every key off. Nothing here
/// is persisted.
class ShortcutKeys : public QObject {
    Q_OBJECT
public:
    ShortcutKeys(TForm1* form, QMenu* switchMenu);
    ~ShortcutKeys() override;

    /// Runs the command of a released key if its switch allows; true when a command ran. The
    /// modifiers are those seen when the key was pressed in the main window, else the release's.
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
    /// One physical key: its scan code where the platform gives one (Shift changes the Qt key).
    static std::uint64_t keyIdentity(const QKeyEvent& e);

    TForm1* form_;
    std::unordered_map<std::uint64_t, Qt::KeyboardModifiers> modifiersAtPress_; ///< keys now down
};

} // namespace tl
