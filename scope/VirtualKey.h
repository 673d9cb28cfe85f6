#pragma once
// Released keys as the shortcut table knows them: virtual-key codes of the main keyboard.

#include <cstdint>

namespace tl {

namespace vk {
constexpr int None = 0;
constexpr int Back = 0x08;
constexpr int Return = 0x0D;
constexpr int Digit0 = 0x30;  ///< Digit0 + d for the digit d of the main keyboard
constexpr int LetterA = 0x41; ///< LetterA + i for the i-th letter
constexpr int F1 = 0x70;      ///< F1 + n - 1 for Fn, n = 1 … 12
constexpr int OemPlus = 0xBB; ///< the "=" / "+" key beside the digit row (the "+" key on a German layout)
constexpr int OemMinus = 0xBD;
constexpr int letter(char c) {
    return LetterA + (c - 'A');
}
constexpr int function(int n) {
    return F1 + n - 1;
}
} // namespace vk

/// One key as the window system reported it.
struct KeyStroke {
    int qtKey = 0;                ///< Qt::Key after the keyboard layout
    bool keypad = false;          ///< Qt::KeypadModifier: the key is on the numeric keypad
    std::uint32_t x11Keycode = 0; ///< X11/evdev keycode where the platform gives one, else 0
};

/// The virtual-key code of a key, or vk::None for keys no shortcut uses. The digit row gives its digit
/// whatever the layout and Shift make of it (known from the keycode); the keypad's digits, plus and minus
/// give none.
int virtualKeyFor(const KeyStroke& key);

} // namespace tl
