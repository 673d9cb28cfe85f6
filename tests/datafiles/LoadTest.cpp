// Loading CSV files into the real main window: checks, preview, feeding rules, replay and hostile files.
#include "DataFormFixture.h"

#include "Air_Show.h"
#include "ChannelBarSeries.h"
#include "ChannelPlot.h"
#include "CsvTableModel.h"
#include "HorizontalAxisControl.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "SampleView.h"
#include "SevenSegmentDisplay.h"
#include "TAir_Form.h"
#include "TChart_Alone_Form.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TracePlottable.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <bit>
#include <cmath>

namespace tl::test {
namespace {

/// A CSV file of `channels` lines with `samples` values each; value of sample i (0-based), channel k (1-based).
QByteArray csvFile(int channels, int samples, const std::function<QByteArray(int, int)>& cell = {}) {
    // The header has one cell more than there are samples, so 50 samples make 51 columns. Without
    // a cell function the value is k * 1000 + i: channel 3 starts at 3000 and its sample 49 is
    // 3049, so a value names its channel and sample as long as there are at most 1000 samples.
    QByteArray text = "Tracelynx";
    for (int i = 1; i <= samples; ++i)
        text += "," + QByteArray::number(i);
    text += "\r\n";
    for (int k = 1; k <= channels; ++k) {
        text += "CH" + QByteArray::number(k) + ":";
        for (int i = 0; i < samples; ++i)
            text += "," + (cell ? cell(i, k) : QByteArray::number(k * 1000 + i));
        text += "\r\n";
    }
    return text;
}

/// Presses the pause button while sample `at` is dispatched.
class PauseAt : public SampleView {
public:
    // The button is clicked from inside the dispatch of a sample, so the stop arrives at an exact
    // index instead of depending on timing.
    PauseAt(TForm1& form, std::int32_t at) : form_(form), at_(at) {}
    bool viewShowing() const override { return true; }
    void takeSample(std::int32_t n, const std::array<float, 10>&) override {
        if (n == at_)
            form_.statusBar()->Pause_All_Button->click();
    }

private:
    TForm1& form_;
    std::int32_t at_;
};

// The helpers read the checked state of the two axis menu items, which is how the tests see
// whether a load has switched the display mode.
class LoadTest : public DataFormTest {
protected:
    bool scrolling() const { return form->horizontalAxis()->Fixed_Dot_Dis_Item()->isChecked(); }
    bool automatic() const { return form->horizontalAxis()->Auto_Dot_Dis_Item()->isChecked(); }
};

TEST_F(LoadTest, NormalLoadOfThreeChannels) {
    ASSERT_TRUE(automatic());
    // One sample is on the chart before the load. If the load did not clear it, the traces would
    // hold 51 points instead of 50.
    feed({9, 9, 9, 9});
    const QString path = writeFile(QStringLiteral("three.csv"), csvFile(3, 50));
    load(path);
    EXPECT_TRUE(scrolling()) << "51 columns, normal load: fixed scrolling";
    for (int c = 1; c <= 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(form->channelShown(c), c <= 3);
        EXPECT_EQ(form->digitDisplays()[c - 1]->powered(), c <= 3);
        ASSERT_EQ(points(c), 50u) << "the chart was cleared first; all ten traces get every sample";
        // Channels count from 1 and traces from 0. Channels 4 to 10 have no line in the file and
        // are fed zeros, which keeps all ten traces the same length.
        for (std::size_t i = 0; i < 50; ++i)
            ASSERT_EQ(form->model().trace(c - 1).value(i), c <= 3 ? static_cast<float>(c * 1000 + int(i)) : 0.0f);
    }
    EXPECT_EQ(form->sampleIndex(), 50);
    EXPECT_TRUE(form->paused());
    EXPECT_FALSE(loader().feeding());
    // The button shows its usual text again; while a load is feeding it reads "终止载入".
    EXPECT_EQ(form->statusBar()->Pause_All_Button->text(), QStringLiteral("暂停更新"));
    EXPECT_TRUE(form->statusBar()->Open_Port_Button->isEnabled());
    EXPECT_TRUE(form->mainMenus()->Normal_Load_Item->isEnabled());
    EXPECT_TRUE(form->mainMenus()->Menu_Save_Item->isEnabled());
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    // The label counts samples, not columns: the header's first cell is left out of the 51.
    EXPECT_EQ(preview->Label2->text(), QStringLiteral("50"));
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(LoadTest, DuringTheFeedingTheCommandsAreLocked) {
    const QString path = writeFile(QStringLiteral("slow.csv"), csvFile(2, 400));
    answerFileDialog(path);
    // The answers to the file dialog and to the preview must be in place before the menu click
    // below, because that click is what opens both.
    whenModal<TData_In_Form>([](TData_In_Form* p) {
        p->Message_Button->setChecked(true);
        p->Rate_SpinBox->setValue(1000);
        p->Load_Button->click();
    });
    form->Normal_Load_ItemClick();
    // The menu click returns while the feeding goes on, and the samples arrive through the event
    // loop, so the test has to pump events itself. The deadline keeps a stalled feeding from
    // looping here forever.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (form->sampleIndex() < 20 && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(loader().feeding());
    EXPECT_TRUE(loader().feeding());
    EXPECT_FALSE(form->paused());
    EXPECT_EQ(form->statusBar()->Pause_All_Button->text(), QStringLiteral("终止载入"));
    EXPECT_FALSE(form->statusBar()->Open_Port_Button->isEnabled());
    EXPECT_FALSE(form->mainMenus()->Normal_Load_Item->isEnabled());
    EXPECT_FALSE(form->mainMenus()->Menu_Save_Item->isEnabled());
    EXPECT_TRUE(form->rateTimer()->isActive());
    EXPECT_LT(form->sampleIndex(), 400) << "the replay is paced";
    form->statusBar()->Pause_All_Button->click(); // "终止载入"
    waitForFeeding();
    // The exact index at the stop depends on timing, so the test only demands that the chart holds
    // as many points as samples were counted.
    EXPECT_EQ(points(1), static_cast<std::size_t>(form->sampleIndex()));
    EXPECT_FALSE(form->rateTimer()->isActive());
    // Stopping with the button gives the same message as a complete load; closing the main window,
    // tested further down, does not.
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
}

// The field switched tells whether the load is expected to change the axis from automatic to fixed
// scrolling.
struct ModeCase {
    int samples;
    bool replay;
    bool switched;
};

TEST_F(LoadTest, TheSixHundredColumnRule) {
    // The header's first cell counts as a column, so 599 samples are 600 columns and 600 samples
    // are 601. A normal load switches to scrolling up to 600 columns, a replay only above 600. The
    // pairs at 599 and 600 samples pin the boundary from both sides, and the replay of 50 samples
    // shows that a short one does not switch.
    const ModeCase cases[] = {
        {599, false, true}, {600, false, false}, {599, true, false}, {600, true, true}, {50, true, false}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << (c.replay ? " replay" : " normal"));
        // The mode outlives a load. Without this reset the second case, which expects no switch,
        // would still see the scrolling set by the first.
        form->horizontalAxis()->Auto_Dot_Dis_ItemClick();
        messages.clear();
        load(writeFile(QStringLiteral("cols.csv"), csvFile(1, c.samples)), true, c.replay);
        EXPECT_EQ(scrolling(), c.switched);
        EXPECT_EQ(points(1), static_cast<std::size_t>(c.samples));
        EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    }
}

TEST_F(LoadTest, StoppingAReplayAfterAHundredSamples) {
    // Sample indexes count from 1 here, and the sample during which the button is pressed still
    // reaches the chart: a stop at 100 leaves exactly 100 points in each of the ten traces.
    PauseAt pauser(*form, 100);
    // The view has to be registered before the load, since the whole feeding runs within the call
    // below.
    form->addSampleView(&pauser);
    load(writeFile(QStringLiteral("long.csv"), csvFile(2, 1000)), true, true);
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(points(c), 100u) << c;
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    EXPECT_TRUE(form->paused());
}

TEST_F(LoadTest, ClosingTheMainWindowEndsTheLoadWithoutItsMessage) {
    const QString path = writeFile(QStringLiteral("long.csv"), csvFile(2, 5000));
    answerFileDialog(path);
    whenModal<TData_In_Form>([](TData_In_Form* p) {
        p->Message_Button->setChecked(true);
        p->Rate_SpinBox->setValue(500);
        p->Load_Button->click();
    });
    form->Normal_Load_ItemClick();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (form->sampleIndex() < 10 && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The close comes in the middle of the feeding: at least 10 samples are awaited and 5000 are
    // in the file. Fewer than 5000 points afterwards show that the rest was dropped and not fed
    // during the wait.
    form->close();
    waitForFeeding();
    EXPECT_LT(points(1), 5000u);
    EXPECT_FALSE(messages.contains(QStringLiteral("数据载入完毕！")));
}

// Channel lines are assigned by their position after the header, and the label is not used for it.
// The line CH3 is the second channel line, so its values 30 and 31 land in trace 1, which is
// channel 2, while channel 3 gets zeros and stays hidden.
TEST_F(LoadTest, AFileWithoutChannelTwoFeedsChannelThreeIntoChannelTwo) {
    load(writeFile(QStringLiteral("gap.csv"), "Tracelynx,1,2\r\nCH1:,1,2\r\nCH3:,30,31\r\n"));
    EXPECT_TRUE(form->channelShown(2));
    EXPECT_FALSE(form->channelShown(3));
    EXPECT_EQ(form->model().trace(1).value(0), 30.0f);
    EXPECT_EQ(form->model().trace(1).value(1), 31.0f);
    EXPECT_EQ(form->model().trace(2).value(1), 0.0f);
}

struct CellCase {
    const char* name;
    QByteArray channel2; ///< the CH2 line after its label
    std::size_t fed;     ///< samples fed before the feeding stopped (on the chart afterwards)
    const char* stop;    ///< second line of the message, empty when complete
    const char* first = "数据载入完毕！";
};

TEST_F(LoadTest, ACellThatIsNotANumberEndsTheFeedingThere) {
    // The order matters, as the hex case relies on the two samples left by the text case. A load
    // that fails at its first sample does not even clear the chart. A missing cell counts as not a
    // number, so three values under four columns stop at the fourth. A decimal comma simply splits
    // a value into two cells.
    const CellCase cases[] = {
        {"text", ",1,2,abc,4", 2, "通道 2 的第 3 个数据不是数字，载入停在此处。"},
        // Nothing loaded: the text case's two samples stay.
        {"hex", ",0x10,2,3,4", 2, "通道 2 的第 1 个数据不是数字。", "未载入任何数据！"},
        {"too large for a double", ",1,1e999,3,4", 1, "通道 2 的第 2 个数据不是数字，载入停在此处。"},
        {"short line", ",1,2,3", 3, "通道 2 的第 4 个数据不是数字，载入停在此处。"},
        {"a comma splits a value", ",1,5,2,3", 4, ""},
        {"nan and infinities", ",nan,INF,-INF,1e39", 4, ""},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        load(writeFile(QStringLiteral("cells.csv"), "Tracelynx,1,2,3,4\r\nCH1:,1,2,3,4\r\nCH2:" + c.channel2 + "\r\n"));
        // A sample is taken across all channels at once. The bad cell is in channel 2, yet channel
        // 1 stops at the same count although its own cells are good.
        EXPECT_EQ(points(1), c.fed);
        EXPECT_EQ(points(2), c.fed);
        QString want = QString::fromUtf8(c.first);
        if (*c.stop)
            want += QStringLiteral("\r\n") + QString::fromUtf8(c.stop);
        EXPECT_EQ(messages, QStringList{want});
        EXPECT_FALSE(loader().feeding());
        EXPECT_TRUE(form->mainMenus()->Normal_Load_Item->isEnabled());
    }
    // The model still holds the last case. Its 1e39 fits a double but exceeds the largest float,
    // about 3.4e38, so it is accepted and becomes infinity, whereas 1e999 does not even fit a
    // double and ends the feeding.
    EXPECT_TRUE(std::isnan(form->model().trace(1).value(0)));
    EXPECT_TRUE(std::isinf(form->model().trace(1).value(3)));
}

struct RefusalCase {
    const char* name;
    QByteArray bytes;
    const char* message;
};

TEST_F(LoadTest, FilesThatAreRefusedLeaveTheChartAlone) {
    // The bytes come from a fixed formula, so each run tests the same content. The first byte is
    // zero, so the file cannot begin with the header word.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 7919) >> 3));
    // Only a file of zero bytes gets the message for empty files; a lone line break already counts
    // as a wrong format. The header word is compared with regard to case.
    const RefusalCase cases[] = {
        {"empty", "", "不能载入空文件！"},
        {"a line break alone", "\r\n", "文件格式错误！"},
        {"letter case", "tracelynx,1\r\nCH1:,1\r\n", "文件格式错误！"},
        {"a text file", "2024-1-5 09:07  ### Generated\r\n", "文件格式错误！"},
        {"binary", binary, "文件格式错误！"},
    };
    // This single point must survive each refusal, which shows that a file is checked before the
    // chart is cleared.
    feed({5, 6});
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        load(writeFile(QStringLiteral("bad.csv"), c.bytes), false);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(points(1), 1u) << "chart unchanged";
        EXPECT_TRUE(form->paused());
        EXPECT_FALSE(preview->isVisible());
    }
    // A file too large for memory: a sparse gigabyte.
    messages.clear();
    // The file begins with a valid header, so the size is the only reason left to refuse it.
    // Growing it with resize needs hardly any disk space where the file system supports sparse
    // files.
    const QString big = writeFile(QStringLiteral("big.csv"), "Tracelynx,1\r\n");
    ASSERT_TRUE(QFile::resize(big, qint64(1) << 30));
    load(big, false);
    EXPECT_EQ(messages, QStringList{QStringLiteral("载入失败！\r\n文件大于 256 MB。")});
    EXPECT_EQ(points(1), 1u);
}

TEST_F(LoadTest, RowCountsOutsideOneToTenChannelsStayInThePreview) {
    // One line is a header without channels; twelve lines are a header and eleven channels, one
    // more than the limit.
    for (int lines : {1, 12}) {
        SCOPED_TRACE(lines);
        messages.clear();
        const QString path = writeFile(QStringLiteral("rows.csv"), csvFile(lines - 1, 5));
        const QString good = writeFile(QStringLiteral("good.csv"), csvFile(2, 7));
        bool stayed = false;
        answerFileDialog(path);
        whenModal<TData_In_Form>([&, good](TData_In_Form* p) {
            p->Message_Button->setChecked(false);
            p->Load_Button->click();
            // The visibility is noted right after the refused load, while the dialog is still
            // open, and checked once the whole exchange is over.
            stayed = p->isVisible();
            // "重新载入" takes another file; that one loads.
            answerFileDialog(good);
            p->Reload_Button->click();
            p->Load_Button->click();
        });
        form->Normal_Load_ItemClick();
        waitForFeeding();
        EXPECT_TRUE(stayed);
        const QString why = lines == 1
                                ? QStringLiteral("第 1 行之后没有通道数据行。")
                                : QStringLiteral("第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 12 行。");
        // The refusal comes first and the success of the second file after it, so one pass through
        // the dialog yields both messages in this order.
        EXPECT_EQ(messages,
                  (QStringList{QStringLiteral("载入数据错误！\r\n") + why, QStringLiteral("数据载入完毕！")}));
        // The refused file has 5 samples per channel and the good one 7, so the count tells which
        // of them was loaded.
        EXPECT_EQ(points(2), 7u);
    }
}

TEST_F(LoadTest, ElevenLinesLoadTenChannels) {
    load(writeFile(QStringLiteral("ten.csv"), csvFile(10, 4)));
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    for (int c = 1; c <= 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(form->channelShown(c));
        ASSERT_EQ(points(c), 4u);
        // The last sample of channel 10 is 10003, which shows that the highest channel is neither
        // cut off nor shifted.
        EXPECT_EQ(form->model().trace(c - 1).value(3), static_cast<float>(c * 1000 + 3));
    }
}

// Ten million fields in one line: in a channel line beyond the header's columns they are skipped; in the
// header they make ten million columns, which the preview shows without a widget or string per cell.
TEST_F(LoadTest, ALineOfTenMillionFieldsNeitherHangsNorExhaustsMemory) {
    constexpr int kFields = 10'000'000;
    QByteArray many;
    // Each field takes two bytes, a comma and a digit. The line is therefore 20 million bytes
    // long, well below the 256 MB limit that would refuse the file.
    many.reserve(2 * kFields);
    for (int i = 0; i < kFields; ++i)
        many += ",7";
    {
        SCOPED_TRACE("a long channel line");
        load(writeFile(QStringLiteral("longrow.csv"), "Tracelynx,1,2\r\nCH1:" + many + "\r\n"));
        // The header alone sets the number of columns: its label and two samples make 3, however
        // long the channel line is.
        EXPECT_EQ(preview->model()->columnCount(), 3);
        EXPECT_EQ(points(1), 2u);
        EXPECT_EQ(messages, QStringList{QStringLiteral("数据载入完毕！")});
    }
    {
        SCOPED_TRACE("a long header line");
        messages.clear();
        load(writeFile(QStringLiteral("longhead.csv"), "Tracelynx" + many + "\r\nCH1:,1,2\r\n"));
        EXPECT_EQ(preview->model()->columnCount(), kFields + 1);
        EXPECT_EQ(preview->Label2->text(), QString::number(kFields));
        // Reading the very last header cell shows that the far end of the line can be reached
        // through the model.
        EXPECT_EQ(preview->model()->index(0, kFields).data().toString(), QStringLiteral("7"));
        EXPECT_EQ(points(1), 2u) << "the short channel line ends the feeding at its third sample";
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("通道 1 的第 3 个数据不是数字，载入停在此处。")));
    }
}

TEST_F(LoadTest, ThePreviewShowsTheCellsThroughAModel) {
    // The file starts with a UTF-8 byte order mark, which must not become part of the first cell.
    // The comma at the end of the header opens a fourth, empty column, so the label shows 3
    // samples. The spaces around 1.5 and the quotes around 2 are gone in the model.
    const QString path =
        writeFile(QStringLiteral("p.csv"), "\xEF\xBB\xBFTracelynx,1,2,\r\nCH1:, 1.5 ,\"2\"\r\nCH2:,,3\r\n");
    answerFileDialog(path);
    whenModal<TData_In_Form>([&](TData_In_Form* p) {
        const CsvTableModel* m = p->model();
        EXPECT_EQ(p->Label2->text(), QStringLiteral("3"));
        EXPECT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->columnCount(), 4);
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Tracelynx"));
        EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("1.5"));
        EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("2"));
        EXPECT_EQ(m->index(2, 1).data().toString(), QString());
        EXPECT_EQ(p->Grid1->model(), m);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("待载入通道数据浏览"));
        EXPECT_EQ(p->size(), QSize(714, 287));
        p->Load_Button->click();
    });
    form->Normal_Load_ItemClick();
    waitForFeeding();
    // The empty cell of channel 2 leaves nothing to load.
    EXPECT_EQ(points(1), 0u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("未载入任何数据！\r\n通道 2 的第 1 个数据不是数字。")});
}

TEST_F(LoadTest, UtfSixteenFilesLoad) {
    // FF FE is the byte order mark of little-endian UTF-16. The text is plain ASCII, so each
    // character becomes its own byte followed by a zero byte.
    QByteArray text = "\xFF\xFE";
    for (char ch : QByteArray("Tracelynx,1,2\r\nCH1:,0.25,-8\r\n")) {
        text.append(ch);
        text.append('\0');
    }
    load(writeFile(QStringLiteral("wide.csv"), text));
    ASSERT_EQ(points(1), 2u);
    EXPECT_EQ(form->model().trace(0).value(1), -8.0f);
}

TEST_F(LoadTest, AWideFileOpensInThePreviewAndLoads) {
    QByteArray header = "Tracelynx", row = "CH1:";
    for (int i = 1; i <= 200000; ++i) {
        header += "," + QByteArray::number(i);
        row += ",0.5";
    }
    load(writeFile(QStringLiteral("wide.csv"), header + "\r\n" + row + "\r\n"));
    EXPECT_EQ(preview->model()->columnCount(), 200001);
    EXPECT_EQ(points(1), 200000u);
}

TEST_F(LoadTest, ALoadFeedsTheOpenExtensionViewsSampleBySample) {
    auto* titles = new TSet_Sub_Chart_Labels_Form(form.get());
    auto* channels = new TChart_Alone_Form(titles, nullptr, form->chart(), form.get());
    auto* air = new TAir_Form(form.get());
    form->attachWindows({.airForm = air});
    // Each call names one window only. The second must leave the first attached, since both
    // windows are expected to receive the samples.
    form->attachWindows({.channelView = channels});
    channels->showView();
    air->showView();
    feed({1, 2, 3}); // emptied by the clear that starts the load
    load(writeFile(QStringLiteral("views.csv"), csvFile(3, 60)));
    // Channel 4 stands for the channels without a line in the file: its plot still gets 60 points,
    // all zero.
    for (int c : {1, 3, 4}) {
        SCOPED_TRACE(c);
        const ChannelPlot& plot = *channels->Plot(c);
        ASSERT_EQ(plot.pointCount(), 60u);
        // A single run of 60 points shows that the three samples fed earlier left nothing behind.
        ASSERT_EQ(plot.runs().size(), 1u);
        // The store counts from 0 and the axis from 1, so the value at store index 59 is drawn at
        // X = 60.
        EXPECT_EQ(plot.runs()[0]->keyOffset(), 1.0) << "X = the sample index from 1";
        EXPECT_EQ(plot.runs()[0]->store().value(59), c <= 3 ? float(c * 1000 + 59) : 0.0f);
        EXPECT_EQ(channels->Series1->bar(c - 1).value, c <= 3 ? double(c * 1000 + 59) : 0.0);
    }
    // The shown range ends at the last sample, 60, and starts 50 before it.
    EXPECT_EQ(channels->sampleAxis().range(), (TrackedRange{10, 60}));
    // The three values are the last samples of channels 1, 2 and 3, in that order: 1000 + 59, 2000
    // + 59 and 3000 + 59.
    EXPECT_EQ(air->Air_Show_->pitch(), 1059.0f);
    EXPECT_EQ(air->Air_Show_->roll(), 2059.0f);
    EXPECT_EQ(air->Air_Show_->course(), 3059.0f);
}

} // namespace
} // namespace tl::test
