// Qt keys as the layouts deliver them, mapped to virtual-key codes of the main keyboard.
#include "VirtualKey.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

namespace {

using tl::KeyStroke;
namespace vk = tl::vk;

struct KeyCase {
    const char* what;
    // Filled in the order Qt key, keypad flag, native keycode; a keycode of 0 stands for a stroke
    // that came without one.
    KeyStroke key;
    // The main-keyboard code, or vk::None where the stroke must not act as a shortcut key.
    int expected;
};

// evdev keycodes as X11 reports them: digit row 10 ("1") … 19 ("0"), 20 the "-" key, 21 the "=" key
// on a US layout; on a German layout 35 is the "+" key and 61 the "-" key.
const KeyCase kCases[] = {
    {"US =", {Qt::Key_Equal, false, 21}, vk::OemPlus},
    {"US Shift+= gives +", {Qt::Key_Plus, false, 21}, vk::OemPlus},
    {"US -", {Qt::Key_Minus, false, 20}, vk::OemMinus},
    {"US Shift+- gives _", {Qt::Key_Underscore, false, 20}, vk::OemMinus},
    {"German + key", {Qt::Key_Plus, false, 35}, vk::OemPlus},
    {"German - key", {Qt::Key_Minus, false, 61}, vk::OemMinus},
    {"German Shift+0 gives = but is the digit 0", {Qt::Key_Equal, false, 19}, vk::Digit0},
    {"German Shift+7 gives / but is the digit 7", {Qt::Key_Slash, false, 16}, vk::Digit0 + 7},
    {"US Shift+1 gives ! but is the digit 1", {Qt::Key_Exclam, false, 10}, vk::Digit0 + 1},
    {"= without a keycode", {Qt::Key_Equal, false, 0}, vk::OemPlus},
    {"- without a keycode", {Qt::Key_Minus, false, 0}, vk::OemMinus},
    {"1 without a keycode", {Qt::Key_1, false, 0}, vk::Digit0 + 1},
    {"0 without a keycode", {Qt::Key_0, false, 0}, vk::Digit0},
    {"9", {Qt::Key_9, false, 18}, vk::Digit0 + 9},
    {"keypad 1", {Qt::Key_1, true, 87}, vk::None},
    {"keypad 0", {Qt::Key_0, true, 90}, vk::None},
    {"keypad +", {Qt::Key_Plus, true, 86}, vk::None},
    {"keypad -", {Qt::Key_Minus, true, 82}, vk::None},
    {"keypad Enter", {Qt::Key_Enter, true, 104}, vk::Return},
    {"Enter", {Qt::Key_Return, false, 36}, vk::Return},
    {"Backspace", {Qt::Key_Backspace, false, 22}, vk::Back},
    {"F1", {Qt::Key_F1, false, 67}, vk::F1},
    {"F2", {Qt::Key_F2, false, 68}, 0x71},
    {"F5", {Qt::Key_F5, false, 71}, 0x74},
    {"F11", {Qt::Key_F11, false, 95}, 0x7A},
    {"F12", {Qt::Key_F12, false, 96}, 0x7B},
    {"F13 is no shortcut key", {Qt::Key_F13, false, 191}, vk::None},
    {"P", {Qt::Key_P, false, 33}, 0x50},
    {"T", {Qt::Key_T, false, 28}, 0x54},
    {"Z on a German layout (the key US calls Y)", {Qt::Key_Z, false, 29}, 0x5A},
    {"Alt alone", {Qt::Key_Alt, false, 64}, vk::None},
    {"* (US Shift+8 without a keycode) is not guessed", {Qt::Key_Asterisk, false, 0}, vk::None},
};

// The keycode decides for the digit row: Key_Equal with keycode 19 is the digit 0, while the same
// Qt key without a keycode is OemPlus. Keypad digits and signs map to nothing, but the keypad's
// Enter counts as Return.
TEST(VirtualKey, MapsEachCase) {
    for (const KeyCase& c : kCases)
        EXPECT_EQ(tl::virtualKeyFor(c.key), c.expected) << c.what;
}

TEST(VirtualKey, FunctionKeysAreConsecutive) {
    // The keycode is 0, so the result must come from the Qt key alone. For n = 5 the key is Key_F5
    // and the expected code 0x6F + 5 = 0x74; the twelve keys fill 0x70 to 0x7B without a gap.
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(tl::virtualKeyFor({Qt::Key_F1 + n - 1, false, 0}), 0x6F + n) << "F" << n;
}

} // namespace
