// tracelynx-devsim --replay: a raw recording goes back onto a pseudo-terminal block for block.
#include "ChildProcess.h"
#include "RawRecordWriter.h"
#include "Tracelynx_DP.h"
#include "TtyReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using tl::test::ChildProcess;
using tl::test::deadlineIn;
namespace fs = std::filesystem;

// Gives each test a scratch folder and a recording whose values tell frame and channel, so that a
// lost, repeated or swapped frame shows up as a wrong number.
class DevSimReplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "devsim-replay-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// `frames` ten-channel frames, channel c of frame f = 10 f + c, one block each, `gapUs` apart;
    /// every fifth block carries two frames, as a merged read would.
    std::string recordFrames(int frames, std::uint64_t gapUs) {
        const std::string p = (dir_ / "r.tlraw").string();
        tl::RawRecordWriter w(p, {115200, 0, "/dev/ttyUSB0"});
        std::vector<std::uint8_t> block;
        std::uint64_t t = 0;
        for (int f = 0; f < frames; ++f) {
            for (std::uint8_t c = 1; c <= 10; ++c)
                Tracelynx_Get_Channel_Data(static_cast<float>(10 * f + c), c);
            const std::uint8_t n = Tracelynx_Data_Generate(10);
            // Copied out of the global output buffer, as a block may have to hold two frames.
            block.insert(block.end(), Tracelynx_OutPut_Buffer, Tracelynx_OutPut_Buffer + n);
            // Frame 3 of every five stays in the block and goes out together with frame 4, so five
            // frames make four blocks. The second condition keeps a final frame from being left
            // unwritten: with 4 frames, frame 3 is appended alone.
            if (f % 5 == 3 && f + 1 < frames)
                continue;
            w.append(block.data(), block.size(), t);
            block.clear();
            // Time moves on per block and not per frame: 200 frames make 160 blocks, and at 2000
            // us the last one is stamped 159 * 2000 = 318,000 us.
            t += gapUs;
        }
        EXPECT_TRUE(w.close()) << w.error();
        return p;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
    // checks still run.
    static void expectCounterFrames(const std::vector<tl::test::DecodedFrame>& got, std::size_t n) {
        ASSERT_EQ(got.size(), n);
        for (std::size_t f = 0; f < n; ++f)
            for (std::size_t c = 0; c < 10; ++c)
                ASSERT_EQ(got[f].bits[c], std::bit_cast<std::uint32_t>(static_cast<float>(10 * f + c + 1)))
                    << "frame " << f << " channel " << c + 1;
    }

    fs::path dir_;
};

TEST_F(DevSimReplay, EveryRecordedFrameArrivesInOrderAtTheRecordedPace) {
    constexpr int kFrames = 200;
    const std::string rec = recordFrames(kFrames, 2000); // about 0.32 s of recorded time
    ChildProcess sim({TL_DEVSIM_PATH, "--replay", rec, "--no-link"});
    const auto port = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(port.has_value());
    tl::test::TtyReader reader(*port);
    // Taken once the port is open, so any part of the replay that had already run is not measured.
    // The 300 ms bound below leaves 18 ms for that under the 318 ms between the first and the last
    // block.
    const auto start = std::chrono::steady_clock::now();
    reader.readFrames(kFrames, deadlineIn(20s));
    const auto took = std::chrono::steady_clock::now() - start;
    expectCounterFrames(reader.frames(), kFrames);
    EXPECT_EQ(reader.decoder().stats().bytesDropped, 0u);
    // Times are honoured, not ignored: the replay cannot end before the recorded span.
    EXPECT_GE(took, 300ms);
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
    // 200 frames with 40 of them merged into the block of their neighbour give 160 blocks.
    EXPECT_NE(sim.drainStderr(deadlineIn(1s)).find("replayed 160 blocks"), std::string::npos);
}

TEST_F(DevSimReplay, ADamagedRecordingIsPlayedUpToTheDamageAndReported) {
    const std::string rec = recordFrames(50, 100);
    // Ten channels make a frame of 42 bytes and the last block holds two, so a cut of 20 bytes is
    // shorter than the block's 84 bytes of data.
    fs::resize_file(rec, fs::file_size(rec) - 20); // the last block loses its tail
    ChildProcess sim({TL_DEVSIM_PATH, "--replay", rec, "--no-link", "--speed", "0"});
    const auto port = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(port.has_value());
    tl::test::TtyReader reader(*port);
    // Asks for all 50 although 48 are expected: reading then goes on until the line closes or the
    // deadline passes, and a frame wrongly played from the damaged block would be seen.
    reader.readFrames(50, deadlineIn(5s));
    expectCounterFrames(reader.frames(), 48); // the cut block held frames 48 and 49
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 1);
    const std::string err = sim.drainStderr(deadlineIn(1s));
    EXPECT_NE(err.find("cut short inside a block"), std::string::npos) << err;
}

TEST_F(DevSimReplay, AFileThatIsNoRecordingIsRefusedWithAReason) {
    const fs::path bogus = dir_ / "notes.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the child starts.
    std::ofstream(bogus) << "hello\n";
    ChildProcess sim({TL_DEVSIM_PATH, "--replay", bogus.string(), "--no-link"});
    // The port is announced even for a file that is then refused, so the refusal shows in the exit
    // status and on stderr.
    ASSERT_TRUE(sim.readStdoutLine(deadlineIn(10s)).has_value());
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 1);
    EXPECT_NE(sim.drainStderr(deadlineIn(1s)).find("not a raw recording"), std::string::npos);
}

} // namespace
