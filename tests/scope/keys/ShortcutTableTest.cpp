// Which released key finds which command: Alt rules, switches, the digit keys.
#include "ShortcutTable.h"
#include "VirtualKey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tl::ShortcutCommand;
namespace vk = tl::vk;

// One lookup: a virtual key and the Alt state go in, and the command and the name of its switch
// are expected back.
struct FindCase {
    const char* what;
    int virtualKey;
    bool alt;
    // Empty when the key, with this Alt state, must not find any command.
    std::optional<ShortcutCommand> expected;
    const char* switchName; ///< nullptr: no switch
};

// The rows show two kinds of key. Digits and the zoom-in key are found with or without Alt: 1 and
// Alt+1 both give Channel1. Enter and P count only with Alt and find nothing without it. The digit
// 0 stands for channel 10, since channels are numbered from 1.
const FindCase kCases[] = {
    {"1", vk::Digit0 + 1, false, ShortcutCommand::Channel1, nullptr},
    {"Alt+1 toggles like 1", vk::Digit0 + 1, true, ShortcutCommand::Channel1, nullptr},
    {"0 is channel 10", vk::Digit0, false, ShortcutCommand::Channel10, nullptr},
    {"=", vk::OemPlus, false, ShortcutCommand::ZoomIn, "SK_Zoom_In"},
    {"Alt+= still zooms", vk::OemPlus, true, ShortcutCommand::ZoomIn, "SK_Zoom_In"},
    {"-", vk::OemMinus, false, ShortcutCommand::ZoomOut, "SK_Zoom_Out"},
    {"Backspace", vk::Back, false, ShortcutCommand::UndoZoom, "SK_Undo_Zoom"},
    {"F1", vk::function(1), false, ShortcutCommand::Help, "SK_Help"},
    {"F2", vk::function(2), false, ShortcutCommand::AllChannels, "SK_Ds_OR_En_All_CH"},
    {"F3", vk::function(3), false, ShortcutCommand::DigitDisplays, "SK_Ds_OR_En_All_Dig"},
    {"F4", vk::function(4), false, ShortcutCommand::Grid, "SK_En_OR_Ds_Grid"},
    {"F5", vk::function(5), false, ShortcutCommand::ClearChart, "SK_Clear_Chart"},
    {"F6 is no key", vk::function(6), false, std::nullopt, nullptr},
    {"F11", vk::function(11), false, ShortcutCommand::QuickSave, "SK_Fast_Save"},
    {"F12", vk::function(12), false, ShortcutCommand::QuickCapture, "SK_Fast_Screen_Capture"},
    {"Alt+Enter", vk::Return, true, ShortcutCommand::FullScreen, "SK_Full_Screen"},
    {"Enter without Alt", vk::Return, false, std::nullopt, nullptr},
    {"Alt+P", vk::letter('P'), true, ShortcutCommand::Pause, "SK_En_OR_Ds_All_CH"},
    {"P without Alt", vk::letter('P'), false, std::nullopt, nullptr},
    {"Alt+D", vk::letter('D'), true, ShortcutCommand::DataInfo, "SK_Data_Info"},
    {"Alt+Q", vk::letter('Q'), true, ShortcutCommand::AutoDots, "SK_Auto_Dots_Distance"},
    {"Alt+W", vk::letter('W'), true, ShortcutCommand::FixedDotsMove, "SK_Fixed_Dots_Distance_Move"},
    {"Alt+E", vk::letter('E'), true, ShortcutCommand::FixedDotsRefresh, "SK_Fixed_Dots_Distance_Refresh"},
    {"Alt+Z", vk::letter('Z'), true, ShortcutCommand::VerticalBand, "SK_Check_X_Axis"},
    {"Alt+X", vk::letter('X'), true, ShortcutCommand::HorizontalBand, "SK_Check_Y_Axis"},
    {"Alt+C", vk::letter('C'), true, ShortcutCommand::Cross, "SK_Cross"},
    {"Alt+S", vk::letter('S'), true, ShortcutCommand::SaveAs, "SK_Save_As"},
    {"Alt+O", vk::letter('O'), true, ShortcutCommand::LoadData, "SK_Load_Data"},
    {"Alt+T", vk::letter('T'), true, ShortcutCommand::OnTop, "SK_On_top"},
    {"Alt+A is no key", vk::letter('A'), true, std::nullopt, nullptr},
    {"no key at all", vk::None, true, std::nullopt, nullptr},
};

TEST(ShortcutTable, FindsEachCase) {
    for (const FindCase& c : kCases) {
        const auto found = tl::findShortcut(c.virtualKey, c.alt);
        // Stops the test if one side is empty and the other is not, so both optionals can be
        // dereferenced further down.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        // Nothing was expected and nothing was found, so there is no command to compare.
        if (!found)
            continue;
        EXPECT_EQ(found->command, *c.expected) << c.what;
        // The switch is compared by name and not by index, so reordering the switch table does not
        // break the cases. An index of -1 marks a key without a switch; it must be ruled out
        // before the table is indexed.
        if (c.switchName)
            EXPECT_STREQ(tl::kShortcutSwitches[std::size_t(found->switchIndex)].name, c.switchName) << c.what;
        else
            EXPECT_EQ(found->switchIndex, -1) << c.what;
    }
}

TEST(ShortcutTable, EverySwitchEnablesExactlyOneKey) {
    // A multiset keeps duplicates, so two keys that share a switch are counted as 2; a plain set
    // would hide the second one.
    std::multiset<int> used;
    // Keys with a negative index have no switch and are left out of the count.
    for (const tl::ShortcutKey& k : tl::kShortcutKeys)
        if (k.switchIndex >= 0)
            used.insert(k.switchIndex);
    // Walks over the switches and not the collected indices, so a switch that no key uses shows up
    // with a count of 0.
    for (int i = 0; i < int(tl::kShortcutSwitches.size()); ++i)
        EXPECT_EQ(used.count(i), 1u) << tl::kShortcutSwitches[std::size_t(i)].name;
}

TEST(ShortcutTable, CaptionsEndWithTheirKeyName) {
    // Each ending starts with a space, so the key name must stand as a word of its own: " F1" does
    // not match a caption that ends in "SF1".
    const std::pair<const char*, const char*> ends[] = {
        {"SK_Full_Screen", " Alt+Enter"}, {"SK_Help", " F1"},     {"SK_Zoom_In", " ="}, {"SK_Zoom_Out", " -"},
        {"SK_Undo_Zoom", " BkSp"},        {"SK_On_top", " Alt+T"}};
    for (const auto& [name, end] : ends)
        for (const tl::ShortcutSwitch& s : tl::kShortcutSwitches) {
            // The entry is looked up by its name, which keeps the test independent of the order of
            // the switches.
            if (std::string(s.name) == name) {
                EXPECT_TRUE(std::string(s.caption).ends_with(end)) << name;
            }
        }
}

} // namespace
