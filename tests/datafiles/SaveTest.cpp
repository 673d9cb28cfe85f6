// Saving from the real main window: quick save, the save dialog, pictures, quick capture, counters.
#include "DataFormFixture.h"

#include "CaptionBar.h"
#include "FileNames.h"
#include "Hdf5Capture.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "RawRecordingControl.h"
#include "SampleModel.h"
#include "TestDisks.h"

#include <QAction>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace tl::test {
namespace {

// Drives the main window's save commands and checks both the files left on disk and what the user
// is told. Tests feed samples where they need them, run a command by direct call, menu action or
// key, then find the result by name pattern in the data folder or at a chosen path. Dialog answers
// are set up before the command runs, because a modal dialog holds up the command that opened it.
// Quick saves and captures draw on one counter, while the save dialog numbers its proposals with
// another. The failure tests make real file operations fail.
const QString kStem = QStringLiteral(R"(Tracelynx-OutPut\[\d\d-\d{1,2}-\d{1,2} \d\d_\d\d\]-)");

class SaveTest : public DataFormTest {
protected:
    // Three samples on two channels: CH1 gets 1.5, 2, -0.25 and CH2 gets 0, 0.1, 3. The expected
    // texts and array lengths below spell these values out, so a change here must be carried into
    // them.
    void feedWorkedExample() {
        feed({1.5f, 0.0f});
        feed({2.0f, 0.1f});
        feed({-0.25f, 3.0f});
    }
    /// The one file of the data folder whose name ends in "-<counter>.<ext>".
    QString savedFile(int counter, const QString& ext) const {
        // The time part is matched by shape only, so a minute that turns during a test does no
        // harm. The escaped dot right after the counter keeps the number exact: 1 accepts "-1.csv"
        // but not "-11.csv".
        const QRegularExpression re(QStringLiteral("^") + kStem + QString::number(counter) + QStringLiteral("\\.") +
                                    ext + QStringLiteral("$"));
        for (const QString& name : filesIn(dataFolder()))
            if (re.match(name).hasMatch())
                return dataFolder() + name;
        // An empty result means no name matched; callers test for that before they read the file.
        return {};
    }
};

// One row per channel with CRLF line ends. CH2's 0.1 is stored as a float, and that float written
// with 15 significant digits is 0.100000001490116; 1.5, 2 and -0.25 are exact in binary and stay
// short.
const QByteArray kWorkedCsv = "Tracelynx,1,2,3\r\nCH1:,1.5,2,-0.25\r\nCH2:,0,0.100000001490116,3\r\n";

TEST_F(SaveTest, QuickSaveWritesTheTracesAsCsvIntoTheDataFolder) {
    EXPECT_EQ(form->dataFiles()->dataFolder(), dataFolder());
    EXPECT_FALSE(form->dataFiles()->dataFolderFlag()) << "the folder is not created at start";
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
    EXPECT_EQ(form->rawRecording()->folder(), dataFolder()) << "raw recordings share the folder";
    feedWorkedExample();
    form->Set_Channel_Shown(2, false); // a hidden channel is written like a shown one
    form->Quick_Save_Data();
    const QString path = savedFile(1, QStringLiteral("csv"));
    ASSERT_FALSE(path.isEmpty()) << filesIn(dataFolder()).join(' ').toStdString();
    EXPECT_EQ(readAll(path), kWorkedCsv);
    EXPECT_TRUE(form->captionBar()->noticeVisible());
    EXPECT_EQ(form->captionBar()->noticeText(),
              QStringLiteral("数据已保存在：") + dataFolder() + QStringLiteral(" 目录下"));
    EXPECT_TRUE(form->noticeTimer()->isActive());
    // Runs the timer's handler directly, so the test need not wait for the notice to expire.
    form->TimerxTimer3();
    EXPECT_FALSE(form->captionBar()->noticeVisible());
    EXPECT_FALSE(form->dataFiles()->dataFolderFlag()) << "creating the folder does not set the flag";
    EXPECT_FALSE(form->paused()) << "quick save leaves the pause alone";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// Save, capture, save must give 1.csv, 2.bmp, 3.csv. With a counter for each kind the names would
// be 1.csv, 1.bmp, 2.csv, and the lookups for 2.bmp and 3.csv would come back empty.
TEST_F(SaveTest, QuickSavesAndCapturesShareOneCounter) {
    feedWorkedExample();
    form->show();
    form->Quick_Save_Data();
    form->Quick_Screen_Capture();
    form->Quick_Save_Data();
    EXPECT_FALSE(savedFile(1, QStringLiteral("csv")).isEmpty());
    EXPECT_FALSE(savedFile(2, QStringLiteral("bmp")).isEmpty());
    EXPECT_FALSE(savedFile(3, QStringLiteral("csv")).isEmpty());
    EXPECT_EQ(filesIn(dataFolder()).size(), 3) << filesIn(dataFolder()).join(' ').toStdString();
    EXPECT_TRUE(form->dataFiles()->dataFolderFlag()) << "a capture that created the folder sets the flag";
    // The last command was a save, so its wording for data must have replaced the capture's
    // wording for pictures.
    EXPECT_EQ(form->captionBar()->noticeText(),
              QStringLiteral("数据已保存在：") + dataFolder() + QStringLiteral(" 目录下"));
}

// The folder is made even when there is nothing to write, but the counter stays at 0, so an empty
// attempt uses up no number. Unlike the save dialog's command, quick save gives no message here.
TEST_F(SaveTest, QuickSaveWithoutDataCreatesTheFolderButNoFile) {
    form->Quick_Save_Data();
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_TRUE(filesIn(dataFolder()).isEmpty());
    EXPECT_EQ(form->dataFiles()->quickFileCounter(), 0);
    EXPECT_FALSE(form->captionBar()->noticeVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SaveTest, AFolderThatCannotBeCreatedSilencesQuickSaveAndCapture) {
    feedWorkedExample();
    // A plain file stands where a parent folder would be needed, so creating the path fails for
    // every user, root included, which a permission bit would not ensure.
    const QString blocker = writeFile(QStringLiteral("plainfile"), "x");
    form->dataFiles()->setDataFolder(blocker + QStringLiteral("/Orbvex/Tracelynx/"));
    form->Quick_Save_Data();
    form->Quick_Screen_Capture();
    EXPECT_EQ(form->dataFiles()->quickFileCounter(), 0);
    EXPECT_FALSE(form->captionBar()->noticeVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(SaveTest, AQuickSaveThatCannotWriteSaysSoAndLeavesNoFile) {
    feedWorkedExample();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    // The next names (this minute or the next) are taken by folders, so the file cannot be written.
    const QDateTime now = QDateTime::currentDateTime();
    // The minute is part of the name and may turn before the save runs, so both candidate names
    // are blocked. A folder cannot be opened for writing as a file, whatever the user's rights.
    for (const QDateTime& t : {now, now.addSecs(60)}) {
        // Built with the program's own name function, so the blocked name is the one the save will
        // choose; the 1 is the number the first quick save takes.
        const QString stem = QString::fromStdString(
            fileNameStem({t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute()}, 1));
        ASSERT_TRUE(QDir().mkpath(dataFolder() + stem + QStringLiteral(".csv")));
    }
    form->Quick_Save_Data();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("数据保存失败！\r\n"))) << messages[0].toStdString();
    EXPECT_FALSE(form->captionBar()->noticeVisible());
    // Only the blocking folders may be listed; a regular file here would be a remnant of the
    // failed save.
    for (const QString& name : filesIn(dataFolder()))
        EXPECT_TRUE(QFileInfo(dataFolder() + name).isDir()) << "left behind: " << name.toStdString();
}

TEST_F(SaveTest, AQuickSaveOntoAFullDiskSaysWhyAndLeavesNothing) {
    // 64 KiB is well below the size of the text, so the disk runs full during the save and not at
    // its start.
    SmallTmpfs disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here";
    // About 170 KB of text: ten channels of 1000 values of 17 characters.
    for (int i = 0; i < 1000; ++i) {
        std::vector<float> v(10);
        // Values run from 0.1 at i=0, k=0 to about 10.099 at i=999, k=9. Steps of 0.001 are mostly
        // inexact as floats and so print with many digits: the first is 0.100000001490116, which
        // is 17 characters.
        for (int k = 0; k < 10; ++k)
            v[k] = 0.1f + static_cast<float>(i * 10 + k) * 1.0e-3f;
        feed(v);
    }
    form->dataFiles()->setDataFolder(disk.folder());
    form->Quick_Save_Data();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("数据保存失败！\r\n"))) << messages[0].toStdString();
    // The system's own reason, "No space left on device", has to reach the user along with the
    // fixed opening words.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("space"), Qt::CaseInsensitive)) << messages[0].toStdString();
    EXPECT_FALSE(form->captionBar()->noticeVisible());
    EXPECT_TRUE(filesIn(disk.folder()).isEmpty()) << filesIn(disk.folder()).join(' ').toStdString();
}

// Two dialogs run without any message of success or failure, yet the proposed number goes from 1
// to 2: opening the dialog uses up a number, whether or not a file follows.
TEST_F(SaveTest, SaveDialogProposesTheCountedNameAndTheCsvFilterFirst) {
    feedWorkedExample();
    Proposal first, second;
    answerFileDialog(QString(), 0, &first);
    form->Menu_Save_ItemClick();
    answerFileDialog(QString(), 0, &second);
    form->Menu_Save_ItemClick();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + kStem + QStringLiteral("1$")).match(first.fileName).hasMatch())
        << first.fileName.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^") + kStem + QStringLiteral("2$")).match(second.fileName).hasMatch())
        << second.fileName.toStdString();
    // Position 1 in this list, counted from 0, is the CSV filter; the table in a later test calls
    // the same filter number 2 because it counts from 1.
    EXPECT_EQ(first.filter, DataFilesControl::saveFilters().at(1));
    EXPECT_TRUE(form->paused()) << "the dialog leaves the display paused";
    EXPECT_FALSE(form->digitsHidden()) << "and the digit displays shown";
    EXPECT_TRUE(messages.isEmpty());
}

// The check for data comes before anything else the command does: no number is used and the
// display is not paused, as it would be once the dialog had opened.
TEST_F(SaveTest, NothingToSaveIsSaidWithoutADialog) {
    form->Menu_Save_ItemClick();
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有数据可以保存！")});
    EXPECT_EQ(form->dataFiles()->saveCounter(), 0);
    EXPECT_FALSE(form->paused());
}

struct DialogCase {
    const char* typed;
    // Counted from 1 in the order of saveFilters(), so 7 means at(6).
    int filter;
    // The name expected on disk: "table" with filter 2 becomes "table.csv", while "run.csv" with
    // filter 1 keeps its suffix and still gets the text layout.
    const char* written;
    const char* kind; ///< "txt", "csv", "h5", "columns" or an image format
};

TEST_F(SaveTest, TheFilterDecidesTheLayoutAndABareNameGetsItsExtension) {
    feedWorkedExample();
    form->Hide_Digital_Num_ItemClick(); // hidden before: shown after
    const DialogCase cases[] = {
        {"run.csv", 1, "run.csv", "txt"},     {"table", 2, "table.csv", "csv"},   {"run", 5, "run.png", "PNG"},
        {"chart", 4, "chart.jpg", "JPEG"},    {"shot.bmp", 3, "shot.bmp", "BMP"}, {"whole", 6, "whole.h5", "h5"},
        {"sheet", 7, "sheet.csv", "columns"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The messages are compared as a whole list, so those of the case before must go first.
        messages.clear();
        answerFileDialog(home.filePath(QString::fromLatin1(c.typed)), c.filter);
        form->Menu_Save_ItemClick();
        EXPECT_EQ(form->dataFiles()->saveFilterIndex(), c.filter);
        const QString path = home.filePath(QString::fromLatin1(c.written));
        const QByteArray bytes = readAll(path);
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == QLatin1String("csv")) {
            EXPECT_EQ(bytes, kWorkedCsv);
        } else if (kind == QLatin1String("columns")) {
            // Here each row is a sample and the index starts at 1, whereas the plain CSV layout
            // has a row for each channel.
            EXPECT_EQ(bytes, "index,CH1,CH2\r\n1,1.5,0\r\n2,2,0.100000001490116\r\n3,-0.25,3\r\n");
        } else if (kind == QLatin1String("h5")) {
            SampleModel back;
            // The reader returns an error text, so an empty string means success; on failure the
            // assertion prints the reason.
            ASSERT_EQ(hdf5::read(QFile::encodeName(path).toStdString(), back), "");
            EXPECT_EQ(back.trace(0).size(), 3u);
            // Compared exactly: the float comes back as it was stored, without a detour through
            // decimal text.
            EXPECT_EQ(back.trace(1).value(1), 0.1f);
            EXPECT_EQ(back.trace(2).size(), 0u);
        } else if (kind == QLatin1String("txt")) {
            EXPECT_TRUE(bytes.contains("  ### Generated by Quillmarsh Version 3.5 ###\r\n\r\nCH1_Data_OutPut[3]={\r\n"
                                       "1.5,2,-0.25};\r\n"));
        } else {
            QImage image;
            ASSERT_TRUE(image.loadFromData(bytes, c.kind)) << c.written;
            EXPECT_EQ(image.size(), form->chart()->size());
            // A point just inside the corner. The limit applies to the sum of red, green and blue
            // and is above zero because JPEG may shift black by a few levels.
            const QColor corner = image.pixelColor(1, 1);
            EXPECT_LT(corner.red() + corner.green() + corner.blue(), 40) << "the chart's black background";
        }
        const bool dataLayout = kind == QLatin1String("csv") || kind == QLatin1String("txt") ||
                                kind == QLatin1String("h5") || kind == QLatin1String("columns");
        // Data layouts end with a completion message; picture formats finish silently.
        EXPECT_EQ(messages, dataLayout ? QStringList{QStringLiteral("数据保存完毕！")} : QStringList());
        // Only the first case starts with the digits hidden. The picture cases check that hiding
        // them for the drawing is undone afterwards.
        EXPECT_FALSE(form->digitsHidden());
    }
    // The last filter chosen is the next dialog's first.
    Proposal next;
    answerFileDialog(QString(), 0, &next);
    form->Menu_Save_ItemClick();
    EXPECT_EQ(next.filter, DataFilesControl::saveFilters().at(6));
}

// The dialog asks before it replaces a file, also when the filter's suffix completes a bare name.
TEST_F(SaveTest, SaveAsAsksBeforeReplacingAFile) {
    feedWorkedExample();
    const QString existing = home.filePath(QStringLiteral("kept.csv"));
    {
        // The inner block closes the file, so its content is on disk before the dialog looks for
        // it.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // The refusal has to come first: once the file is replaced, "precious" is gone and the keep
    // case could not be checked.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        messages.clear();
        QString asked;
        whenModal<QFileDialog>([&](QFileDialog* d) {
            // Selects the CSV filter, whose suffix turns the bare "kept" into the existing
            // kept.csv.
            d->selectNameFilter(d->nameFilters().at(1));
            d->setDirectory(home.path());
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("kept"));
            // Set up before accept(), which opens the question and does not return until it is
            // answered.
            whenModal<QMessageBox>([&](QMessageBox* box) {
                asked = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // legal, and being virtual it still runs the file dialog's own version with its
            // overwrite check.
            static_cast<QDialog*>(d)->accept();
            if (d->isVisible()) // "No" leaves the user in the dialog, who then cancels
                d->reject();
        });
        form->Menu_Save_ItemClick();
        EXPECT_TRUE(asked.contains(QStringLiteral("kept.csv"))) << asked.toStdString();
        EXPECT_EQ(readAll(existing), replace ? kWorkedCsv : QByteArray("precious"));
        EXPECT_EQ(messages, replace ? QStringList{QStringLiteral("数据保存完毕！")} : QStringList());
    }
}

TEST_F(SaveTest, ChartPicturesAreDrawnWithTheDigitDisplaysHidden) {
    feedWorkedExample();
    form->show();
    answerFileDialog(home.filePath(QStringLiteral("hidden.png")), 5);
    form->Menu_Save_ItemClick();
    QImage picture(home.filePath(QStringLiteral("hidden.png")));
    ASSERT_FALSE(picture.isNull());
    // Where the digit display column stands while shown, the picture has the plot's right part.
    const QImage shownGrab = form->chart()->grab().toImage();
    EXPECT_EQ(picture.size(), shownGrab.size());
    // The middle of the column that the displays take up at the right edge.
    const int x = form->chart()->width() - tl::ScopeChart::kDisplayColumnMargin / 2;
    int differing = 0;
    // Every fourth row is compared, so a chart 400 pixels high gives 100 samples, of which more
    // than 10 must differ.
    for (int y = 0; y < picture.height(); y += 4)
        differing += picture.pixel(x, y) != shownGrab.pixel(x, y);
    EXPECT_GT(differing, 10) << "the picture shows the displays' column";
}

TEST_F(SaveTest, AFailedDialogSaveIsReportedAndTheDigitsComeBack) {
    UnwritableFolder folder;
    if (!folder.usable())
        GTEST_SKIP() << "no folder that this user cannot write";
    feedWorkedExample();
    // Filter 2 is CSV, so this goes through the data writer and not through the picture code.
    answerFileDialog(folder.folder() + QStringLiteral("tracelynx.csv"), 2);
    form->Menu_Save_ItemClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("数据保存失败！\r\n"))) << messages[0].toStdString();
    EXPECT_FALSE(form->digitsHidden());
    EXPECT_TRUE(filesIn(folder.folder()).isEmpty());
}

TEST_F(SaveTest, TheMenuItemsRunTheCommands) {
    EXPECT_TRUE(form->mainMenus()->Menu_Save_Item->isEnabled());
    EXPECT_TRUE(form->mainMenus()->Normal_Load_Item->isEnabled());
    form->mainMenus()->Menu_Save_Item->trigger();
    // This message comes from the save command itself, so it proves that the menu action is
    // connected, without a dialog to answer.
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有数据可以保存！")});
}

// F11, F12, Alt+S and Alt+O reach the commands through the main window's one key handler.
TEST_F(SaveTest, TheKeysReachTheCommands) {
    feedWorkedExample();
    form->show();
    // The key events go to the native window, which has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form->windowHandle(), Qt::Key_F11);
    QTest::keyClick(form->windowHandle(), Qt::Key_F12);
    EXPECT_FALSE(savedFile(1, QStringLiteral("csv")).isEmpty());
    EXPECT_FALSE(savedFile(2, QStringLiteral("bmp")).isEmpty());
    Proposal save, open;
    answerFileDialog(QString(), 0, &save);
    QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::AltModifier);
    // The quick save and the capture have already used 1 and 2, yet the dialog proposes 1, because
    // its counter is separate.
    EXPECT_TRUE(save.fileName.endsWith(QStringLiteral("]-1"))) << save.fileName.toStdString();
    answerFileDialog(QString(), 0, &open);
    QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(open.filter, QStringLiteral("文本表格(*.csv) (*.csv)"));
}

TEST_F(SaveTest, QuickCaptureIsTheWindowsScreenArea) {
    feedWorkedExample();
    form->show();
    // Brings the displays up to date and lets pending paint events run, since the capture takes
    // what is on the screen.
    form->refreshDisplays();
    QCoreApplication::processEvents();
    form->Quick_Screen_Capture();
    const QString path = savedFile(1, QStringLiteral("bmp"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path, "BMP");
    ASSERT_FALSE(shot.isNull());
    // frameGeometry() includes the window frame, where there is one, so the picture covers more
    // than the client area.
    EXPECT_EQ(shot.size(), form->frameGeometry().size());
    EXPECT_FALSE(form->dataFiles()->captureGuard());
    EXPECT_EQ(form->captionBar()->noticeText(),
              QStringLiteral("图像已保存在：") + dataFolder() + QStringLiteral(" 目录下"));
}

} // namespace
} // namespace tl::test
