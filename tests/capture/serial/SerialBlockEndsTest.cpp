// SerialLink over real pseudo-terminals: frames written at a steady period a little below or a little above
// the read interval. Below, the line is never silent for an interval and only the collecting limit ends
// blocks; above, every frame is a block of its own, handed over while the writing goes on.
#include "BlockCollector.h"
#include "PtyMaster.h"
#include "SerialLink.h"
#include "SerialSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

namespace tl {
namespace {

using test::BlockCollector;
using test::PtyMaster;
using test::waitFor;
using namespace std::chrono_literals;

QByteArray numberedFrame(int seq) {
    QByteArray f(42, '\0');
    f[0] = 0x24;
    for (int i = 1; i < 41; ++i)
        f[i] = static_cast<char>(seq * 11 + i);
    f[41] = 41;
    return f;
}

struct PeriodCase {
    int baud;
    std::chrono::microseconds period;
    int frames;
    bool framePerBlock; ///< the gap between frames is longer than the read interval
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.baud << " baud, a frame every " << c.period.count() << " us";
}

class SerialBlockEnds : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(SerialBlockEnds, FramesAtASteadyPeriodAroundTheInterval) {
    const PeriodCase c = GetParam();
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    std::atomic<bool> writing{true};
    int blocksWhileWriting = 0;
    got.onEach = [&](const QByteArray&) { blocksWhileWriting += writing.load() ? 1 : 0; };
    ASSERT_TRUE(link.open(pty.slavePath(), c.baud).ok);

    QByteArray sent;
    for (int i = 0; i < c.frames; ++i)
        sent += numberedFrame(i);
    std::thread writer([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.frames; ++i) {
            std::this_thread::sleep_until(start + i * c.period);
            pty.write(sent.mid(i * 42, 42));
        }
        writing = false;
    });
    const bool all = waitFor([&] { return got.bytes >= sent.size(); });
    writer.join();
    ASSERT_TRUE(all);
    ASSERT_TRUE(got.joined() == sent);

    const auto limit = std::chrono::milliseconds(SerialSettings::collectLimitMs(c.baud));
    const int limitBlocks = static_cast<int>((c.frames * c.period) / limit) + 1;
    if (c.framePerBlock) {
        // Every block is whole frames; a writer or reader held up past a gap may join two now and then.
        int ownBlocks = 0;
        for (const QByteArray& block : got.blocks) {
            ASSERT_EQ(block.size() % 42, 0) << got.blocks.size() << " blocks";
            ownBlocks += block.size() == 42 ? 1 : 0;
        }
        EXPECT_GE(ownBlocks, c.frames * 3 / 4) << got.blocks.size() << " blocks";
        EXPECT_GE(blocksWhileWriting, c.frames / 2);
    } else {
        // One block per collecting limit; a writer held up for longer than the interval adds one now and then.
        EXPECT_GE(got.blocks.size(), limitBlocks - 1);
        EXPECT_LE(got.blocks.size(), limitBlocks + 3);
    }
}

// A block that the next frame's wake ends carries the time its silence wait ended, not the time of that
// wake: each frame's block is stamped before the next frame was written.
TEST(SerialBlockEndsStamp, ABlockEndedByTheNextFrameIsStampedWhenItsWaitEnded) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    const QList<QByteArray>& blocks = got.blocks;
    const QList<qint64>& arrivals = got.arrivals;
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);

    constexpr int kFrames = 40;
    const auto steadyUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::vector<qint64> written(kFrames + 1, std::numeric_limits<qint64>::max());
    std::thread writer([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            std::this_thread::sleep_until(start + i * 1500us);
            written[i] = steadyUs();
            pty.write(numberedFrame(i));
        }
    });
    const bool all = waitFor([&] { return got.bytes >= kFrames * 42; });
    writer.join();
    ASSERT_TRUE(all);
    int stampedBeforeTheNext = 0;
    int frames = 0;
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        ASSERT_EQ(blocks[k].size() % 42, 0);
        frames += static_cast<int>(blocks[k].size() / 42);
        if (k > 0) {
            EXPECT_GE(arrivals[k], arrivals[k - 1]);
        }
        EXPECT_GT(arrivals[k], written[frames - 1]); // never before its last byte was written
        stampedBeforeTheNext += arrivals[k] < written[frames] ? 1 : 0;
    }
    // A reader or writer held up past a gap may join two frames or stamp one late now and then.
    EXPECT_GE(stampedBeforeTheNext, kFrames * 3 / 4) << blocks.size() << " blocks";
}

INSTANTIATE_TEST_SUITE_P(Periods, SerialBlockEnds,
                         ::testing::Values(PeriodCase{115200, 600us, 100, false}, PeriodCase{115200, 1500us, 60, true},
                                           PeriodCase{9600, 12ms, 10, false}, PeriodCase{9600, 30ms, 8, true}));

} // namespace
} // namespace tl
