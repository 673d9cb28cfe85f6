#include "VirtualKey.h"

#include <QtCore/qnamespace.h>

namespace tl {

namespace {

// evdev keycodes of the digit row "1" … "9", "0" as X11 and Wayland report them.
constexpr std::uint32_t kDigitRowFirst = 10;
constexpr std::uint32_t kDigitRowLast = 19;

} // namespace

int virtualKeyFor(const KeyStroke& key) {
    const int k = key.qtKey;
    if (key.keypad)
        return k == Qt::Key_Enter || k == Qt::Key_Return ? vk::Return : vk::None;
    if (key.x11Keycode >= kDigitRowFirst && key.x11Keycode <= kDigitRowLast)
        return vk::Digit0 + int((key.x11Keycode - kDigitRowFirst + 1) % 10);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return vk::Digit0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return vk::LetterA + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vk::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vk::Back;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    // The key right of the digit row carries "=" and "+" on a US layout; a German layout has "+" there
    // ("=" is Shift+0, which the keycode already made a digit).
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return vk::OemPlus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return vk::OemMinus;
    default:
        return vk::None;
    }
}

} // namespace tl
