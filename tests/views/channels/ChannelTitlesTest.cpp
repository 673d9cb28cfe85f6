// Channel titles through the real settings file: first run, stored titles, the dialog, no key.
#include "ChannelViewFixture.h"

#include "ChannelTitles.h"
#include "ConfigurationKey.h"
#include "SettingsStore.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Opens a store of its own on each call, so the tests compare what has reached the settings and
// not what a dialog or plot still holds. A key that cannot be opened gives nullopt, which equals
// no QString, not even an empty one, so the comparisons against an empty title fail as well.
std::optional<QString> storedTitle(int channel) {
    tl::SettingsStore store;
    if (!store.openKey(tl::config::kKey, false))
        return std::nullopt;
    return store.readString(tl::config::channelTitle(channel));
}

TEST_F(ChannelViewTest, FirstRunWritesTheDesignTitles) {
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(storedTitle(c), QStringLiteral("CH%1").arg(c));
        EXPECT_EQ(plot(c).title(), QStringLiteral("CH%1").arg(c));
        EXPECT_EQ(dialog->LabeledEdit(c)->text(), QStringLiteral("CH%1").arg(c));
    }
}

class StoredTitles : public ChannelViewTest {
protected:
    // The fixture's SetUp() calls this after XDG_CONFIG_HOME points to the temporary folder and
    // before the dialog and view exist. Written any later, the titles would miss the moment the
    // windows take them over. Channels 3, 5 and 10 are written and the other seven left out, so
    // one start covers empty, custom and missing titles.
    void beforeWindows() override {
        tl::SettingsStore store;
        ASSERT_TRUE(store.openKey(tl::config::kKey, true));
        store.writeString(tl::config::channelTitle(3), QString());
        store.writeString(tl::config::channelTitle(5), QStringLiteral("电机转速"));
        store.writeString(tl::config::channelTitle(10), QStringLiteral("Temp 2"));
        ASSERT_TRUE(store.closeKey());
    }
};

TEST_F(StoredTitles, AreShownAndTheMissingOnesWritten) {
    EXPECT_EQ(plot(3).title(), QString()) << "an empty stored title gives an empty plot title";
    EXPECT_EQ(dialog->LabeledEdit(3)->text(), QString());
    EXPECT_EQ(plot(5).title(), QStringLiteral("电机转速"));
    EXPECT_EQ(dialog->LabeledEdit(5)->text(), QStringLiteral("电机转速"));
    EXPECT_EQ(plot(10).title(), QStringLiteral("Temp 2"));
    EXPECT_EQ(plot(1).title(), QStringLiteral("CH1"));
    EXPECT_EQ(storedTitle(3), QString()) << "present values are not rewritten";
    EXPECT_EQ(storedTitle(4), QStringLiteral("CH4"));
    EXPECT_EQ(plot(5).designLabel()->text(), QStringLiteral("CH5")) << "the fixed label keeps the design value";
}

TEST_F(ChannelViewTest, TypingRenamesAtOnceAndClosingStores) {
    dialog->show();
    QLineEdit* edit = dialog->LabeledEdit(2);
    edit->selectAll();
    // With the old text selected, the first key replaces "CH2"; without the selection the typed
    // letters would be added to it.
    QTest::keyClicks(edit, QStringLiteral("Speed"));
    EXPECT_EQ(plot(2).title(), QStringLiteral("Speed"));
    EXPECT_EQ(storedTitle(2), QStringLiteral("CH2")) << "nothing stored before the dialog closes";
    // Nothing is selected here, so the keys append to "CH7". Of the 18 characters typed, 12 fit
    // beside the 3 already there, which makes 15; the last six, l to q, are dropped.
    QTest::keyClicks(dialog->LabeledEdit(7), QStringLiteral("-abcdefghijklmnopq"));
    EXPECT_EQ(dialog->LabeledEdit(7)->text(), QStringLiteral("CH7-abcdefghijk")) << "at most 15 characters";
    EXPECT_EQ(plot(7).title(), QStringLiteral("CH7-abcdefghijk"));
    dialog->close();
    EXPECT_EQ(storedTitle(2), QStringLiteral("Speed"));
    EXPECT_EQ(storedTitle(7), QStringLiteral("CH7-abcdefghijk"));
    EXPECT_EQ(storedTitle(1), QStringLiteral("CH1"));
}

TEST_F(ChannelViewTest, EscapeClosesTheDialogAndStores) {
    dialog->show();
    dialog->LabeledEdit(8)->setText(QStringLiteral("Roll"));
    // The key is sent to the edit and not to the dialog, so the test also needs the edit to let
    // Escape through to its window.
    QTest::keyClick(dialog->LabeledEdit(8), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(storedTitle(8), QStringLiteral("Roll"));
    EXPECT_EQ(plot(8).title(), QStringLiteral("Roll")) << "closing keeps the typed titles";
}

// All ten titles are first moved off their defaults, so a channel the button skipped would still
// read "x" and its number.
TEST_F(ChannelViewTest, RestoreButtonResetsAllTenAndTheResetIsStored) {
    for (int c = 1; c <= 10; ++c)
        dialog->LabeledEdit(c)->setText(QStringLiteral("x%1").arg(c));
    EXPECT_EQ(plot(9).title(), QStringLiteral("x9")) << "text set by code renames too";
    dialog->show();
    EXPECT_EQ(dialog->Button1->text(), QStringLiteral("- 恢复默认标题 -"));
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(plot(c).title(), QStringLiteral("CH%1").arg(c));
        EXPECT_EQ(dialog->LabeledEdit(c)->text(), QStringLiteral("CH%1").arg(c));
    }
    dialog->close();
    EXPECT_EQ(storedTitle(9), QStringLiteral("CH9"));
}

TEST_F(ChannelViewTest, TheWindowMenuOpensTheDialogModally) {
    bool wasModal = false;
    // Queued before the trigger below, because that call blocks in the dialog's own event loop and
    // the lambda can run only there. It closes the dialog, which lets trigger() return. Were the
    // dialog opened without blocking, wasModal would still be false when it is checked.
    QTimer::singleShot(0, dialog, [&] {
        wasModal = dialog->isModal() && dialog->isVisible();
        dialog->LabeledEdit(4)->setText(QStringLiteral("Yaw"));
        dialog->close();
    });
    view->Show_Sub_Chart_Set_Item->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(storedTitle(4), QStringLiteral("Yaw"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("通道标题设置"));
    // The designed size is the least: the bold "CH10:" and a field tall enough for underscores may need more.
    EXPECT_GE(dialog->width(), 249);
    EXPECT_GE(dialog->height(), 156);
    EXPECT_LE(dialog->width(), 249 + 20);
    // The two captions end differently: a full-width colon after CH1, an ASCII colon and a space
    // after CH10.
    EXPECT_EQ(dialog->EditLabel(1)->text(), QStringLiteral("CH1："));
    EXPECT_EQ(dialog->EditLabel(10)->text(), QStringLiteral("CH10: "));
}

TEST_F(ChannelViewTest, TitlesSurviveARestart) {
    dialog->LabeledEdit(6)->setText(QStringLiteral("Gyro Z"));
    dialog->close(); // never shown: closing it still stores
    dialog->show();
    dialog->close();
    // A second dialog, store and view play the next program start within the same process; they
    // share just the settings folder with the first set. Locals are destroyed in reverse order, so
    // view2 goes before the store and dialog it was given.
    auto dialog2 = std::make_unique<TSet_Sub_Chart_Labels_Form>();
    tl::ConfigTitleStore store2;
    TChart_Alone_Form view2(dialog2.get(), &store2, nullptr);
    EXPECT_EQ(view2.Plot(6)->title(), QStringLiteral("Gyro Z"));
    EXPECT_EQ(dialog2->LabeledEdit(6)->text(), QStringLiteral("Gyro Z"));
}

/// The configuration folder lies below a plain file: the key can be neither opened nor created.
class NoKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QFile blocker(home.filePath(QStringLiteral("file")));
        // Opening for writing creates the file. The QFile destructor closes it but leaves it on
        // disk, so "file" stays a plain file and no folder can be made below it until the
        // temporary directory is removed.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("file/config")).toUtf8());
    }
    QTemporaryDir home;
};

TEST_F(NoKey, DesignTitlesStayAndNothingIsWritten) {
    TSet_Sub_Chart_Labels_Form dialog;
    tl::ConfigTitleStore store;
    TChart_Alone_Form view(&dialog, &store, nullptr);
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(view.Plot(c)->title(), QStringLiteral("CH%1").arg(c));
    // The edit must still rename the plot when there is nowhere to store the title, and closing
    // the dialog must not undo it.
    dialog.LabeledEdit(1)->setText(QStringLiteral("kept"));
    dialog.show();
    dialog.close();
    EXPECT_EQ(view.Plot(1)->title(), QStringLiteral("kept")) << "the title stays in effect";
    EXPECT_FALSE(QFile::exists(tl::SettingsStore::iniFilePath()));
}

} // namespace
