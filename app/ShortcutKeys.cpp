#include "ShortcutKeys.h"

#include "Retranslation.h"

#include "ShortcutHandlers.h"
#include "TForm1.h"
#include "VirtualKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

namespace tl {

namespace {

QAction* addItem(QMenu* menu, const char* name, Phrase caption) {
    QAction* a = menu->addAction(QString());
    bindText(a, caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    return a;
}

/// X11 and Wayland report evdev keycodes; other platforms' scan codes mean something else.
bool keycodesAreEvdev() {
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
}

} // namespace

ShortcutKeys::ShortcutKeys(TForm1* form, QMenu* switchMenu) : QObject(form), form_(form) {
    SK_Disable_All = addItem(switchMenu, "SK_Disable_All", TL_PHRASE("tl::ShortcutKeys", "            屏蔽所有快捷键"));
    connect(SK_Disable_All, &QAction::triggered, this, &ShortcutKeys::SK_Disable_AllClick);
    switchMenu->addSeparator()->setObjectName(QStringLiteral("N38"));
    for (std::size_t i = 0; i < kShortcutSwitches.size(); ++i) {
        // A checkable item toggles its own check mark when clicked; that is all a switch does.
        switches[i] = addItem(switchMenu, kShortcutSwitches[i].name,
                              Phrase{kShortcutCaptionContext, kShortcutSwitches[i].caption});
        switches[i]->setChecked(true);
    }
    N22 = addItem(switchMenu, "N22", TL_PHRASE("tl::ShortcutKeys", "退出                        Alt+F4"));
    N22->setChecked(true);
    N22->setEnabled(false);
    switchMenu->setEnabled(true);
    QCoreApplication::instance()->installEventFilter(this);
}

ShortcutKeys::~ShortcutKeys() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QAction* ShortcutKeys::switchItem(const QString& name) const {
    for (QAction* a : switches)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void ShortcutKeys::SK_Disable_AllClick() {
    // Triggered from the menu the check has already flipped; called directly it flips here.
    if (sender() != SK_Disable_All)
        SK_Disable_All->setChecked(!SK_Disable_All->isChecked());
    const bool off = SK_Disable_All->isChecked();
    for (QAction* a : switches)
        a->setEnabled(!off);
}

bool ShortcutKeys::eventFilter(QObject* watched, QEvent* e) {
    // The window system hands a key to the main window's native window first, which passes it on to the
    // widget with the focus: seen here, the key reaches the window before any of its controls.
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || watched != form_->windowHandle())
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->isAutoRepeat()) // a held key goes down and is released once
        return false;
    if (e->type() == QEvent::KeyPress)
        modifiersAtPress_[keyIdentity(*key)] = key->modifiers();
    else
        form_->FormKeyUp(key);
    return false;
}

std::uint64_t ShortcutKeys::keyIdentity(const QKeyEvent& e) {
    if (e.nativeScanCode() != 0)
        return (std::uint64_t{1} << 32) | e.nativeScanCode();
    return static_cast<std::uint32_t>(e.key());
}

bool ShortcutKeys::keyUp(const QKeyEvent& e) {
    Qt::KeyboardModifiers modifiers = e.modifiers();
    if (const auto pressed = modifiersAtPress_.find(keyIdentity(e)); pressed != modifiersAtPress_.end()) {
        modifiers = pressed->second;
        modifiersAtPress_.erase(pressed);
    }
    if (SK_Disable_All->isChecked())
        return false;
    KeyStroke stroke;
    stroke.qtKey = e.key();
    stroke.keypad = modifiers.testFlag(Qt::KeypadModifier);
    stroke.x11Keycode = keycodesAreEvdev() ? e.nativeScanCode() : 0;
    const std::optional<ShortcutKey> entry = findShortcut(virtualKeyFor(stroke), modifiers.testFlag(Qt::AltModifier));
    if (!entry)
        return false;
    if (entry->switchIndex >= 0 && !switches[std::size_t(entry->switchIndex)]->isChecked())
        return false;
    const ShortcutHandler handler = shortcutHandler(entry->command);
    if (!handler)
        return false;
    handler(*form_);
    return true;
}

} // namespace tl
