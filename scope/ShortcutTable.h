#pragma once
// The main window's keys: which released key runs which command, and the switch that enables it.

#include <array>
#include <optional>

namespace tl {

/// Commands reachable by a key, one per key of the table.
enum class ShortcutCommand {
    Channel1,
    Channel2,
    Channel3,
    Channel4,
    Channel5,
    Channel6,
    Channel7,
    Channel8,
    Channel9,
    Channel10,
    ZoomIn,
    ZoomOut,
    UndoZoom,
    Help,
    AllChannels,
    DigitDisplays,
    Grid,
    ClearChart,
    QuickSave,
    QuickCapture,
    FullScreen,
    Pause,
    DataInfo,
    AutoDots,
    FixedDotsMove,
    FixedDotsRefresh,
    VerticalBand,
    HorizontalBand,
    Cross,
    SaveAs,
    LoadData,
    OnTop,
};

/// A shortcut switch of the "查看快捷键" menu: object name and caption (the blanks pad the key names), the
/// caption a source phrase of the context kShortcutCaptionContext.
struct ShortcutSwitch {
    const char* name;
    const char* caption;
};

inline constexpr const char* kShortcutCaptionContext = "tl::ShortcutTable";

/// The 22 switches in menu order; a checked switch enables its key.
extern const std::array<ShortcutSwitch, 22> kShortcutSwitches;

struct ShortcutKey {
    int virtualKey;
    bool alt;        ///< the key acts only with Alt held; keys without Alt act whatever is held
    int switchIndex; ///< into kShortcutSwitches; -1 for the digit keys, which have no switch
    ShortcutCommand command;
};

extern const std::array<ShortcutKey, 32> kShortcutKeys;

/// The entry for a released key with Alt held or not, if any.
std::optional<ShortcutKey> findShortcut(int virtualKey, bool altHeld);

} // namespace tl
