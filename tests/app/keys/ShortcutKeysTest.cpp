// The main window's keys through real key events: what each key does, its switch, disable-all.
#include "ShortcutKeys.h"
#include "FormFixture.h"
#include "HorizontalAxisControl.h"
#include "MessageSeam.h"
#include "TData_Info_Form.h"
#include "TRes_Updata_Form.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

/// A window shown and exposed; keys go to its native window as the window system hands them over.
class KeyTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The native window that receives the keys exists only once the form has been shown, and
        // windowHandle() would be null before that.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Sending to the window instead of a widget leaves the routing to Qt, so a focused child takes
    // part as it does with real input.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(form->windowHandle(), key, mods); }
    /// The modifiers go down with the key and are let go before it, as desktop automation does.
    void pressModifiersLetGoFirst(Qt::Key key, Qt::KeyboardModifiers mods) {
        // Every release carries no modifiers here, so a handler that looked only at the key's
        // release would see a plain P after Alt+P. The cases using this order expect the chord to
        // act all the same, which means the modifiers seen at the press have to count.
        QWindow* w = form->windowHandle();
        QTest::keyPress(w, key, mods);
        for (const auto& [flag, modifierKey] : kModifierKeys)
            if (mods.testFlag(flag))
                QTest::keyRelease(w, modifierKey, Qt::NoModifier);
        QTest::keyRelease(w, key, Qt::NoModifier);
    }
    /// The key goes down alone and the modifiers only while it is held.
    void pressModifiersAfterTheKey(Qt::Key key, Qt::KeyboardModifiers mods) {
        // The reverse situation: the key's release does carry the modifiers, but its press did
        // not. The case using this order expects no action.
        QWindow* w = form->windowHandle();
        QTest::keyPress(w, key, Qt::NoModifier);
        for (const auto& [flag, modifierKey] : kModifierKeys)
            if (mods.testFlag(flag))
                QTest::keyPress(w, modifierKey, mods);
        QTest::keyRelease(w, key, mods);
    }
    // Both chord helpers walk this table to turn modifier flags into key events. A flag without a
    // row, such as the keypad one, gets no key event of its own.
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    QAction* item(const char* name) const { return form->shortcuts()->switchItem(QString::fromLatin1(name)); }
};

/// In which order a chord's keys go down and up.
enum class Chord { Together, ModifiersLetGoFirst, ModifiersAfterTheKey };

// Rows are filled by position, so the order of the fields matters. Those left out at the end of a
// row take the defaults: no reset and a chord pressed together.
struct KeyCase {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* switchName; ///< nullptr for the digit keys
    // Whether the probe must differ after the press. A row with false ends after that first check,
    // since there is no effect for the switches to suppress.
    bool acts;
    /// State the key changes; compared before and after.
    std::function<QString(TForm1&)> probe;
    /// Run before each press, for keys that select a state instead of toggling one.
    std::function<void(TForm1&)> reset = nullptr;
    Chord chord = Chord::Together;
};

QString shown(TForm1& f, int c) {
    return f.channelShown(c) ? QStringLiteral("on") : QStringLiteral("off");
}
QString flag(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
// Both ends are included, so a shift of the range shows up as well as a change of its width.
QString bottomRange(TForm1& f) {
    return QStringLiteral("%1 %2").arg(f.chart()->xAxis->range().lower).arg(f.chart()->xAxis->range().upper);
}

const auto kChannel1 = [](TForm1& f) { return shown(f, 1); };
const auto kPaused = [](TForm1& f) { return flag(f.paused()); };

// Negative rows sit beside the positive ones to pin down the matching: digits act with Alt or
// Shift+Ctrl but not from the keypad, and P needs Alt, with Ctrl tolerated beside it but not
// sufficient alone. A probe must give a different text after every effective press. F5 therefore
// reads the sample index, which the frames fed beforehand have moved away from 0, and F2 combines
// the all-off flag with channels 1 and 9, which start as shown and hidden.
const KeyCase kCases[] = {
    {"1 toggles channel 1", Qt::Key_1, {}, nullptr, true, kChannel1},
    {"Alt+1 toggles like 1", Qt::Key_1, Qt::AltModifier, nullptr, true, kChannel1},
    {"Shift+Ctrl+1 too", Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier, nullptr, true, kChannel1},
    {"keypad 1 does not", Qt::Key_1, Qt::KeypadModifier, nullptr, false, kChannel1},
    {"5 toggles channel 5", Qt::Key_5, {}, nullptr, true, [](TForm1& f) { return shown(f, 5); }},
    {"0 toggles channel 10", Qt::Key_0, {}, nullptr, true, [](TForm1& f) { return shown(f, 10); }},
    {"F2 switches all channels",
     Qt::Key_F2,
     {},
     "SK_Ds_OR_En_All_CH",
     true,
     [](TForm1& f) { return flag(f.allChannelsOff()) + shown(f, 1) + shown(f, 9); }},
    {"F3 hides the digit displays",
     Qt::Key_F3,
     {},
     "SK_Ds_OR_En_All_Dig",
     true,
     [](TForm1& f) { return flag(f.digitsHidden()); }},
    {"F4 hides the grid",
     Qt::Key_F4,
     {},
     "SK_En_OR_Ds_Grid",
     true,
     [](TForm1& f) { return flag(f.chart()->gridVisible()); }},
    {"F5 clears the chart",
     Qt::Key_F5,
     {},
     "SK_Clear_Chart",
     true,
     [](TForm1& f) { return QString::number(f.sampleIndex()); }},
    {"Alt+P pauses", Qt::Key_P, Qt::AltModifier, "SK_En_OR_Ds_All_CH", true, kPaused},
    {"Ctrl+Alt+P pauses like Alt+P", Qt::Key_P, Qt::AltModifier | Qt::ControlModifier, "SK_En_OR_Ds_All_CH", true,
     kPaused},
    {"Alt+P pauses when Alt is let go first", Qt::Key_P, Qt::AltModifier, "SK_En_OR_Ds_All_CH", true, kPaused, nullptr,
     Chord::ModifiersLetGoFirst},
    {"Ctrl+Alt+P pauses when both are let go first", Qt::Key_P, Qt::AltModifier | Qt::ControlModifier,
     "SK_En_OR_Ds_All_CH", true, kPaused, nullptr, Chord::ModifiersLetGoFirst},
    {"Alt pressed while P is down does nothing", Qt::Key_P, Qt::AltModifier, "SK_En_OR_Ds_All_CH", false, kPaused,
     nullptr, Chord::ModifiersAfterTheKey},
    {"Alt+Q spaces automatically when Alt is let go first", Qt::Key_Q, Qt::AltModifier, "SK_Auto_Dots_Distance", true,
     [](TForm1& f) { return flag(f.horizontalAxis()->Auto_Dot_Dis_Item()->isChecked()); },
     [](TForm1& f) { f.horizontalAxis()->Fixed_Dot_Dis_ItemClick(); }, Chord::ModifiersLetGoFirst},
    {"Shift+Ctrl+1 toggles when both are let go first", Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier, nullptr,
     true, kChannel1, nullptr, Chord::ModifiersLetGoFirst},
    {"P without Alt does nothing", Qt::Key_P, {}, "SK_En_OR_Ds_All_CH", false, kPaused},
    {"Ctrl+P does nothing", Qt::Key_P, Qt::ControlModifier, "SK_En_OR_Ds_All_CH", false, kPaused},
    {"Alt+Q spaces automatically", Qt::Key_Q, Qt::AltModifier, "SK_Auto_Dots_Distance", true,
     [](TForm1& f) { return flag(f.horizontalAxis()->Auto_Dot_Dis_Item()->isChecked()); },
     [](TForm1& f) { f.horizontalAxis()->Fixed_Dot_Dis_ItemClick(); }},
    {"Alt+W scrolls in fixed pages", Qt::Key_W, Qt::AltModifier, "SK_Fixed_Dots_Distance_Move", true,
     [](TForm1& f) { return flag(f.horizontalAxis()->Fixed_Dot_Dis_Item()->isChecked()); },
     [](TForm1& f) { f.horizontalAxis()->Auto_Dot_Dis_ItemClick(); }},
    {"Alt+E refreshes fixed pages", Qt::Key_E, Qt::AltModifier, "SK_Fixed_Dots_Distance_Refresh", true,
     [](TForm1& f) { return flag(f.horizontalAxis()->Fixed_Dot_Dis_Item2()->isChecked()); },
     [](TForm1& f) { f.horizontalAxis()->Auto_Dot_Dis_ItemClick(); }},
    {"equals zooms in", Qt::Key_Equal, {}, "SK_Zoom_In", true, bottomRange},
    {"minus zooms out", Qt::Key_Minus, {}, "SK_Zoom_Out", true, bottomRange},
    {"keypad minus does not", Qt::Key_Minus, Qt::KeypadModifier, "SK_Zoom_Out", false, bottomRange},
    {"keypad plus does not", Qt::Key_Plus, Qt::KeypadModifier, "SK_Zoom_In", false, bottomRange},
};

class KeyTable : public KeyTest, public ::testing::WithParamInterface<KeyCase> {};

// Runs one row through up to four presses: with everything on, with all keys disabled, with them
// enabled again, and with the row's own switch off. The third press matters because it shows that
// the second was blocked by disable-all and not by a state that could no longer change.
TEST_P(KeyTable, KeyActsOnlyWhileItsSwitchAndTheKeysAreOn) {
    const KeyCase& c = GetParam();
    // Fresh data before each press, so that a clear has something to clear every time.
    auto pressChanges = [&] {
        // Keys that select a mode change nothing when that mode is already active, so the row
        // first selects another one. Alt+Q, for example, starts from fixed spacing.
        if (c.reset)
            c.reset(*form);
        for (int i = 0; i < 5; ++i)
            feed(makeFrame({1, 2, 3}));
        // Refreshing before the first probe keeps changes caused by the new frames from being
        // mistaken for the effect of the key.
        form->refreshDisplays();
        const QString before = c.probe(*form);
        switch (c.chord) {
        case Chord::Together:
            press(c.key, c.mods);
            break;
        case Chord::ModifiersLetGoFirst:
            pressModifiersLetGoFirst(c.key, c.mods);
            break;
        case Chord::ModifiersAfterTheKey:
            pressModifiersAfterTheKey(c.key, c.mods);
            break;
        }
        return c.probe(*form) != before;
    };
    // A wrong first result stops the test, because the later checks compare against a key known to
    // work.
    ASSERT_EQ(pressChanges(), c.acts);
    if (!c.acts)
        return;

    form->shortcuts()->SK_Disable_All->trigger();
    EXPECT_FALSE(pressChanges()) << "with every key switched off";
    form->shortcuts()->SK_Disable_All->trigger();
    EXPECT_TRUE(pressChanges()) << "with the keys on again";

    // Digit keys have no switch of their own; disable-all is the only one tested for them.
    if (c.switchName) {
        item(c.switchName)->trigger(); // unchecks it
        ASSERT_FALSE(item(c.switchName)->isChecked());
        EXPECT_FALSE(pressChanges()) << "with its switch off";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kCases), [](const auto& testInfo) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so the rest is dropped: "Alt+1
    // toggles like 1" becomes Alt1toggleslike1. Descriptions must therefore still differ once
    // stripped. The cast is needed because isalnum is undefined for negative char values.
    for (const char* p = testInfo.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

TEST_F(KeyTest, SwitchMenuListsEveryKeyWithItsCaptionAndAllChecked) {
    const QList<QAction*> items = form->mainMenus()->Shortcut_Menu->actions();
    // Disable-all, a separator, 22 switches and one closing entry. The count is asserted first
    // because the checks below index up to 24.
    ASSERT_EQ(items.size(), 25);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("SK_Disable_All"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("            屏蔽所有快捷键"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isSeparator());
    const char* const names[] = {"SK_Full_Screen",
                                 "SK_Help",
                                 "SK_Ds_OR_En_All_CH",
                                 "SK_Ds_OR_En_All_Dig",
                                 "SK_En_OR_Ds_Grid",
                                 "SK_Clear_Chart",
                                 "SK_Fast_Save",
                                 "SK_Fast_Screen_Capture",
                                 "SK_En_OR_Ds_All_CH",
                                 "SK_Data_Info",
                                 "SK_Auto_Dots_Distance",
                                 "SK_Fixed_Dots_Distance_Move",
                                 "SK_Fixed_Dots_Distance_Refresh",
                                 "SK_Check_X_Axis",
                                 "SK_Check_Y_Axis",
                                 "SK_Cross",
                                 "SK_Save_As",
                                 "SK_Load_Data",
                                 "SK_Zoom_In",
                                 "SK_Zoom_Out",
                                 "SK_Undo_Zoom",
                                 "SK_On_top"};
    for (int i = 0; i < 22; ++i) {
        // The offset skips disable-all and the separator, so names[2] is items[4] and names[20] is
        // items[22].
        QAction* a = items[i + 2];
        EXPECT_EQ(a->objectName(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(a->isCheckable() && a->isChecked() && a->isEnabled()) << names[i];
    }
    EXPECT_EQ(items[4]->text(), QStringLiteral("开启\\关闭所有通道   F2"));
    EXPECT_EQ(items[22]->text(), QStringLiteral("撤销缩放                  BkSp"));
    EXPECT_EQ(items[24]->objectName(), QStringLiteral("N22"));
    EXPECT_EQ(items[24]->text(), QStringLiteral("退出                        Alt+F4"));
    // The last entry is checked but disabled, so unlike the switches above it cannot be turned off
    // from the menu.
    EXPECT_TRUE(items[24]->isChecked());
    EXPECT_FALSE(items[24]->isEnabled());
    EXPECT_TRUE(form->mainMenus()->Shortcut_Menu->isEnabled());
}

TEST_F(KeyTest, DisableAllGreysTheSwitchesAndRestoresExactlyTheirMarks) {
    // Two marks are cleared beforehand so that restoring them can be told apart from simply
    // checking every switch again.
    item("SK_Clear_Chart")->trigger();
    item("SK_On_top")->trigger();
    form->shortcuts()->SK_Disable_All->trigger();
    EXPECT_TRUE(form->shortcuts()->SK_Disable_All->isChecked());
    for (QAction* a : form->shortcuts()->switches)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Disabling greys the entries but leaves their marks alone, which is how the earlier choice is
    // still known afterwards.
    EXPECT_FALSE(item("SK_Clear_Chart")->isChecked());
    EXPECT_TRUE(item("SK_Help")->isChecked());

    form->shortcuts()->SK_Disable_AllClick(); // called directly it flips the mark as well
    EXPECT_FALSE(form->shortcuts()->SK_Disable_All->isChecked());
    for (QAction* a : form->shortcuts()->switches) {
        // Just the two switches cleared at the start may come back unchecked.
        const bool wasUnchecked = a == item("SK_Clear_Chart") || a == item("SK_On_top");
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->isChecked(), !wasUnchecked) << a->objectName().toStdString();
    }
}

TEST_F(KeyTest, F5SwitchedOffLeavesTheMenuClearWorking) {
    // The switch governs the key alone. Both points survive F5, while the menu command still
    // removes them and sets the sample index back to 0.
    item("SK_Clear_Chart")->trigger();
    feed(makeFrame({1, 2}));
    feed(makeFrame({1, 2}));
    press(Qt::Key_F5);
    EXPECT_EQ(points(1), 2u);
    form->mainMenus()->Clear_Chart_Item->trigger();
    EXPECT_EQ(points(1), 0u);
    EXPECT_EQ(form->sampleIndex(), 0);
}

TEST_F(KeyTest, DigitKeysReachTheWindowBeforeAFocusedComboBox) {
    QComboBox* combo = form->statusBar()->Chose_COM_Port_BOX;
    // Without the focus here, the key would not pass through the combo box and the order could not
    // be observed.
    combo->setFocus();
    ASSERT_EQ(form->focusWidget(), combo);
    // The combo box still gets the release, after the window has acted on it.
    struct Spy : QObject {
        TForm1* f;
        int releases = 0;
        bool channelAlreadyOff = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyRelease) {
                ++releases;
                // Sampled at the moment the release reaches the combo box. Channel 1 started
                // shown, so finding it hidden already means the window handled the key earlier.
                channelAlreadyOff = !f->channelShown(1);
            }
            // Returning false lets the event go on to the combo box, so the spy watches without
            // altering the delivery.
            return false;
        }
    } spy;
    spy.f = form.get();
    combo->installEventFilter(&spy);
    press(Qt::Key_1);
    combo->removeEventFilter(&spy);
    EXPECT_FALSE(form->channelShown(1));
    EXPECT_EQ(spy.releases, 1);
    EXPECT_TRUE(spy.channelAlreadyOff);
    press(Qt::Key_1);
    EXPECT_TRUE(form->channelShown(1)) << "one toggle per release, however many widgets it passes";
}

TEST_F(KeyTest, F2HidesAllEvenWhenEveryChannelIsAlreadyHidden) {
    // Only channels 1 to 3 are shown at the start, so three single toggles hide everything without
    // using the all-channels command.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        press(k);
    for (int c = 1; c <= 10; ++c)
        ASSERT_FALSE(form->channelShown(c));
    // F2 goes by its own all-off flag and not by what is visible. The first press sets the flag
    // although nothing is left to hide, and the second shows all ten channels, not just the three
    // that were on before.
    press(Qt::Key_F2);
    EXPECT_TRUE(form->allChannelsOff());
    for (int c = 1; c <= 10; ++c)
        EXPECT_FALSE(form->channelShown(c));
    press(Qt::Key_F2);
    for (int c = 1; c <= 10; ++c)
        EXPECT_TRUE(form->channelShown(c));
}

TEST_F(KeyTest, AHeldKeyActsOnceOnItsFinalRelease) {
    QWindow* w = form->windowHandle();
    // An odd number of repeats is needed: if each one toggled the channel, three would leave it
    // hidden, whereas two or four would cancel out and go unnoticed.
    for (int i = 0; i < 3; ++i) {
        // Built by hand because the QTest key helpers have no argument for auto-repeat, which is
        // the last parameter here. While a key is held, such releases arrive before the real one.
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), true);
        QCoreApplication::sendEvent(w, &repeat);
    }
    EXPECT_TRUE(form->channelShown(1));
    QKeyEvent last(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), false);
    QCoreApplication::sendEvent(w, &last);
    EXPECT_FALSE(form->channelShown(1));
}

TEST_F(KeyTest, BackspaceUndoesKeyAndMouseZoomsStepByStep) {
    for (int i = 0; i < 60; ++i)
        feed(makeFrame({float(i % 7), 2, 3}));
    form->refreshDisplays();
    const QCPRange start = form->chart()->xAxis->range();
    press(Qt::Key_Equal);
    const QCPRange keyZoom = form->chart()->xAxis->range();
    // One key zoom keeps 72 percent of the width, so a range 100 wide becomes 72.
    EXPECT_NEAR(keyZoom.size(), start.size() * 0.72, 1e-9);
    const QRect r = form->chart()->axisRect()->rect();
    // Drags a rectangle of 200 by 120 pixels around the centre, from upper left to lower right.
    QTest::mousePress(form->chart(), Qt::LeftButton, {}, r.center() - QPoint(100, 60));
    QTest::mouseMove(form->chart(), r.center() + QPoint(100, 60));
    QTest::mouseRelease(form->chart(), Qt::LeftButton, {}, r.center() + QPoint(100, 60));
    // If the drag had not zoomed, there would be no second step to undo and the checks below would
    // test the wrong thing.
    ASSERT_LT(form->chart()->xAxis->range().size(), keyZoom.size());
    // Key and mouse zooms share one history, undone newest first: the first press returns to the
    // key zoom, the second to the starting range.
    press(Qt::Key_Backspace);
    EXPECT_EQ(form->chart()->xAxis->range(), keyZoom);
    press(Qt::Key_Backspace);
    EXPECT_EQ(form->chart()->xAxis->range(), start);
    EXPECT_FALSE(form->chart()->zoomed());
    press(Qt::Key_Backspace); // nothing left: no change
    EXPECT_EQ(form->chart()->xAxis->range(), start);
}

TEST_F(KeyTest, InFixedScrollingTheNextFrameSetsTheBottomWindowAgain) {
    // Selects fixed scrolling. With the default page of 100 points, 150 frames put the bottom
    // window at 50 to 150.
    press(Qt::Key_W, Qt::AltModifier);
    for (int i = 0; i < 150; ++i)
        feed(makeFrame({float(i)}));
    form->refreshDisplays();
    ASSERT_EQ(form->chart()->xAxis->range(), QCPRange(50, 150));
    press(Qt::Key_Minus);
    // Zooming out widens the range by 1.4, from 100 to 140.
    EXPECT_NEAR(form->chart()->xAxis->range().size(), 140.0, 1e-9);
    feed(makeFrame({1.0f}));
    form->refreshDisplays();
    // Frame 151 brings back the page width of 100 and moves the window on by one, so the manual
    // zoom does not last past the next refresh.
    EXPECT_EQ(form->chart()->xAxis->range(), QCPRange(51, 151));
}

} // namespace

namespace {

TEST_F(KeyTest, AltDOpensTheStatisticsWindowUnlessItsSwitchIsOff) {
    // The form is passed as parent, so Qt's ownership deletes the window along with it.
    auto* info = new TData_Info_Form(&form->model(), form.get());
    form->attachWindows({.dataInfo = info});
    // The first trigger unchecks the switch and the later one checks it again.
    form->shortcuts()->switchItem(QStringLiteral("SK_Data_Info"))->trigger();
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(info->isVisible());
    form->shortcuts()->switchItem(QStringLiteral("SK_Data_Info"))->trigger();
    // Pressed with the switch back on, so the missing Alt is the only thing that can keep the
    // window closed.
    press(Qt::Key_D);
    EXPECT_FALSE(info->isVisible()) << "D without Alt";
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(info->isVisible());
}

} // namespace

namespace {

TEST_F(KeyTest, F1OpensTheOnlineResourcesWindowUnlessItsSwitchIsOff) {
    QStringList opened;
    // Installed before any key is pressed, so the caption is recorded in the list. It is removed
    // again before that list is destroyed.
    tl::MessageSeam::install([&](const QString& caption, const QString&) { opened << caption; });
    form->attachWindows({.resources = new TRes_Updata_Form(form->resources(), form->resourceLinks(), form.get())});
    form->shortcuts()->switchItem(QStringLiteral("SK_Help"))->trigger();
    press(Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    // With its switch off, the key must not run even the first part of the command, which is the
    // pause.
    EXPECT_FALSE(form->paused());
    form->shortcuts()->switchItem(QStringLiteral("SK_Help"))->trigger();
    press(Qt::Key_F1);
    tl::MessageSeam::uninstall();
    // Comparing the whole list also proves that the command ran once and that the blocked press
    // added nothing.
    EXPECT_EQ(opened, QStringList{QStringLiteral("Orbvex  最新资源浏览")});
    EXPECT_TRUE(form->paused()) << "the resources command pauses first";
}

} // namespace
