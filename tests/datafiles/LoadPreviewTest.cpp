// The load preview against the capture on screen: leaving it changes nothing, only a confirmed load
// clears the traces, and a refused file or an unreadable first sample says why.
#include "DataFormFixture.h"

#include "HorizontalAxisControl.h"
#include "Language.h"
#include "SevenSegmentDisplay.h"
#include "StatusPanel.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace tl::test {
namespace {

/// A row-layout CSV text of `lines` lines: the header and lines - 1 channels of `samples` values.
QByteArray rowFile(int lines, int samples, QByteArray firstCell = {}) {
    // rowFile(3, 5) gives the header, then CH1 with 100 to 104 and CH2 with 200 to 204: value i of
    // channel k is k * 100 + i, so a misplaced value shows where it came from. With lines = 1 only
    // the header is written.
    QByteArray text = "Tracelynx";
    for (int i = 1; i <= samples; ++i)
        text += "," + QByteArray::number(i);
    text += "\r\n";
    for (int k = 1; k < lines; ++k) {
        text += "CH" + QByteArray::number(k) + ":";
        // firstCell replaces only the first value of channel 2, so it needs at least three lines
        // to have an effect. An empty firstCell means the usual number.
        for (int i = 0; i < samples; ++i)
            text += "," + (i == 0 && k == 2 && !firstCell.isEmpty() ? firstCell : QByteArray::number(k * 100 + i));
        text += "\r\n";
    }
    return text;
}

/// What the window shows of a capture: every trace, the counters and the digit displays.
struct Shown {
    std::vector<std::vector<float>> traces;
    std::int32_t sampleIndex = 0;
    QString received, rate;
    std::vector<double> digits;
    std::vector<bool> channels;
    bool scrolling = false;
    // Compares floats by value, so a NaN in a trace would make two equal snapshots differ. The
    // pause state is not a member, and tests that care about it must check it themselves.
    bool operator==(const Shown&) const = default;
};

// Gives the tests a capture to lose and a way to notice the loss: captureSomething() fills the
// traces, and shown() is taken before and after a load attempt and compared.
class LoadPreviewTest : public DataFormTest {
protected:
    // Channel numbers run from 1 for the widgets and channelShown() but from 0 for the model's
    // traces. Widgets are looked up by object name and used at once, so those names must exist in
    // the window.
    Shown shown() const {
        Shown s;
        for (int c = 1; c <= 10; ++c) {
            const TraceStore& t = form->model().trace(c - 1);
            std::vector<float> values;
            for (std::size_t i = 0; i < t.size(); ++i)
                values.push_back(t.value(i));
            s.traces.push_back(std::move(values));
            s.digits.push_back(form->findChild<SevenSegmentDisplay*>(QStringLiteral("CH%1_Data").arg(c))->value());
            s.channels.push_back(form->channelShown(c));
        }
        s.sampleIndex = form->sampleIndex();
        s.received = form->findChild<StatusPanel*>(QStringLiteral("Rcv_Count_Label"))->text();
        s.rate = form->findChild<StatusPanel*>(QStringLiteral("Fps_Count_Label"))->text();
        s.scrolling = form->findChild<QAction*>(QStringLiteral("Fixed_Dot_Dis_Item"))->isChecked();
        return s;
    }
    /// A capture of three channels the load must not destroy unless confirmed.
    void captureSomething() {
        // Pause_All_ItemClick toggles, so it may be called only while paused. An earlier load
        // command leaves the window paused.
        if (form->paused())
            form->Pause_All_ItemClick();
        // Samples are added to whatever is there: after a load of seven samples the expected count
        // is 47, not 40.
        const std::size_t had = points(1);
        for (int i = 0; i < 40; ++i)
            feed({float(i), float(2 * i), float(-i)});
        form->refreshDisplays();
        ASSERT_EQ(points(1), had + 40);
    }
};

// One way to leave the preview. leave runs while the modal preview is open and has to close it,
// replay is the state given to Message_Button beforehand, and other is a second file for the ways
// that reload.
struct LeaveCase {
    const char* name;
    bool replay;
    std::function<void(TData_In_Form*, const QString& other)> leave;
};

TEST_F(LoadPreviewTest, APreviewLeftWithoutLoadingChangesNothing) {
    const LeaveCase cases[] = {
        {"Escape", false, [](TData_In_Form* p, const QString&) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"Escape in replay mode", true, [](TData_In_Form* p, const QString&) { QTest::keyClick(p, Qt::Key_Escape); }},
        // The window system's close request takes this way from the title bar's button.
        {"close button", false, [](TData_In_Form* p, const QString&) { p->windowHandle()->close(); }},
        {"another file taken, then Escape", false,
         [](TData_In_Form* p, const QString& other) {
             // The answer must be set before the click that asks for a file. The count of 9 proves
             // that the second file was really taken before Escape.
             answerFileDialog(other);
             p->Reload_Button->click();
             EXPECT_EQ(p->Label2->text(), QStringLiteral("9"));
             QTest::keyClick(p, Qt::Key_Escape);
         }},
        {"another file cancelled, then the close button", true,
         [](TData_In_Form* p, const QString&) {
             // A null name stands for a cancelled file dialog. The close request then has to work
             // on the file first opened.
             answerFileDialog(QString());
             p->Reload_Button->click();
             p->windowHandle()->close();
         }},
    };
    // The two files differ in sample count, 5 against 9, so the preview's count tells which one it
    // holds.
    const QString path = writeFile(QStringLiteral("five.csv"), rowFile(3, 5));
    const QString other = writeFile(QStringLiteral("nine.csv"), rowFile(2, 9));
    captureSomething();
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (form->paused())
            form->Pause_All_ItemClick(); // the load command pauses; each round starts from a running display
        // Taken after the pause is lifted and before any dialog opens, so any difference found
        // later comes from the preview.
        const Shown before = shown();
        EXPECT_TRUE(preview->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        bool shownWhileOpen = false;
        // Both answers are set up before Normal_Load_ItemClick, because that call opens the file
        // dialog and then the preview.
        answerFileDialog(path);
        whenModal<TData_In_Form>([&](TData_In_Form* p) {
            p->Message_Button->setChecked(c.replay);
            shownWhileOpen = shown() == before;
            c.leave(p, other);
        });
        form->Normal_Load_ItemClick();
        // Runs what closing the preview may have queued, so that a feeding started late would
        // still show in the checks below.
        QCoreApplication::processEvents();
        EXPECT_FALSE(preview->isVisible());
        EXPECT_TRUE(shownWhileOpen) << "the open preview has not touched the capture";
        EXPECT_EQ(shown(), before);
        EXPECT_FALSE(loader().feeding());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(form->paused()) << "the load command's pause stays, as designed";
    }
}

TEST_F(LoadPreviewTest, OnlyAConfirmedLoadClearsTheCapture) {
    // Both modes run on the same window. The second round starts with the seven loaded samples
    // plus 40 new ones, so the old capture must go again.
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "normal");
        captureSomething(); // a second round adds to the first load's traces
        messages.clear();
        const QString path = writeFile(QStringLiteral("seven.csv"), rowFile(3, 7));
        const std::size_t before = points(1);
        std::size_t whileOpen = 0;
        answerFileDialog(path);
        whenModal<TData_In_Form>([&](TData_In_Form* p) {
            // Counted inside the open preview, before the confirm, to show that opening the file
            // alone removes nothing.
            whileOpen = points(1);
            p->Message_Button->setChecked(replay);
            p->Rate_SpinBox->setValue(100000);
            p->Load_Button->click();
        });
        form->Normal_Load_ItemClick();
        waitForFeeding();
        EXPECT_EQ(whileOpen, before);
        ASSERT_EQ(points(1), 7u) << "the old capture went at the confirm, the file's samples came";
        // Channel 2 starts at 2 * 100 + 0 = 200.
        EXPECT_EQ(form->model().trace(1).value(0), 200.0f);
        // The file has two channels, yet channel 3 also gets seven samples, all taken at the
        // file's length. The next check shows that the first of them is 0 and not the old
        // capture's value.
        EXPECT_EQ(points(3), 7u);
        EXPECT_EQ(form->model().trace(2).value(0), 0.0f) << "channel 3 is not in the file";
        EXPECT_EQ(form->sampleIndex(), 7);
        EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    }
}

// A file that can be confirmed in the preview but must not load. A null bytes, unlike an empty
// one, selects the oversized file.
struct RefusedCase {
    const char* name;
    QByteArray bytes;    ///< the file confirmed
    bool reloaded;       ///< taken by "重新载入" (which skips the load command's own checks)
    const char* message; ///< after "载入数据错误！\r\n"
};

TEST_F(LoadPreviewTest, ARefusedFileSaysWhyAndTheUserCanLeave) {
    const RefusedCase cases[] = {
        {"header alone", rowFile(1, 5), false, "第 1 行之后没有通道数据行。"},
        {"eleven channels", rowFile(12, 5), false, "第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 12 行。"},
        {"forty lines", rowFile(40, 3), false, "第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 40 行。"},
        {"an empty file taken again", "", true, "文件是空的。"},
        {"header alone taken again", rowFile(1, 3), true, "第 1 行之后没有通道数据行。"},
        {"a file too large taken again", {}, true, "文件大于 256 MB。"},
    };
    const QString big = writeFile(QStringLiteral("big.csv"), "Tracelynx,1\r\nCH1:,1\r\n");
    // Grows the small file to 1 GiB, four times the limit named in the message, without building
    // that much text in memory.
    ASSERT_TRUE(QFile::resize(big, qint64(1) << 30));
    const QString good = writeFile(QStringLiteral("good.csv"), rowFile(3, 4));
    captureSomething();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const Shown before = shown();
        // isNull() is true only for the case written as {}. The case written as "" is empty but
        // not null, so it does produce a file, one of zero bytes.
        const QString bad = c.bytes.isNull() ? big : writeFile(QStringLiteral("bad.csv"), c.bytes);
        bool stayed = false;
        // The reloaded cases open the good file first so that the preview appears, then take the
        // bad one from inside it.
        answerFileDialog(c.reloaded ? good : bad);
        whenModal<TData_In_Form>([&](TData_In_Form* p) {
            if (c.reloaded) {
                answerFileDialog(bad);
                p->Reload_Button->click();
            }
            p->Load_Button->click();
            // Read between the click and Escape: a refused file must leave the preview open so
            // that the user can choose another. Escape then ends the modal dialog.
            stayed = p->isVisible();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        form->Normal_Load_ItemClick();
        QCoreApplication::processEvents();
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(preview->isVisible());
        // Exactly one message is expected, so taking the bad file again must stay silent and only
        // the confirm may report it.
        EXPECT_EQ(messages, QStringList{QStringLiteral("载入数据错误！\r\n") + QString::fromUtf8(c.message)});
        EXPECT_EQ(shown(), before);
    }
}

// The reasons are bound texts: the English interface gives them in English.
TEST_F(LoadPreviewTest, TheReasonsFollowTheInterfaceLanguage) {
    LanguageSwitch languages; // its translators go with it
    ASSERT_TRUE(languages.apply(Language::English));
    const QString header = writeFile(QStringLiteral("header.csv"), rowFile(1, 3));
    answerFileDialog(header);
    whenModal<TData_In_Form>([](TData_In_Form* p) {
        p->Load_Button->click();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    form->Normal_Load_ItemClick();
    // messages is not cleared between the two loads, so the list below holds both reasons in
    // order: one from the preview's confirm, one from a first value that cannot be read.
    load(writeFile(QStringLiteral("first.csv"), rowFile(3, 4, "abc")));
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Error loading the data!\r\nNo channel line follows line 1."),
                           QStringLiteral("Nothing was loaded!\r\nThe first value of channel 2 is not a number.")}));
}

TEST_F(LoadPreviewTest, AFirstSampleThatIsNotANumberLoadsNothing) {
    // The last cell is a space because rowFile takes an empty one as no replacement and would
    // write 200.
    const std::pair<const char*, QByteArray> cases[] = {{"text", "abc"}, {"hex", "0x10"}, {"empty", " "}};
    captureSomething();
    for (const auto& [name, cell] : cases) {
        SCOPED_TRACE(name);
        messages.clear();
        const Shown before = shown();
        // Three channels are written and only the second starts badly. The good first values of
        // channels 1 and 3 must not be loaded on their own.
        load(writeFile(QStringLiteral("first.csv"), rowFile(4, 5, cell)));
        EXPECT_EQ(messages, QStringList{QStringLiteral("未载入任何数据！\r\n通道 2 的第 1 个数据不是数字。")});
        EXPECT_EQ(shown(), before) << "nothing loaded: the capture, counters and horizontal mode stay";
        EXPECT_FALSE(preview->isVisible());
    }
    // A later sample that is not a number still loads what comes before it, as designed.
    messages.clear();
    // The first sample is good here, so the load goes ahead: the 40 captured samples give way to
    // the single value before the x.
    load(writeFile(QStringLiteral("second.csv"), "Tracelynx,1,2\r\nCH1:,1,x\r\n"));
    EXPECT_EQ(points(1), 1u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！\r\n通道 1 的第 2 个数据不是数字，载入停在此处。")});
}

} // namespace
} // namespace tl::test
