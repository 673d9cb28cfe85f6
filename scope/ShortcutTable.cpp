/*
 * Holds two constant tables joined by index and a linear search over the second. A released key is
 * matched by findShortcut to a ShortcutKey, whose switchIndex leads to the row of
 * kShortcutSwitches that enables it and whose command says what to run. The search does not look
 * at the switch state, so that check belongs to the caller. Key names inside the captions are
 * plain text, so moving a command to another key means editing both tables.
 */
#include "ShortcutTable.h"

#include "VirtualKey.h"

#include <QtGlobal>

namespace tl {

// QT_TRANSLATE_NOOP only marks the phrase for extraction and leaves the source text here, so
// translation happens when the caption is looked up. Its context must stay equal to
// kShortcutCaptionContext, and changing even the padding blanks makes a different source phrase.
const std::array<ShortcutSwitch, 22> kShortcutSwitches{{
    {"SK_Full_Screen", QT_TRANSLATE_NOOP("tl::ShortcutTable", "全屏显示                   Alt+Enter")},
    {"SK_Help", QT_TRANSLATE_NOOP("tl::ShortcutTable", "帮助与支持                F1")},
    {"SK_Ds_OR_En_All_CH", QT_TRANSLATE_NOOP("tl::ShortcutTable", "开启\\关闭所有通道   F2")},
    {"SK_Ds_OR_En_All_Dig", QT_TRANSLATE_NOOP("tl::ShortcutTable", "隐藏\\显示数码管       F3")},
    {"SK_En_OR_Ds_Grid", QT_TRANSLATE_NOOP("tl::ShortcutTable", "隐藏\\显示网格线       F4")},
    {"SK_Clear_Chart", QT_TRANSLATE_NOOP("tl::ShortcutTable", "清空图表                    F5")},
    {"SK_Fast_Save", QT_TRANSLATE_NOOP("tl::ShortcutTable", "快速保存数据            F11")},
    {"SK_Fast_Screen_Capture", QT_TRANSLATE_NOOP("tl::ShortcutTable", "快速截图                    F12")},
    {"SK_En_OR_Ds_All_CH", QT_TRANSLATE_NOOP("tl::ShortcutTable", "暂停\\开启更新          Alt+P")},
    {"SK_Data_Info", QT_TRANSLATE_NOOP("tl::ShortcutTable", "数据信息查看           Alt+D")},
    {"SK_Auto_Dots_Distance", QT_TRANSLATE_NOOP("tl::ShortcutTable", "自动点距(缩进)        Alt+Q")},
    {"SK_Fixed_Dots_Distance_Move", QT_TRANSLATE_NOOP("tl::ShortcutTable", "固定间距(平移)        Alt+W")},
    {"SK_Fixed_Dots_Distance_Refresh", QT_TRANSLATE_NOOP("tl::ShortcutTable", "固定点距(刷新)        Alt+E")},
    {"SK_Check_X_Axis", QT_TRANSLATE_NOOP("tl::ShortcutTable", "纵坐标测量              Alt+Z")},
    {"SK_Check_Y_Axis", QT_TRANSLATE_NOOP("tl::ShortcutTable", "横坐标测量              Alt+X")},
    {"SK_Cross", QT_TRANSLATE_NOOP("tl::ShortcutTable", "十字定标                  Alt+C")},
    {"SK_Save_As", QT_TRANSLATE_NOOP("tl::ShortcutTable", "数据另存为              Alt+S")},
    {"SK_Load_Data", QT_TRANSLATE_NOOP("tl::ShortcutTable", "载入数据                  Alt+O")},
    {"SK_Zoom_In", QT_TRANSLATE_NOOP("tl::ShortcutTable", "放大                          =")},
    {"SK_Zoom_Out", QT_TRANSLATE_NOOP("tl::ShortcutTable", "缩小                          -")},
    {"SK_Undo_Zoom", QT_TRANSLATE_NOOP("tl::ShortcutTable", "撤销缩放                  BkSp")},
    {"SK_On_top", QT_TRANSLATE_NOOP("tl::ShortcutTable", "窗口置顶                  Alt+T")},
}};

namespace {

// Switch indices in kShortcutSwitches.
enum Switch {
    // Values count from 0 in the row order above, FullScreen being 0 and OnTop 21, so a row
    // inserted or moved there needs the same change here.
    FullScreen,
    Help,
    AllChannels,
    Digits,
    Grid,
    Clear,
    FastSave,
    FastCapture,
    // Index 8, the row SK_En_OR_Ds_All_CH; the similarly named SK_Ds_OR_En_All_CH is row 2,
    // AllChannels.
    Pause,
    DataInfo,
    AutoDots,
    FixedMove,
    FixedRefresh,
    CheckX,
    CheckY,
    Cross,
    SaveAs,
    Load,
    ZoomIn,
    ZoomOut,
    UndoZoom,
    OnTop
};
// Not a valid array index: test for it before looking into kShortcutSwitches.
constexpr int kNoSwitch = -1;
using C = ShortcutCommand;

} // namespace

// The array size is fixed at 32: a row too many does not compile, but a removed row without a
// smaller size leaves a zero-filled entry at the end, which would point at switch 0.
const std::array<ShortcutKey, 32> kShortcutKeys{{
    {vk::Digit0 + 1, false, kNoSwitch, C::Channel1},
    {vk::Digit0 + 2, false, kNoSwitch, C::Channel2},
    {vk::Digit0 + 3, false, kNoSwitch, C::Channel3},
    {vk::Digit0 + 4, false, kNoSwitch, C::Channel4},
    {vk::Digit0 + 5, false, kNoSwitch, C::Channel5},
    {vk::Digit0 + 6, false, kNoSwitch, C::Channel6},
    {vk::Digit0 + 7, false, kNoSwitch, C::Channel7},
    {vk::Digit0 + 8, false, kNoSwitch, C::Channel8},
    {vk::Digit0 + 9, false, kNoSwitch, C::Channel9},
    {vk::Digit0, false, kNoSwitch, C::Channel10},
    {vk::OemPlus, false, ZoomIn, C::ZoomIn},
    {vk::OemMinus, false, ZoomOut, C::ZoomOut},
    {vk::Back, false, UndoZoom, C::UndoZoom},
    {vk::function(1), false, Help, C::Help},
    {vk::function(2), false, AllChannels, C::AllChannels},
    {vk::function(3), false, Digits, C::DigitDisplays},
    {vk::function(4), false, Grid, C::Grid},
    {vk::function(5), false, Clear, C::ClearChart},
    {vk::function(11), false, FastSave, C::QuickSave},
    {vk::function(12), false, FastCapture, C::QuickCapture},
    {vk::Return, true, FullScreen, C::FullScreen},
    {vk::letter('P'), true, Pause, C::Pause},
    {vk::letter('D'), true, DataInfo, C::DataInfo},
    {vk::letter('Q'), true, AutoDots, C::AutoDots},
    {vk::letter('W'), true, FixedMove, C::FixedDotsMove},
    {vk::letter('E'), true, FixedRefresh, C::FixedDotsRefresh},
    {vk::letter('Z'), true, CheckX, C::VerticalBand},
    {vk::letter('X'), true, CheckY, C::HorizontalBand},
    {vk::letter('C'), true, Cross, C::Cross},
    {vk::letter('S'), true, SaveAs, C::SaveAs},
    {vk::letter('O'), true, Load, C::LoadData},
    {vk::letter('T'), true, OnTop, C::OnTop},
}};

std::optional<ShortcutKey> findShortcut(int virtualKey, bool altHeld) {
    if (virtualKey == vk::None)
        return std::nullopt;
    // The first match wins. Alt+F5 still finds ClearChart because its row does not ask for Alt,
    // while P without Alt finds nothing.
    for (const ShortcutKey& k : kShortcutKeys)
        if (k.virtualKey == virtualKey && (!k.alt || altHeld))
            return k;
    return std::nullopt;
}

} // namespace tl
