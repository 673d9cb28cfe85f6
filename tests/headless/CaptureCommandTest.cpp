// tracelynx-capture as a test rig runs it: a real pseudo-terminal as the device, the program as a child
// process, the CSV read back with the program's own reader.
#include "CaptureChild.h"
#include "ChannelSource.h"
#include "ChildProcess.h"
#include "ColumnCsv.h"
#include "CsvDocument.h"
#include "CsvFields.h"
#include "FrameBytes.h"
#include "Hdf5Capture.h"
#include "LayoutWriter.h"
#include "PtyMaster.h"
#include "SampleModel.h"
#include "TraceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::deadlineIn;
using test::PtyMaster;

// Gives each test its own directory and pseudo-terminal. The test writes to the master side as the
// device would, while the child opens the slave path as its port. The tests either wait for the
// child's reader first and can then count on every frame, or stream until the child exits and
// accept that the first samples may be missing.
class CaptureCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side from sharing a
        // directory.
        dir =
            std::filesystem::temp_directory_path() / ("tl-capture-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        out = (dir / "out.csv").string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no child is started on
        // a dead terminal.
        ASSERT_TRUE(pty.valid());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // An empty file name stands for the default CSV path. The extra options go last, after the
    // port and the output.
    std::unique_ptr<ChildProcess> start(std::vector<std::string> extra, const std::string& file = {}) {
        std::vector<std::string> argv{kProgram, "--port", pty.slavePath().toStdString(), "--out",
                                      file.empty() ? out : file};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(argv);
    }
    /// Frames from `from` on, one write each, until `done` or 20 s; returns the next frame number.
    int stream(int from, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        int i = from;
        // done is asked before each write, so streaming stops as soon as the child is seen to have
        // ended; the time limit keeps a hanging child from blocking the test.
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (!pty.write(frameBytes(i)))
                break;
            ++i;
            // The pause holds the stream to at most about 1000 frames a second, so a test asking
            // for 2000 frames takes at least two seconds of the twenty.
            std::this_thread::sleep_for(1ms);
        }
        return i;
    }
    /// The CSV's channels as numbers; fails the test when the program could not load it.
    std::vector<std::vector<float>> readBack() {
        CsvDocument doc;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(doc.readFile(out).status, CsvDocument::Status::Ok);
        EXPECT_TRUE(doc.headerMarked());
        // Each channel is a line of the file, after one header line. An empty document is handled
        // apart, since 0 - 1 would wrap round to a huge size.
        std::vector<std::vector<float>> channels(doc.lineCount() ? doc.lineCount() - 1 : 0);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            // Line c + 1 steps over the header, and the cursor starts at column 1 because column 0
            // holds no sample.
            CsvDocument::RowCursor cursor(doc, c + 1, 1);
            for (std::size_t i = 1; i < doc.columns(); ++i) {
                const auto v = csv::parseNumber(cursor.next());
                // The first cell that is not a number ends the channel. A short or damaged line
                // thus shows up as a wrong length in expectConsecutive.
                if (!v)
                    break;
                channels[c].push_back(*v);
            }
        }
        return channels;
    }

    std::filesystem::path dir;
    std::string out;
    PtyMaster pty;
};

/// Consecutive samples i, -2i of the streamed frames.
void expectConsecutive(const std::vector<std::vector<float>>& ch, std::size_t n) {
    // A fatal failure here leaves this helper but not the test that called it.
    ASSERT_EQ(ch.size(), 2u);
    ASSERT_EQ(ch[0].size(), n);
    ASSERT_EQ(ch[1].size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        // Values are compared with the first one captured, not with 0, because a child that opens
        // the port late misses early frames. A capture starting at frame 7 must read 7, 8, 9 and
        // so on. A lost or repeated frame breaks the run; numbers this small are exact as floats.
        ASSERT_EQ(ch[0][i], ch[0][0] + float(i)) << i;
        ASSERT_EQ(ch[1][i], -2.f * ch[0][i]) << i;
    }
}

// The groups are, in order, samples, dropped bytes, resyncs and text lines; the tests refer to
// them as m[1] to m[4].
const std::regex kSummary(R"(samples (\d+), bytes dropped (\d+), resyncs (\d+), text lines (\d+))");

TEST_F(CaptureCommandTest, StopsAfterTheFramesAskedForAndWritesThemAsALoadableCsv) {
    auto child = start({"--frames", "300"});
    std::optional<int> status;
    // Streaming starts without waiting for the reader, so frames written before the port is open
    // may be lost. The zero deadline only polls the child, and the assignment keeps the exit
    // status for the checks below.
    stream(0, [&] { return (status = child->wait(deadlineIn(0ms))).has_value(); });
    // The stream may also end on a failed write or its time limit, before the exit was seen. The
    // child is then given a little longer, but one whose status is already known is not waited for
    // again.
    if (!status)
        status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, kSummary)) << err;
    EXPECT_EQ(m[1], "300");
    EXPECT_EQ(m[3], "0");
    EXPECT_EQ(m[4], "0");
    expectConsecutive(readBack(), 300);
}

TEST_F(CaptureCommandTest, SigintAndSigtermWriteWhatWasCaptured) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        // The second pass must not find the file of the first, or a signal that wrote nothing
        // would go unnoticed.
        std::filesystem::remove(out);
        // Sixty seconds is far longer than the test waits, so a timely exit has to come from the
        // signal.
        auto child = start({"--seconds", "60"});
        // Opening the port clears its input, so frames written earlier would be lost and the exact
        // count of 120 could not be expected.
        ASSERT_TRUE(waitForReader(*child));
        for (int i = 0; i < 120; ++i)
            ASSERT_TRUE(pty.write(frameBytes(i)));
        // Leaves the child time to read and decode the frames, since the signal ends the capture
        // with what has arrived.
        std::this_thread::sleep_for(700ms);
        child->signal(sig);
        const std::optional<int> status = child->wait(deadlineIn(10s));
        const std::string err = child->drainStderr(deadlineIn(2s));
        ASSERT_EQ(status, 0) << err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(err, m, kSummary)) << err;
        EXPECT_EQ(m[1], "120") << err;
        expectConsecutive(readBack(), 120);
    }
}

TEST_F(CaptureCommandTest, ALostLinkEndsWithStatusOneAndTheReasonAfterWritingWhatCame) {
    auto child = start({"--seconds", "60"});
    ASSERT_TRUE(waitForReader(*child));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(pty.write(frameBytes(i)));
    // The frames need time to be read before the terminal goes away, as closing it may discard
    // what is still unread.
    std::this_thread::sleep_for(500ms);
    pty.close(); // the adapter pulled out
    const std::optional<int> status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(pty.slavePath().toStdString() + ": "), std::string::npos) << err;
    // All 40 are expected, even the last one, which no further bytes follow.
    expectConsecutive(readBack(), 40);
}

TEST_F(CaptureCommandTest, APortThatCannotBeOpenedEndsWithStatusOneAndNoFile) {
    const std::string missing = (dir / "ttyNothing").string();
    // Built directly instead of through start(), which would pass the working pseudo-terminal as
    // the port.
    ChildProcess child({kProgram, "--port", missing, "--frames", "5", "--out", out});
    const std::optional<int> status = child.wait(deadlineIn(10s));
    const std::string err = child.drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(missing + ": "), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

/// A sawtooth 0..99 on channel 1 and the frame's number times -2 on channel 2, so every written value
/// says which frame it came from.
QByteArray sawtoothFrame(int i) {
    // The offset of 45 puts the first 50 at frame 5. The wave drops to 0 at frame 55 and reaches
    // 50 again at frame 105.
    const auto f = makeFrame({float((i + 45) % 100), float(-2 * i)});
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

TEST_F(CaptureCommandTest, ATriggerWritesTheFirstTriggeredWindowOnly) {
    // Level 50 is a sample value; the first crossing (frame 5) has only 5 samples before it, fewer
    // than the 10 the pre-trigger share asks for, so the window comes from the next period.
    auto child = start({"--frames", "5000", "--trigger", "1:rising:50:25", "--window", "40"});
    // Frame 0 has to be the first sample the child sees, otherwise the count of samples before the
    // first crossing would not hold.
    ASSERT_TRUE(waitForReader(*child));
    std::optional<int> status;
    int i = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!(status = child->wait(deadlineIn(0ms))) && std::chrono::steady_clock::now() < end) {
        if (!pty.write(sawtoothFrame(i++)))
            break;
        std::this_thread::sleep_for(1ms);
    }
    if (!status)
        status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    const auto ch = readBack();
    ASSERT_EQ(ch.size(), 2u);
    ASSERT_EQ(ch[0].size(), 40u);
    ASSERT_EQ(ch[1].size(), 40u);
    // Channel 2 carries -2 times the frame number, so a first value of -190 means that the window
    // starts at frame 95.
    const int first = int(-ch[1][0] / 2);
    for (std::size_t k = 0; k < 40; ++k) {
        const int frame = first + int(k);
        ASSERT_EQ(ch[1][k], float(-2 * frame)) << k;
        ASSERT_EQ(ch[0][k], float((frame + 45) % 100)) << k;
    }
    // 25 % of 40 is 10 samples before the trigger, which puts the trigger sample at index 10. With
    // the crossing at frame 105 the window runs from frame 95 to 134.
    EXPECT_EQ(ch[0][10], 50.f) << "the trigger sample at 25 % of 40";
    EXPECT_EQ(ch[0][9], 49.f);
    EXPECT_GE(first, 95) << "a window reaching before the first sample is passed over";
}

TEST_F(CaptureCommandTest, NoTriggerBeforeTheEndIsStatusOneWithTheReasonAndNoFile) {
    const struct {
        // In the first case the values stop at 99, well below 1000. In the second the wave falls
        // from 99 to 0 at frame 100, which leaves 50 of the 150 samples for a window of 100. In
        // the third the trigger names channel 2 while the frames carry one channel.
        std::vector<std::string> args;
        int sends;
    } cases[] = {
        {{"--frames", "150", "--trigger", "1:rising:1000", "--window", "20"}, 150},   // never crosses
        {{"--frames", "150", "--trigger", "1:falling:50:0", "--window", "100"}, 150}, // crossing, window too long
        {{"--frames", "150", "--trigger", "2:either:1", "--window", "10"}, 150},      // no channel 2 at all
    };
    for (const auto& c : cases) {
        // args[3] is the trigger text, which tells the cases apart in a failure message and picks
        // the frame shape below.
        SCOPED_TRACE(c.args[3]);
        auto child = start(c.args);
        ASSERT_TRUE(waitForReader(*child));
        // Exactly as many frames are sent as --frames asks for, so the child ends by its own count
        // and not by a timeout.
        for (int i = 0; i < c.sends; ++i) {
            const float v = float(i % 100);
            const auto f = c.args[3][0] == '2' ? makeFrame({v}) : makeFrame({v, v});
            ASSERT_TRUE(pty.write(QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()))));
        }
        const std::optional<int> status = child->wait(deadlineIn(10s));
        const std::string err = child->drainStderr(deadlineIn(2s));
        EXPECT_EQ(status, 1) << err;
        EXPECT_NE(err.find("no trigger"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(CaptureCommandTest, TextLinesAreSamplesWithFormatTextAndTheOtherLinesAreCounted) {
    auto child = start({"--format", "text", "--frames", "200", "--echo-text"});
    ASSERT_TRUE(waitForReader(*child));
    ASSERT_TRUE(pty.write("boot ok\r\n"));
    for (int i = 0; i < 200; ++i) {
        char line[64];
        // Two line styles alternate: frame 1 is sent as "1.000000,-2.000000" with CR LF, frame 2
        // as "a:2 b:-4" with LF alone. Both have to yield the same two channels. Values up to 398
        // keep all their digits under %g.
        std::snprintf(line, sizeof line, i % 2 ? "%f,%f\r\n" : "a:%g b:%g\n", double(i), double(-2 * i));
        ASSERT_TRUE(pty.write(line));
        // A line that is no sample arrives in mid-stream and must neither end the run of samples
        // nor take the place of one.
        if (i == 100) {
            ASSERT_TRUE(pty.write("ERR overflow at 0x24\r\n"));
        }
    }
    const std::optional<int> status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, kSummary)) << err;
    EXPECT_EQ(m[1], "200");
    EXPECT_EQ(m[2], "0");
    // The boot line and the error line are the two; the 200 sample lines are not counted as text.
    EXPECT_EQ(m[4], "2") << err;
    EXPECT_NE(err.find("boot ok\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ERR overflow at 0x24\n"), std::string::npos) << err;
    expectConsecutive(readBack(), 200);
}

TEST_F(CaptureCommandTest, AMixedStreamGivesEveryFrameAndItsTextLinesByDefault) {
    auto child = start({"--frames", "300", "--echo-text"});
    ASSERT_TRUE(waitForReader(*child));
    ASSERT_TRUE(pty.write("boot ok\r\n"));
    for (int i = 0; i < 300; ++i) {
        QByteArray w = frameBytes(i);
        // True for frames 49, 99 and so on up to 299, so six checkpoint lines are sent, each in
        // the same write as its frame.
        if (i % 50 == 49)
            w += "checkpoint " + QByteArray::number(i) + "\r\n";
        ASSERT_TRUE(pty.write(w));
    }
    for (int i = 300; i < 310; ++i) // the bytes after a frame decide where it ends
        ASSERT_TRUE(pty.write(frameBytes(i)));
    const std::optional<int> status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, kSummary)) << err;
    EXPECT_EQ(m[1], "300");
    EXPECT_EQ(m[2], "0") << "the text beside the frames is text, not dropped bytes";
    EXPECT_EQ(m[3], "0");
    // The boot line and six checkpoints make seven. The last one follows frame 299, the final
    // frame asked for, so the capture may end before it is counted.
    EXPECT_GE(std::stoi(m[4]), 6) << err;
    // Finding the two lines next to each other shows that they are echoed in the order they came,
    // with no output of the frames between them.
    EXPECT_NE(err.find("boot ok\ncheckpoint 49\n"), std::string::npos) << err;
    expectConsecutive(readBack(), 300);
}

TEST_F(CaptureCommandTest, BadOptionsEndWithStatusTwoAndTheUsageHelpWithZero) {
    // A port and a file are named but neither --frames nor --seconds. Status 2 instead of 1 shows
    // that the options are judged before the port x is tried.
    ChildProcess bad({kProgram, "--port", "x", "--out", out});
    EXPECT_EQ(bad.wait(deadlineIn(10s)), 2);
    EXPECT_NE(bad.drainStderr(deadlineIn(2s)).find("Usage: tracelynx-capture"), std::string::npos);

    // The rest of this command line is complete, so the unknown edge word "sideways" is what has
    // to be refused, and the message must name the option.
    ChildProcess badTrigger(
        {kProgram, "--port", "x", "--out", out, "--frames", "3", "--trigger", "1:sideways:0", "--window", "8"});
    EXPECT_EQ(badTrigger.wait(deadlineIn(10s)), 2);
    const std::string said = badTrigger.drainStderr(deadlineIn(2s));
    EXPECT_NE(said.find("--trigger"), std::string::npos) << said;
    EXPECT_NE(said.find("Usage: tracelynx-capture"), std::string::npos) << said;

    ChildProcess help({kProgram, "--help"});
    std::string text;
    // The loop ends when no further line comes within the deadline; the line break is put back so
    // that the text prints readably on a failure.
    while (const auto line = help.readStdoutLine(deadlineIn(5s)))
        text += *line + "\n";
    EXPECT_EQ(help.wait(deadlineIn(10s)), 0);
    EXPECT_NE(text.find("--echo-text"), std::string::npos) << text;
}

TEST_F(CaptureCommandTest, AnH5NameIsWrittenAsHdf5ThatLoadsBackAndOpensInH5py) {
    const std::string h5 = (dir / "capture.h5").string();
    // No option asks for HDF5: the ending of the file name alone selects the format.
    auto child = start({"--frames", "2000"}, h5);
    std::optional<int> status;
    stream(0, [&] { return (status = child->wait(deadlineIn(0ms))).has_value(); });
    if (!status)
        status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    // The default path must stay unused when another file is named.
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_TRUE(hdf5::isHdf5File(h5));

    SampleModel back;
    // An empty string means success; otherwise the returned message shows up in the failed
    // assertion.
    ASSERT_EQ(hdf5::read(h5, back), "");
    ASSERT_EQ(back.trace(0).size(), 2000u);
    ASSERT_EQ(back.trace(1).size(), 2000u);
    EXPECT_EQ(back.trace(2).size(), 0u);
    // As with the CSV, the capture may begin at a later frame, so its first value is the base for
    // the rest.
    const float first = back.trace(0).value(0);
    for (std::size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(back.trace(0).value(i), first + float(i)) << i;
        ASSERT_EQ(back.trace(1).value(i), -2.f * back.trace(0).value(i)) << i;
    }
    hdf5::FileSummary summary;
    ASSERT_EQ(hdf5::inspect(h5, summary), "");
    EXPECT_TRUE(
        std::regex_match(summary.description.startTime, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << summary.description.startTime;

#ifdef TL_DEBIAN_H5PY
    // Debian's own h5py (not whatever python3 is first on PATH) reads the same values.
    const std::string script = R"(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], "r") as f:
    assert sorted(f.keys()) == ["CH1", "CH2"], list(f.keys())
    a, b = f["CH1"][:], f["CH2"][:]
    assert a.dtype == np.dtype("<f4") and a.shape == (2000,)
    assert (a == a[0] + np.arange(2000, dtype="<f4")).all()
    assert (b == -2 * a).all()
    assert f.attrs["start_time"].endswith("Z")
)";
    // The dash makes Python read the script from standard input, which leaves the file path as
    // sys.argv[1]. The quoted PYEOF keeps the shell from expanding anything inside the script.
    const std::string command = std::string(TL_DEBIAN_H5PY) + " - '" + h5 + "' <<'PYEOF'\n" + script + "\nPYEOF\n";
    // A failed assert in the script gives a non-zero exit status, which system() passes on.
    EXPECT_EQ(std::system(command.c_str()), 0);
#endif
}

TEST_F(CaptureCommandTest, ColumnsWriteTheColumnCsvThatLoadsBack) {
    const std::string csv = (dir / "columns.csv").string();
    // With --columns a channel is a column and not a line, so readBack() does not fit and the
    // column reader is used below.
    auto child = start({"--frames", "300", "--columns"}, csv);
    std::optional<int> status;
    stream(0, [&] { return (status = child->wait(deadlineIn(0ms))).has_value(); });
    if (!status)
        status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    // Binary mode keeps the bytes as they are, so the header check can see the CR before the LF.
    std::ifstream in(csv, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(s.substr(0, s.find('\n') + 1), "index,CH1,CH2\r\n");
    VectorChannelSource back;
    columncsv::Titles titles;
    const columncsv::ReadResult r = columncsv::read(s, back, titles);
    // The refusal is compared first so that its text is printed when the file is not accepted;
    // channels 0 and 1 are reached only after the count of 2 is confirmed.
    ASSERT_EQ(r.refusal, "");
    EXPECT_FALSE(r.badCell);
    ASSERT_EQ(r.channels, 2u);
    expectConsecutive(std::vector<std::vector<float>>{back.channels[0], back.channels[1]}, 300);
}

} // namespace
} // namespace tl
