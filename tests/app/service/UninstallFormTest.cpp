// "卸载" on a real main window: pause, confirmation, the settings gone for good, a copy of the program deleted.
#include "FormFixture.h"

#include "ConfigurationKey.h"
#include "MessageSeam.h"
#include "SettingsEraser.h"
#include "SettingsStore.h"
#include "TDel_Me_Form.h"
#include "Uninstaller.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace {

struct Seam {
    // Messages are recorded as "caption|text", so a caption with an empty text ends in a bare "|".
    Seam() {
        tl::MessageSeam::install([this](const QString& c, const QString& t) { shown << (c + "|" + t); });
    }
    // The handler holds a pointer to this object, so it has to go before `shown` is destroyed. The
    // destructor body runs before the members are torn down, which gives that order.
    ~Seam() { tl::MessageSeam::uninstall(); }
    QStringList shown;
};

} // namespace

class UninstallFormTest : public FormTest {
protected:
    // The base fixture comes first because `form` and `home` are used below. The running test
    // executable is copied and the uninstaller is pointed at the copy, so a removal never hits the
    // test itself.
    void SetUp() override {
        FormTest::SetUp();
        ini = tl::SettingsStore::iniFilePath();
        ASSERT_TRUE(ini.startsWith(home.path())); // never the user's own settings
        ASSERT_TRUE(QFileInfo::exists(ini));
        ASSERT_TRUE(programs.isValid());
        copy = programs.filePath("tracelynx");
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        delMe = new TDel_Me_Form(form.get());
        form->attachWindows({.uninstall = delMe});
        form->uninstaller().setProgramFile(copy);
        // A fixed answer keeps the result independent of the packages on the machine that runs the
        // test.
        form->uninstaller().setPackageLookup([](const QString&) { return QString(); });
        // Counting replaces the real ending, which would stop the test process before its checks.
        form->uninstaller().setEnd([this] { ++ends; });
    }

    QString ini;
    QTemporaryDir programs;
    QString copy;
    TDel_Me_Form* delMe = nullptr;
    int ends = 0;
};

TEST_F(UninstallFormTest, MenuItemPausesAndAsksForConfirmation) {
    Seam seam;
    ASSERT_TRUE(form->mainMenus()->Del_Me->isEnabled());
    EXPECT_EQ(form->mainMenus()->Del_Me->text(), "卸载");
    ASSERT_FALSE(form->paused());
    form->mainMenus()->Del_Me->trigger();
    EXPECT_TRUE(form->paused());
    EXPECT_EQ(seam.shown, QStringList{"卸载 Tracelynx|"});
    form->Del_MeClick(); // already paused: stays paused
    EXPECT_TRUE(form->paused());
    EXPECT_TRUE(QFileInfo::exists(copy));
    // Choosing the menu item only asks: with no confirmation, the copy stays and the ending is not
    // called.
    EXPECT_EQ(ends, 0);
}

TEST_F(UninstallFormTest, ConfirmingRemovesSettingsAndCopyAndNothingComesBackAtExit) {
    delMe->show();
    // The ticks are delivered by hand, so the test need not wait for the real timer. They come
    // before the click because click() does nothing on a disabled button.
    for (int tick = 0; tick < 5; ++tick)
        delMe->Timer1Timer();
    delMe->Button->click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(ini));
    // The folder goes too, since it held nothing but the settings.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ini).absolutePath()));
    form->close(); // even a close after the removal writes nothing back
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST_F(UninstallFormTest, EndingFromTheEventLoopSkipsTheCloseHandlers) {
    form->uninstaller().setEnd({}); // the program's own ending
    form->show();
    // A zero timer fires once exec() is running, so the removal starts inside the event loop.
    QTimer::singleShot(0, form.get(), [this] { form->Deltete_Me(); });
    // Exit code 2 keeps a timeout apart from the expected 0.
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); }); // only if the ending failed
    EXPECT_EQ(QApplication::exec(), 0);
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(UninstallFormTest, RefusedProgramFileStaysAndTheNextStartUsesDefaults) {
    Seam seam;
    // Listing the folder of the copy as a system prefix makes the uninstaller refuse that file,
    // yet the settings are still erased.
    form->uninstaller().setSystemPrefixes({programs.path()});
    form->Deltete_Me();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(ini));
    ASSERT_EQ(seam.shown.size(), 1);
    EXPECT_TRUE(seam.shown[0].contains(QDir::toNativeSeparators(copy)));
    restart(); // the close writes nothing; the new start finds no settings
    // A count of 1.0 marks a first start; surviving settings would have given a higher one.
    EXPECT_EQ(form->launchCount(), 1.0);
}

TEST_F(UninstallFormTest, SettingsFolderWithOtherFilesIsKept) {
    const QString folder = QFileInfo(ini).absolutePath();
    // An empty foreign file is enough to keep the folder, while the INI file beside it is still
    // erased.
    QFile other(folder + "/other.conf");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(tl::eraseAllSettings());
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
}
