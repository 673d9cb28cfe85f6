// Devices that print: text lines and frames with text between them over a real pseudo-terminal into the main
// window, with its console and channel titles wired as the program wires them.
#include "ChannelTitleControl.h"
#include "ConsoleControl.h"
#include "ConsolePane.h"
#include "DeviceLinkControl.h"
#include "FrameBytes.h"
#include "LiveFixture.h"
#include "PtyMaster.h"
#include "SevenSegmentDisplay.h"
#include "TracePlottable.h"

#include <QDateTime>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Plays a printing device by writing bytes into one end of a pseudo-terminal while the window has
// the other end open as its port. The set-up wires the controls to the form and publishes the port
// under a link, which the tests then open. Each test builds its lines or frames, sends them in
// batches and waits until the last channel of a line or frame has enough points. Events then run a
// little longer, so that surplus points would show up in the exact counts. What was written is
// compared with traces, titles, console log and link counters.
class LiveTextTest : public LiveFormTest {
protected:
    // The base set-up has to come first, because the controls below are built on its form.
    void SetUp() override {
        LiveFormTest::SetUp();
        ASSERT_TRUE(pty.valid());
        console = new ConsoleControl(*form);
        new ChannelTitleControl(*form);
        new DeviceLinkControl(*form); // shows the model's titles, as the program makes it
        // published the way a simulator publishes its port, so that the window lists it
        fs::create_directories(portDir());
        ::chmod(portDir().c_str(), 0700);
        link = portDir() + "/printing-device";
        // This overload throws if the link cannot be made, which fails the test at once and not
        // later at the open.
        fs::create_symlink(pty.slavePath().toStdString(), link);
    }
    // Looks the entry up by its item data and not by its visible text, so the wording in the box
    // does not matter here.
    void chooseFormat(const char* key) {
        QComboBox* box = form->statusBar()->Format_ComboBox;
        box->setCurrentIndex(box->findData(QString::fromLatin1(key)));
    }
    /// Writes `lines` to the device in writes of `perWrite` lines, letting the window run between them.
    void send(const std::vector<QByteArray>& lines, std::size_t perWrite = 50) {
        // With 50 lines per write, 2000 lines go out in 40 writes, and std::min shortens a last
        // partial one. Running events after each write lets the window drain the terminal's
        // limited buffer. A failed write leaves only this helper, not the calling test, whose next
        // wait then runs into its timeout.
        for (std::size_t i = 0; i < lines.size(); i += perWrite) {
            QByteArray chunk;
            for (std::size_t j = i; j < std::min(lines.size(), i + perWrite); ++j)
                chunk += lines[j];
            ASSERT_TRUE(pty.write(chunk));
            pumpEvents(1);
        }
    }
    // Channels count from 1 as in the window, traces from 0. The index must be below the number of
    // points.
    float value(int channel, std::size_t i) const { return form->model().trace(channel - 1).value(i); }

    PtyMaster pty;
    std::string link;
    ConsoleControl* console = nullptr;
};

// snprintf cuts the text at 95 characters, and a cut line would lose its line end, so formats have
// to stay shorter than that. The returned array holds its own copy of the buffer.
QByteArray printed(const char* format, double a, double b) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b);
    return QByteArray(line);
}

struct PrintingDevice {
    const char* name;
    const char* format; ///< printf format of one line with two values
    const char* title1; ///< the channel titles it gives; empty: none
    const char* title2;
};

// GoogleTest finds this through argument-dependent lookup and uses it to name the parameter in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const PrintingDevice& d, std::ostream* os) {
    *os << d.name;
}

class PrintingDevices : public LiveTextTest, public ::testing::WithParamInterface<PrintingDevice> {};

TEST_P(PrintingDevices, PlotInTheWindowWithTheirChannelNames) {
    const PrintingDevice& d = GetParam();
    constexpr std::size_t kLines = 2000;
    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    std::vector<QByteArray> lines;
    // The last line holds 499.75 and -2998.5. Both fit into the six significant digits of %g, so
    // none of the formats rounds a value and the comparison below can be strict.
    for (std::size_t i = 0; i < kLines; ++i)
        lines.push_back(printed(d.format, 0.25 * double(i), -1.5 * double(i)));
    send(lines);
    ASSERT_TRUE(waitUntil([&] { return points(2) >= kLines; }, 20s)) << points(2);
    pumpEvents(100);
    EXPECT_EQ(points(1), kLines);
    EXPECT_EQ(points(2), kLines);
    for (std::size_t i = 0; i < kLines; i += 97) {
        EXPECT_FLOAT_EQ(value(1, i), 0.25f * float(i)) << i;
        EXPECT_FLOAT_EQ(value(2, i), -1.5f * float(i)) << i;
    }
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);
    // A line of numbers must be taken as samples only and not be counted as text as well.
    EXPECT_EQ(form->linkStats().textLines, 0u);
    form->refreshDisplays();
    EXPECT_EQ(form->model().title(0), d.title1);
    EXPECT_EQ(form->model().title(1), d.title2);
    EXPECT_EQ(form->digitDisplays()[0]->toolTip(), QString::fromLatin1(d.title1));
    // The legend is expected exactly when the device names its channels; an empty title starts
    // with the terminating null.
    EXPECT_EQ(form->chart()->legend->visible(), *d.title1 != '\0');
    if (*d.title1) {
        ASSERT_EQ(form->chart()->legend->itemCount(), 2);
        EXPECT_EQ(form->chart()->series(0)->name(), QString::fromLatin1(d.title1));
    }
}

// Between them the rows cover commas and blanks as separators, both line endings, and values with
// and without names.
const PrintingDevice kPrintingDevices[] = {
    {"PrintfCommaLines", "%f,%f\r\n", "", ""},
    {"SerialPrintlnBlanks", "%g %g\n", "", ""},
    {"NamedPairs", "temp:%g,rpm:%g\r\n", "temp", "rpm"},
    {"NamedPairsBlanks", "temp:%g rpm:%g\r\n", "temp", "rpm"},
};

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, PrintingDevices, ::testing::ValuesIn(kPrintingDevices),
                         [](const ::testing::TestParamInfo<PrintingDevice>& p) { return std::string(p.param.name); });

// The third channel carries the sum of the other two. Its points are what the tests wait for, as
// it is the last channel of a frame. The bytes are copied, so the result outlives the local frame.
QByteArray frameBytes(float a, float b) {
    const auto f = makeFrame({a, b, a + b});
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

TEST_F(LiveTextTest, AMixedStreamShowsItsTextInTheConsoleAndEveryFrameInTheChart) {
    constexpr std::size_t kFrames = 3000;
    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    std::vector<QByteArray> writes{QByteArray("boot ok\r\n")};
    for (std::size_t i = 0; i < kFrames; ++i) {
        QByteArray w = frameBytes(float(i), 0.5f);
        // Frames 99, 199 and so on up to 2999 have a text line directly behind them in the same
        // write, 30 lines in all.
        if (i % 100 == 99)
            w += "tick " + QByteArray::number(qulonglong(i)) + "\r\n";
        writes.push_back(w);
    }
    writes.push_back("assert failed: x < 3\r\n");
    // One more frame after the last text shows that frames are still recognised behind it. It
    // lands at index 3000, and its -1 cannot be mistaken for a counted frame.
    writes.push_back(frameBytes(-1.0f, -1.0f));
    send(writes, 20);
    ASSERT_TRUE(waitUntil([&] { return points(3) >= kFrames + 1; }, 20s)) << points(3);
    pumpEvents(100);
    EXPECT_EQ(points(1), kFrames + 1) << "every frame, none lost to the text beside them";
    for (std::size_t i = 0; i < kFrames; i += 101)
        EXPECT_EQ(value(1, i), float(i)) << i;
    EXPECT_EQ(value(1, kFrames), -1.0f);
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);

    console->pane()->flush();
    const ConsoleLog& log = console->pane()->log();
    // The boot line, 30 ticks and the assert line make 32 entries; more would mean that frame
    // bytes were taken for text.
    ASSERT_EQ(log.size(), 2 + kFrames / 100);
    EXPECT_EQ(log[0].text, "boot ok");
    EXPECT_EQ(log[1].text, "tick 99");
    EXPECT_EQ(log[log.size() - 1].text, "assert failed: x < 3");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_LE(std::abs(now - log[0].arrivalMs), 30000) << "arrival times on the wall clock";
    EXPECT_LE(log[0].arrivalMs, log[log.size() - 1].arrivalMs);

    // The window opens from its key and from the main menu.
    EXPECT_FALSE(console->window()->isVisible());
    console->action()->trigger();
    EXPECT_TRUE(console->window()->isVisible());
}

TEST_F(LiveTextTest, AutoDecidesAgainWhenThePortIsOpenedAgain) {
    // The same port, first a firmware sending frames, then one printing lines.
    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    std::vector<QByteArray> frames;
    for (int i = 0; i < 500; ++i)
        frames.push_back(frameBytes(float(i), 1.0f));
    send(frames, 10);
    ASSERT_TRUE(waitUntil([&] { return points(3) >= 499; }, 20s)) << points(3);
    pressPortButton();
    ASSERT_FALSE(form->portOpen());
    // Read from the trace and not assumed to be 500, since the wait above is content with 499
    // frames. All later indices build on it.
    const std::size_t before = points(1);
    // Only the button is pressed, with port and format left as they are, so the new kind of data
    // has to be recognised from the reopen alone.
    pressPortButton();
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    std::vector<QByteArray> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back(printed("%g,%g\r\n", 1000.0 + i, -double(i)));
    send(lines);
    ASSERT_TRUE(waitUntil([&] { return points(2) >= before + 500; }, 20s)) << points(2);
    pumpEvents(100);
    EXPECT_EQ(points(1), before + 500);
    EXPECT_EQ(value(1, before), 1000.0f) << "the first line after the reopen";
    EXPECT_EQ(value(1, before + 499), 1499.0f);
    EXPECT_EQ(points(3), before) << "lines of two numbers feed two channels";
}

TEST_F(LiveTextTest, TenValueLinesAtAModestRateAreAllTaken) {
    constexpr std::size_t kLines = 20000;
    // The format is fixed before the open, so automatic recognition plays no part in this test.
    chooseFormat("text");
    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    std::vector<QByteArray> lines;
    for (std::size_t i = 0; i < kLines; ++i) {
        QByteArray line;
        for (int c = 1; c <= 10; ++c)
            line += QByteArray::number(qulonglong(i * 10 + std::size_t(c))) + (c < 10 ? "," : "\r\n");
        lines.push_back(line);
    }
    send(lines, 100);
    ASSERT_TRUE(waitUntil([&] { return points(10) >= kLines; }, 60s)) << points(10);
    pumpEvents(100);
    for (int c = 1; c <= 10; ++c) {
        ASSERT_EQ(points(c), kLines) << c;
        // Every 997th line is compared; the exact point counts cover the lines in between.
        for (std::size_t i = 0; i < kLines; i += 997)
            ASSERT_EQ(value(c, i), float(i * 10 + std::size_t(c))) << c << " " << i;
    }
    EXPECT_EQ(form->linkStats().samples, kLines);
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);
}

} // namespace
} // namespace tl::test
