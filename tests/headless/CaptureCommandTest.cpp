// tracelynx-capture as a test rig runs it: a real pseudo-terminal as the device, the program as a child
// process, the CSV read back with the program's own reader.
#include "ChildProcess.h"
#include "CsvDocument.h"
#include "CsvFields.h"
#include "FrameBytes.h"
#include "PtyMaster.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::deadlineIn;
using test::PtyMaster;

const std::string kProgram = std::string(TL_BINARY_DIR) + "/headless/tracelynx-capture";

QByteArray frameBytes(int i) {
    const auto f = makeFrame({float(i), float(-2 * i)});
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

class CaptureCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("tl-capture-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        out = (dir / "out.csv").string();
        ASSERT_TRUE(pty.valid());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<ChildProcess> start(std::vector<std::string> extra) {
        std::vector<std::string> argv{kProgram, "--port", pty.slavePath().toStdString(), "--out", out};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(argv);
    }
    /// Frames from `from` on, one write each, until `done` or 20 s; returns the next frame number.
    int stream(int from, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        int i = from;
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (!pty.write(frameBytes(i)))
                break;
            ++i;
            std::this_thread::sleep_for(1ms);
        }
        return i;
    }
    /// The CSV's channels as numbers; fails the test when the program could not load it.
    std::vector<std::vector<float>> readBack() {
        CsvDocument doc;
        EXPECT_EQ(doc.readFile(out).status, CsvDocument::Status::Ok);
        EXPECT_TRUE(doc.headerMarked());
        std::vector<std::vector<float>> channels(doc.lineCount() ? doc.lineCount() - 1 : 0);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            CsvDocument::RowCursor cursor(doc, c + 1, 1);
            for (std::size_t i = 1; i < doc.columns(); ++i) {
                const auto v = csv::parseNumber(cursor.next());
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
    ASSERT_EQ(ch.size(), 2u);
    ASSERT_EQ(ch[0].size(), n);
    ASSERT_EQ(ch[1].size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(ch[0][i], ch[0][0] + float(i)) << i;
        ASSERT_EQ(ch[1][i], -2.f * ch[0][i]) << i;
    }
}

const std::regex kSummary(R"(samples (\d+), bytes dropped (\d+), resyncs (\d+), text lines (\d+))");

TEST_F(CaptureCommandTest, StopsAfterTheFramesAskedForAndWritesThemAsALoadableCsv) {
    auto child = start({"--frames", "300"});
    std::optional<int> status;
    stream(0, [&] { return (status = child->wait(deadlineIn(0ms))).has_value(); });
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
        std::filesystem::remove(out);
        auto child = start({"--seconds", "60"});
        std::this_thread::sleep_for(300ms); // the port is open by then
        for (int i = 0; i < 120; ++i)
            ASSERT_TRUE(pty.write(frameBytes(i)));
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
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(pty.write(frameBytes(i)));
    std::this_thread::sleep_for(500ms);
    pty.close(); // the adapter pulled out
    const std::optional<int> status = child->wait(deadlineIn(10s));
    const std::string err = child->drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(pty.slavePath().toStdString() + ": "), std::string::npos) << err;
    expectConsecutive(readBack(), 40);
}

TEST_F(CaptureCommandTest, APortThatCannotBeOpenedEndsWithStatusOneAndNoFile) {
    const std::string missing = (dir / "ttyNothing").string();
    ChildProcess child({kProgram, "--port", missing, "--frames", "5", "--out", out});
    const std::optional<int> status = child.wait(deadlineIn(10s));
    const std::string err = child.drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(missing + ": "), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CaptureCommandTest, BadOptionsEndWithStatusTwoAndTheUsageHelpWithZero) {
    ChildProcess bad({kProgram, "--port", "x", "--out", out});
    EXPECT_EQ(bad.wait(deadlineIn(10s)), 2);
    EXPECT_NE(bad.drainStderr(deadlineIn(2s)).find("Usage: tracelynx-capture"), std::string::npos);

    ChildProcess help({kProgram, "--help"});
    std::string text;
    while (const auto line = help.readStdoutLine(deadlineIn(5s)))
        text += *line + "\n";
    EXPECT_EQ(help.wait(deadlineIn(10s)), 0);
    EXPECT_NE(text.find("--echo-text"), std::string::npos) << text;
}

} // namespace
} // namespace tl
