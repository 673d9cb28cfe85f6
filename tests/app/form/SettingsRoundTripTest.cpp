// The main window's start and close paths against a real configuration file.
#include "FormFixture.h"

#include "ConfigurationKey.h"
#include "HorizontalAxisControl.h"
#include "MessageSeam.h"
#include "SettingsStore.h"
#include "TAbout_Form.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>

// Each test changes the window through its own click handlers, combo boxes or menu actions, closes
// it, and reads the state back from a newly built window. Widgets belong to one window instance,
// so pointers to them have to be fetched again after a restart. Channel visibility is compared as
// a bit mask in which channel n is bit n-1. Two tests step outside this path: one makes the
// configuration folder impossible to create, the other writes a value straight into the store.
TEST_F(FormTest, FreshConfigurationStartsWithTheDesignedState) {
    EXPECT_TRUE(form->started());
    EXPECT_DOUBLE_EQ(form->launchCount(), 1.0);
    EXPECT_EQ(form->statusBar()->Baud_ComboBox->currentText(), QStringLiteral("128000"));
    EXPECT_EQ(form->horizontalAxis()->storedMode(), 0);
    EXPECT_EQ(form->horizontalAxis()->storedPointsPerPage(), 100);
    // Bits 0 to 2, so channels 1 to 3 are shown at first.
    EXPECT_EQ(form->channelMaskFromTraces(), 7);
}

TEST_F(FormTest, SettingsSurviveARestart) {
    form->CH2_DataClick();
    form->CH5_DataClick();
    form->statusBar()->Baud_ComboBox->setCurrentIndex(5);
    form->horizontalAxis()->Fixed_Dot_Dis_Item2Click();
    form->horizontalAxis()->Dots_500_ItemClick();
    restart();
    EXPECT_DOUBLE_EQ(form->launchCount(), 2.0);
    // Starting from 7, the channel 2 click clears bit 1 and leaves 5; the channel 5 click adds 16,
    // giving 21.
    EXPECT_EQ(form->channelMaskFromTraces(), 0b10101);
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(form->digitDisplays()[c - 1]->powered(), c == 1 || c == 3 || c == 5) << c;
    EXPECT_EQ(form->statusBar()->Baud_ComboBox->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(form->horizontalAxis()->storedMode(), 2);
    EXPECT_EQ(form->horizontalAxis()->storedPointsPerPage(), 500);
}

TEST_F(FormTest, TheFormatBoxOffersAutoFramesTextAndItsChoiceSurvivesARestart) {
    QComboBox* box = form->statusBar()->Format_ComboBox;
    EXPECT_FALSE(box->isHidden());
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0) + box->itemText(1) + box->itemText(2), QStringLiteral("AutoFramesText"));
    EXPECT_EQ(box->currentData().toString(), QStringLiteral("auto")) << "the default";
    // The default comes last, so finding "auto" again proves that it replaced the stored "frames".
    for (const char* key : {"text", "frames", "auto"}) {
        box->setCurrentIndex(box->findData(QString::fromLatin1(key)));
        restart();
        box = form->statusBar()->Format_ComboBox;
        EXPECT_EQ(box->currentData().toString(), QString::fromLatin1(key));
    }
}

TEST_F(FormTest, AllChannelsHiddenAndAllShownSurviveARestart) {
    form->Shutdown_All_Display();
    restart();
    EXPECT_EQ(form->channelMaskFromTraces(), 0);
    form->Turn_ON__All_Display();
    restart();
    EXPECT_EQ(form->channelMaskFromTraces(), 1023);
}

TEST_F(FormTest, UnwritableConfigurationEndsTheStartWithItsMessage) {
    form.reset();
    // A configuration folder below a regular file cannot be created, not even by root.
    QFile blocker(home.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("blocker/config")).toUtf8());
    QStringList shown;
    // The handler captures the local list by reference, so it is uninstalled before the list goes
    // out of scope.
    tl::MessageSeam::install([&](const QString&, const QString& text) { shown << text; });
    form = std::make_unique<TForm1>();
    tl::MessageSeam::uninstall();
    EXPECT_FALSE(form->started());
    ASSERT_EQ(shown.size(), 1);
    // The designed two lines, then the file and the system's reason.
    EXPECT_EQ(
        shown[0],
        QStringLiteral("Tracelynx 因无法建立必要的配置信息而无法正常启动！\r\n请尝试以管理员身份运行Tracelynx\r\n") +
            home.filePath(QStringLiteral("blocker/config/Tracelynx/tracelynx.ini")) +
            QStringLiteral(": Not a directory"));
}

TEST_F(FormTest, ExitCommandsCloseTheWindowAndSaveTheSettings) {
    for (const char* name : {"SYS_ShutDown_Item", "Menu_Exit_Item", "Close_Form_Item"}) {
        // A window that was never shown would pass the visibility check below without being
        // closed.
        form->show();
        // Channel 4 starts hidden, so the expected state alternates on, off, on, and a value left
        // from the previous pass fails.
        form->CH4_DataClick();
        const bool shown = form->channelShown(4);
        auto* exit = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(exit, nullptr) << name;
        exit->trigger();
        EXPECT_FALSE(form->isVisible()) << name;
        // The new window is constructed before the assignment destroys the old one, so it can read
        // only what the exit command has already saved.
        form = std::make_unique<TForm1>();
        EXPECT_EQ(form->channelShown(4), shown) << name;
    }
}

TEST_F(FormTest, LinkAddressesComeFromTheConfigurationWhenPresent) {
    EXPECT_EQ(form->shopAddress(), tl::kDefaultShopUrl);
    {
        // The block closes the store before the restart reads the address.
        tl::SettingsStore store;
        ASSERT_TRUE(store.openKey(tl::config::kKey, true));
        store.writeString(tl::config::kShopAddress, QStringLiteral("https://shop.example.org/t"));
        ASSERT_TRUE(store.closeKey());
    }
    restart();
    EXPECT_EQ(form->shopAddress(), QStringLiteral("https://shop.example.org/t"));
    EXPECT_TRUE(form->statusBar()->URLLabel1->text().contains(QStringLiteral("https://shop.example.org/t")));
}
