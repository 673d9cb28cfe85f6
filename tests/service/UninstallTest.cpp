// Uninstall: the batch file text, the program-file check, the removal on a copy and the confirmation window.
#include "FinalBatch.h"
#include "ProgramFileCheck.h"
#include "TDel_Me_Form.h"
#include "Uninstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

using Kind = tl::ProgramFileVerdict::Kind;

namespace {

/// A copy of this test's own program file in `dir`, never the build's own file.
QString copyOfProgram(const QTemporaryDir& dir, const QString& name = QStringLiteral("tracelynx")) {
    // `name` may hold a subfolder, such as "bin/tracelynx", so the folder is made first. A failed
    // copy marks the test as failed but the path is still returned.
    const QString copy = dir.filePath(name);
    QDir().mkpath(QFileInfo(copy).absolutePath());
    EXPECT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    return copy;
}

// Package lookup that finds no owner for whatever path it is given, so the other checks decide the
// verdict.
QString noPackage(const QString&) {
    return {};
}

} // namespace

TEST(FinalBatchTest, LinesForAwkwardPaths) {
    struct Case {
        const char* path;
        const char* quoted; // the path as lines 2 and 3 must carry it, quotes included
    };
    const Case cases[] = {
        {R"(C:\Tools\tracelynx.exe)", R"("C:\Tools\tracelynx.exe")"},
        {R"(C:\Program Files\Tracelynx\tracelynx.exe)", R"("C:\Program Files\Tracelynx\tracelynx.exe")"},
        {R"(C:\100%\tracelynx.exe)", R"("C:\100%%\tracelynx.exe")"},
        {R"(D:\%PATH%\tl.exe)", R"("D:\%%PATH%%\tl.exe")"},
        {R"(D:\R&D\tl.exe)", R"("D:\R&D\tl.exe")"},
        {R"(D:\a^b & %c%\tl.exe)", R"("D:\a^b & %%c%%\tl.exe")"},
        {R"(E:\示波器\tracelynx.exe)", R"("E:\示波器\tracelynx.exe")"},
    };
    for (const Case& c : cases) {
        const QString quoted = QString::fromUtf8(c.quoted);
        // The script deletes the program and jumps back to :try while the file still exists,
        // because Windows refuses to delete a running program. Only then does the last line delete
        // the batch file itself, which is %0.
        const QStringList expected = {":try", "del /q /f /a " + quoted, "if exist " + quoted + " goto try",
                                      "del /q /f /ah %0"};
        EXPECT_EQ(tl::finalBatchLines(QString::fromUtf8(c.path)), expected) << c.path;
        // The text form ends every line with CRLF, the last one included.
        EXPECT_EQ(tl::finalBatchText(QString::fromUtf8(c.path)), expected.join("\r\n") + "\r\n") << c.path;
    }
}

TEST(ProgramFileCheckTest, Verdicts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = copyOfProgram(dir);
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(copy, link));
    QTemporaryDir systemLike; // stands in for /usr: the check must refuse files below it
    const QString underSystem = copyOfProgram(systemLike, "bin/tracelynx");
    // The real prefixes stay in the list, since the last case below needs /usr to be refused as
    // well.
    const QStringList prefixes = tl::systemPrefixes() << systemLike.path();

    struct Case {
        QString path;
        Kind kind;
    };
    // The link is refused although its target is removable, so the check judges the link itself.
    // The two missing files show the order of the checks: under a system prefix the answer is
    // SystemFolder, elsewhere it is NotRegularFile.
    const Case cases[] = {
        {copy, Kind::Removable},
        {dir.path(), Kind::NotRegularFile},
        {link, Kind::NotRegularFile},
        {dir.filePath("missing"), Kind::NotRegularFile},
        {QStringLiteral("relative/tracelynx"), Kind::NotRegularFile},
        {underSystem, Kind::SystemFolder},
        {systemLike.path() + "/bin/../bin/tracelynx", Kind::SystemFolder},
        {QStringLiteral("/usr/bin/tracelynx-not-there"), Kind::SystemFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tl::checkProgramFile(c.path, prefixes, noPackage).kind, c.kind) << c.path.toStdString();
    // Only decided, never touched.
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(underSystem));
}

TEST(ProgramFileCheckTest, PackageFilesNameTheirPackage) {
    QTemporaryDir dir;
    const QString copy = copyOfProgram(dir);
    // Only the exact path of the copy has an owner, so the verdict depends on the check passing
    // that path to the lookup unchanged.
    const auto owner = [&](const QString& path) { return path == copy ? QStringLiteral("tracelynx") : QString(); };
    const tl::ProgramFileVerdict verdict = tl::checkProgramFile(copy, tl::systemPrefixes(), owner);
    EXPECT_EQ(verdict.kind, Kind::PackageOwned);
    EXPECT_EQ(verdict.package, "tracelynx");
    // A real packaged program of this machine, asked of dpkg itself.
    const QString env = QStringLiteral("/usr/bin/env");
    // Skipped where dpkg names no owner for the file, as on a system that does not use it.
    if (QFileInfo::exists(env) && !tl::dpkgOwnerOf(env).isEmpty()) {
        // This file also lies under a system prefix, so package ownership must win over
        // SystemFolder.
        EXPECT_EQ(tl::checkProgramFile(env).kind, Kind::PackageOwned);
    }
}

TEST(ProgramFileCheckTest, ReadOnlyFolderIsNotWritable) {
    // Permission bits do not hold root back, so the folder would still count as writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write everywhere";
    QTemporaryDir dir;
    const QString copy = copyOfProgram(dir, "ro/tracelynx");
    const QString folder = QFileInfo(copy).absolutePath();
    // The folder is locked, not the file, because deleting a file needs write permission on the
    // folder that holds it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(tl::checkProgramFile(copy, tl::systemPrefixes(), noPackage).kind, Kind::NotWritable);
    // Write permission is given back so that QTemporaryDir can empty and remove the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs the uninstaller against a throwaway copy, with its outside effects replaced by counters and
// a list. GoogleTest builds a new fixture for each test, so the counts start at zero. The
// callbacks capture `this`, and `remover` is declared last so that the members they use are built
// before it and destroyed after it.
class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no removal runs before the
        // copy has been set.
        ASSERT_TRUE(dir.isValid());
        copy = copyOfProgram(dir);
        remover.setProgramFile(copy);
        remover.setPackageLookup(noPackage);
        // Ending the program is only counted; really quitting would take the test process down.
        remover.setEnd([this] { ++ends; });
    }
    QTemporaryDir dir;
    QString copy;
    int erased = 0;
    int ends = 0;
    QStringList told;
    // The first callback counts the call and reports success in one step: the first call raises
    // `erased` to 1, and 1 > 0 is true.
    tl::Uninstaller remover{[this] { return ++erased > 0; }, [this](const QString& text) { told << text; }};
};

TEST_F(UninstallerTest, SafeCopyIsDeletedAndTheProgramEnds) {
    EXPECT_TRUE(remover.Deltete_Me());
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(ends, 1);
}

TEST_F(UninstallerTest, FileUnderSystemPrefixStaysAndTheUserIsTold) {
    // The copy lies directly in this folder, which makes it a system file for the check.
    remover.setSystemPrefixes({dir.path()});
    // Keeping the file still counts as success: the settings are erased, the user is told and the
    // program ends.
    EXPECT_TRUE(remover.Deltete_Me());
    EXPECT_EQ(erased, 1);
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Tracelynx 的配置信息已清除。\r\n"));
    EXPECT_TRUE(told[0].contains(copy));
    EXPECT_EQ(ends, 1);
}

TEST_F(UninstallerTest, PackagedProgramPointsToThePackageManager) {
    // Replaces the lookup from SetUp. The name returned here must reappear in the command shown to
    // the user.
    remover.setPackageLookup([](const QString&) { return QStringLiteral("tracelynx"); });
    remover.Deltete_Me();
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("sudo apt remove tracelynx"));
}

TEST_F(UninstallerTest, NothingBesideTheProgramIsTouched) {
    const QString data = dir.filePath("Data/capture.csv");
    QDir().mkpath(QFileInfo(data).absolutePath());
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    remover.Deltete_Me();
    EXPECT_TRUE(QFileInfo::exists(data));
    // No batch file may be left beside the program either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(tl::kFinalBatchName)));
}

TEST(DelMeFormTest, Design) {
    TDel_Me_Form form;
    EXPECT_EQ(form.windowTitle(), "卸载 Tracelynx");
    EXPECT_EQ(form.size(), QSize(245, 79));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // The mask is nonzero if even one of these flags is set, so all four must be absent.
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Label->text(), "  此操作将从本机中彻底删除 Quillmarsh\n"
                                  "并清除其在使用过程中而产生的配置信息！\n"
                                  "                            确定删除？");
    EXPECT_EQ(form.Label->palette().color(QPalette::WindowText), QColor(202, 0, 202));
    EXPECT_EQ(form.Button->text(), "我确定要删除  Quillmarsh ！");
    EXPECT_EQ(form.Button->width(), 245);
    EXPECT_EQ(form.Timer1->interval(), 1000);
    // The countdown must not run before the window is shown.
    EXPECT_FALSE(form.Timer1->isActive());
    // Nothing clipped: the three lines fit above the button.
    const QRect text = form.Label->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, form.Label->text());
    // The text was measured in a rectangle far larger than the window, so these are its full,
    // unclipped sizes.
    EXPECT_LE(text.width(), form.Label->width());
    EXPECT_LE(form.Label->geometry().top() + text.height(), form.Button->geometry().top());
}

TEST(DelMeFormTest, CountdownUnlocksAtTheFifthTickAndRestartsOnEveryShowing) {
    TDel_Me_Form form;
    QSignalSpy confirmed(&form, &TDel_Me_Form::removalConfirmed);
    // The second showing must begin at (5) again, although the first ran down to the unlocked
    // button.
    for (int showing = 0; showing < 2; ++showing) {
        form.show();
        EXPECT_TRUE(form.Timer1->isActive());
        // Captions as they stand before each tick: the first tick turns (5) into (4), and the
        // fifth turns (1) into the bare caption.
        const char* captions[] = {"(5) ", "(4) ", "(3) ", "(2) ", "(1) "};
        for (int tick = 0; tick < 5; ++tick) {
            EXPECT_EQ(form.Button->text(), captions[tick] + TDel_Me_Form::baseCaption()) << tick;
            EXPECT_FALSE(form.Button->isEnabled()) << tick;
            QTest::mouseClick(form.Button, Qt::LeftButton); // refused while locked
            // Ticks are made by hand, so the test need not wait for the one-second timer.
            form.Timer1Timer();
        }
        EXPECT_EQ(form.Button->text(), TDel_Me_Form::baseCaption());
        EXPECT_TRUE(form.Button->isEnabled());
        EXPECT_FALSE(form.Timer1->isActive());
        // Dismissed without confirming: by the system's close command, then by Escape.
        if (showing == 0)
            form.close();
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.Timer1->isActive());
    }
    // The spy covers both showings: neither the ten clicks on the locked button nor the two
    // dismissals may confirm the removal.
    EXPECT_EQ(confirmed.count(), 0);
}

TEST(DelMeFormTest, ConfirmClosesTheWindowThenAsksForTheRemoval) {
    TDel_Me_Form form;
    // Starts as true so that the test also fails if the signal never arrives.
    bool visibleAtConfirm = true;
    // The slot runs directly inside the emit, so it sees whether the window was already closed at
    // that moment.
    QObject::connect(&form, &TDel_Me_Form::removalConfirmed, [&] { visibleAtConfirm = form.isVisible(); });
    QSignalSpy confirmed(&form, &TDel_Me_Form::removalConfirmed);
    form.show();
    for (int tick = 0; tick < 5; ++tick)
        form.Timer1Timer();
    QTest::mouseClick(form.Button, Qt::LeftButton);
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(visibleAtConfirm);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(DelMeFormTest, RealTimerCountsDown) {
    TDel_Me_Form form;
    form.Timer1->setInterval(1); // same ticks, sooner
    form.show();
    // qWaitFor runs the event loop, which lets the timer fire, and returns as soon as the button
    // unlocks. The 10000 ms are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Button->isEnabled(); }, 10000));
    EXPECT_EQ(form.countdown(), 0);
}
