// A channel that stays constant can imitate a second chain of frames shifted against the real one: in a frame of
// N channels a value with the bytes T 24 (T = 4N + 1, the trailer) puts a trailer right before a start byte in
// every frame, and from that 0x24 on every 4N + 2 bytes end on a trailer again. For ten channels that value is
// 10.260009765625 (bytes 00 29 24 41). After a disturbance the decoder must come back to the real frames, never
// to the shifted chain. Each row runs a number of seeds (TL_SHIFTED_CHAIN_SEEDS overrides it for a longer sweep)
// and prints its tally; TL_SHIFTED_CHAIN_TEXT_LINES=1 decodes with the text lines between frames on.

#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace tl::test {
namespace {

constexpr std::size_t kFrames = 2000;
constexpr std::size_t kLockFrames = 3; ///< undamaged frames the decoder locks on first
constexpr std::size_t kCleanTail = 8;  ///< undamaged frames at the end, so the decoder is not left deciding
constexpr std::size_t kHeldAtEnd = 3;  ///< frames a continuous stream may leave waiting for bytes after them
constexpr std::uint32_t kSeeds = 20;   ///< seeds per row by default
constexpr int kFailuresShown = 3;      ///< failing seeds reported per row

/// The constant value whose bytes are 00 T 24 41 for the trailer T of a frame of the given channel count.
std::uint32_t shiftedChainBits(int channels) {
    return 0x41240000u | (static_cast<std::uint32_t>(frame::lengthFor(channels) - 1) << 8);
}

enum class Framing { Silence, Continuous };
enum class Damage { None, GarbageBlocks, ByteLoss, BitFlip };

struct Scenario {
    std::string name;
    Framing framing;
    Damage damage;
    int channels;
    int constantChannel;  ///< 0-based channel that stays at shiftedChainBits(channels)
    std::size_t maxBlock; ///< continuous streams: blocks of 1..maxBlock bytes, the first a full read
};

struct Capture {
    std::vector<Bytes> sent;              ///< frames as the device wrote them
    std::map<std::size_t, Bytes> damaged; ///< index -> the bytes that reached the line instead
    std::size_t garbageBlocks = 0;
    std::vector<Bytes> blocks; ///< as the serial reader delivers them
};

Bytes garbageFor(const Bytes& f, std::mt19937& rng) {
    // Random bytes, a frame cut short by a device reset, or the tail of one: never a frame by itself.
    Bytes g;
    do {
        switch (rng() % 3) {
        case 0:
            g.resize(1 + rng() % 120);
            for (std::uint8_t& b : g) {
                b = static_cast<std::uint8_t>(rng());
            }
            break;
        case 1:
            g.assign(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(1 + rng() % (f.size() - 1)));
            break;
        default:
            g.assign(f.begin() + static_cast<std::ptrdiff_t>(1 + rng() % (f.size() - 1)), f.end());
        }
    } while (frame::isFrame(g.data(), g.size()));
    return g;
}

Capture capture(const Scenario& s, std::uint32_t seed) {
    std::mt19937 rng(seed * 7919u + static_cast<std::uint32_t>(s.constantChannel * 64 + s.channels));
    Capture c;
    for (std::size_t i = 0; i < kFrames; ++i) {
        std::vector<std::uint32_t> bits;
        for (int k = 0; k < s.channels; ++k) {
            bits.push_back(k == s.constantChannel ? shiftedChainBits(s.channels) : static_cast<std::uint32_t>(rng()));
        }
        c.sent.push_back(frameOfBits(bits));
    }
    std::vector<Bytes> line; // what the line carries, frame by frame (garbage as entries of its own)
    for (std::size_t i = 0; i < kFrames; ++i) {
        Bytes f = c.sent[i];
        const bool hit = i >= kLockFrames && i + kCleanTail < kFrames && rng() % 100 == 0;
        if (hit && s.damage == Damage::GarbageBlocks) {
            line.push_back(garbageFor(f, rng));
            ++c.garbageBlocks;
        } else if (hit && s.damage == Damage::ByteLoss) {
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(rng() % f.size())); // a UART overrun
            c.damaged[i] = f;
        } else if (hit && s.damage == Damage::BitFlip) {
            const std::size_t bit = rng() % (8 * f.size());
            f[bit / 8] = static_cast<std::uint8_t>(f[bit / 8] ^ (1u << (bit % 8)));
            c.damaged[i] = f;
        }
        line.push_back(f);
    }
    if (s.framing == Framing::Silence) {
        c.blocks = line;
    } else {
        std::mt19937 cutter(seed);
        c.blocks = cut(concat(line), cutter, s.maxBlock, std::min<std::size_t>(256, s.maxBlock), s.maxBlock);
    }
    return c;
}

struct Outcome {
    std::size_t received = 0;
    std::size_t asDamaged = 0; ///< received as damaged bytes (a bit flipped or a byte lost inside a value)
    std::size_t lost = 0;      ///< sent frames never received, excused or not
    std::size_t unexcused = 0; ///< lost frames neither damaged nor right after a damaged one
    std::size_t falseFrames = 0;
    std::string firstProblem;
};

/// Matches the received frames against the sent ones in order. A received frame is a sent one, or the damaged
/// bytes that ended where a damaged frame ended (a bit flipped inside a value); anything else is false. A frame may be
/// missing only when it or the frame before it was damaged, or when it is among the last ones of a continuous stream,
/// still waiting for the bytes after them.
Outcome judge(const std::vector<Bytes>& received, const Capture& c, bool lastMayWait) {
    Outcome o;
    o.received = received.size();
    auto excused = [&](std::size_t i) { return c.damaged.count(i) != 0 || (i != 0 && c.damaged.count(i - 1) != 0); };
    // The bytes of damaged frame j as they reached the line, after those of frame j - 1 when it was damaged too.
    auto damagedTail = [&](std::size_t j) {
        Bytes t = c.damaged.at(j);
        if (j != 0 && c.damaged.count(j - 1) != 0) {
            const Bytes& before = c.damaged.at(j - 1);
            t.insert(t.begin(), before.begin(), before.end());
        }
        return t;
    };
    // Damaged bytes that end where the damaged frame ends, on its trailer, pass for it (a value byte lost or
    // flipped, a start byte lent by the damaged frame before): no checksum tells them from the frame.
    auto matches = [&](const Bytes& r, std::size_t j, bool& asDamaged) {
        asDamaged = false;
        if (r == c.sent[j]) {
            return true;
        }
        if (c.damaged.count(j) != 0) {
            const Bytes t = damagedTail(j);
            asDamaged =
                r.size() <= t.size() && std::equal(r.begin(), r.end(), t.end() - static_cast<std::ptrdiff_t>(r.size()));
        }
        return asDamaged;
    };
    auto note = [&](const std::string& problem) {
        if (o.firstProblem.empty()) {
            o.firstProblem = problem;
        }
    };
    std::size_t next = 0;
    for (std::size_t n = 0; n < received.size(); ++n) {
        std::size_t j = next;
        bool asDamaged = false;
        while (j < c.sent.size() && j < next + 64 && !matches(received[n], j, asDamaged)) {
            ++j;
        }
        if (j == c.sent.size() || j == next + 64) {
            ++o.falseFrames;
            note("received frame " + std::to_string(n) + " (" + std::to_string(received[n].size()) +
                 " bytes) was never sent; expected sent frame " + std::to_string(next));
            continue;
        }
        o.asDamaged += asDamaged ? 1 : 0;
        for (; next < j; ++next) {
            ++o.lost;
            if (!excused(next)) {
                ++o.unexcused;
                note("sent frame " + std::to_string(next) + " lost without damage near it");
            }
        }
        ++next;
    }
    for (; next < c.sent.size(); ++next) {
        const bool held = lastMayWait && next + kHeldAtEnd >= c.sent.size();
        o.lost += held ? 0 : 1;
        if (!excused(next) && !held) {
            ++o.unexcused;
            note("sent frame " + std::to_string(next) + " of " + std::to_string(c.sent.size()) + " never received");
        }
    }
    return o;
}

/// Seeds 1 to 20, and the seeds of this generator in which a longer sweep once found a fault (two damaged frames
/// in a row, a read that cut out a shifted frame or ended on a value equal to a shorter trailer, a young lock
/// taken over by a whole-block coincidence); TL_SHIFTED_CHAIN_SEEDS=N runs seeds 1 to N instead.
std::vector<std::uint32_t> seedList() {
    const char* text = std::getenv("TL_SHIFTED_CHAIN_SEEDS");
    const unsigned long n = text != nullptr ? std::strtoul(text, nullptr, 10) : 0;
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= (n != 0 ? n : kSeeds); ++seed) {
        seeds.push_back(seed);
    }
    if (n == 0) {
        seeds.insert(seeds.end(), {143, 313, 331, 359, 362, 424, 1311, 1364, 1367, 1567});
    }
    return seeds;
}

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ShiftedChain : public ::testing::TestWithParam<Scenario> {};

TEST_P(ShiftedChain, ReceivesTheSentFramesOnly) {
    const Scenario& s = GetParam();
    const std::size_t at = 1 + 4 * static_cast<std::size_t>(s.constantChannel);
    const Bytes probe = capture(s, 1).sent.front();
    ASSERT_EQ(
        Bytes(probe.begin() + static_cast<std::ptrdiff_t>(at), probe.begin() + static_cast<std::ptrdiff_t>(at + 4)),
        (Bytes{0x00, static_cast<std::uint8_t>(probe.size() - 1), 0x24, 0x41}));
    // Silence framing, clean or with garbage blocks between frames, loses nothing; so does a clean stream.
    const bool nothingLost =
        s.damage == Damage::None || (s.framing == Framing::Silence && s.damage == Damage::GarbageBlocks);
    const std::vector<std::uint32_t> seeds = seedList();
    const bool textLinesOn = std::getenv("TL_SHIFTED_CHAIN_TEXT_LINES") != nullptr;
    Outcome total;
    std::size_t events = 0;
    int failures = 0;
    for (std::uint32_t seed : seeds) {
        const Capture c = capture(s, seed);
        FrameDecoder decoder;
        decoder.setTextLines(textLinesOn);
        Collector sink;
        feedAll(decoder, c.blocks, sink);
        const Outcome o = judge(sink.frames, c, s.framing == Framing::Continuous);
        events += c.damaged.size() + c.garbageBlocks;
        total.received += o.received;
        total.asDamaged += o.asDamaged;
        total.lost += o.lost;
        total.unexcused += o.unexcused;
        total.falseFrames += o.falseFrames;
        const bool bad = o.falseFrames != 0 || o.unexcused != 0 || (nothingLost && o.lost != 0);
        if (bad && ++failures <= kFailuresShown) {
            ADD_FAILURE() << "seed " << seed << ": " << o.falseFrames << " false, " << o.lost << " lost ("
                          << o.unexcused << " without damage near), " << c.damaged.size() + c.garbageBlocks
                          << " events, " << decoder.stats().resyncs << " resyncs; first: " << o.firstProblem;
        }
    }
    std::printf("[ tally    ] %s: %zu seeds, %zu sent, %zu events, %zu received (%zu as damaged bytes), %zu lost, "
                "%zu false\n",
                s.name.c_str(), seeds.size(), seeds.size() * kFrames, events, total.received, total.asDamaged,
                total.lost, total.falseFrames);
    EXPECT_EQ(failures, 0) << "failing seeds of " << seeds.size();
    EXPECT_EQ(total.falseFrames, 0u);
}

std::vector<Scenario> scenarios() {
    struct Kind {
        const char* name;
        Framing framing;
        Damage damage;
        std::size_t maxBlock;
    };
    const Kind kinds[] = {
        {"SilenceGarbage", Framing::Silence, Damage::GarbageBlocks, 0},
        {"SilenceByteLoss", Framing::Silence, Damage::ByteLoss, 0},
        {"SilenceBitFlip", Framing::Silence, Damage::BitFlip, 0},
        {"ContinuousClean", Framing::Continuous, Damage::None, 1024},
        {"ContinuousByteLoss", Framing::Continuous, Damage::ByteLoss, 1024},
        {"ContinuousByteLossShortReads", Framing::Continuous, Damage::ByteLoss, 64},
        {"ContinuousBitFlip", Framing::Continuous, Damage::BitFlip, 1024},
        {"ContinuousBitFlipShortReads", Framing::Continuous, Damage::BitFlip, 64},
    };
    struct Layout {
        int channels;
        int constantChannel;
    };
    const Layout layouts[] = {{10, 0}, {10, 4}, {10, 9}, {5, 0}, {5, 4}, {2, 0}, {2, 1}};
    std::vector<Scenario> rows;
    for (const Kind& k : kinds) {
        for (const Layout& l : layouts) {
            rows.push_back({std::string(k.name) + "_N" + std::to_string(l.channels) + "_CH" +
                                std::to_string(l.constantChannel + 1),
                            k.framing, k.damage, l.channels, l.constantChannel, k.maxBlock});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ShiftedChain, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& p) { return p.param.name; });

// Damage placed by hand where the random table meets it only in a few seeds of thousands: two damaged frames in a
// row that take both markers between them away, and a read that happens to cut out one frame of the shifted chain.
struct Hurt {
    std::size_t frame;
    std::size_t offset;
    std::uint8_t flip; ///< bit mask to flip at offset; 0 drops the byte there
};

struct HandCase {
    std::string name;
    int channels;
    int constantChannel;
    std::vector<Hurt> hurts;
    bool shiftedFrameAsBlock; ///< one read is exactly the shifted frame two frames after the first hurt
};

void PrintTo(const HandCase& h, std::ostream* os) {
    *os << h.name;
}

class ShiftedChainByHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(ShiftedChainByHand, ReturnsToTheRealFrames) {
    const HandCase& h = GetParam();
    constexpr std::size_t kSent = 60;
    Capture c;
    std::mt19937 rng(5);
    for (std::size_t i = 0; i < kSent; ++i) {
        std::vector<std::uint32_t> bits;
        for (int k = 0; k < h.channels; ++k) {
            bits.push_back(k == h.constantChannel ? shiftedChainBits(h.channels) : static_cast<std::uint32_t>(rng()));
        }
        c.sent.push_back(frameOfBits(bits));
    }
    std::vector<Bytes> line = c.sent;
    for (const Hurt& hurt : h.hurts) {
        Bytes& f = line[hurt.frame];
        if (hurt.flip != 0) {
            f[hurt.offset] = static_cast<std::uint8_t>(f[hurt.offset] ^ hurt.flip);
        } else {
            f.erase(f.begin() + static_cast<std::ptrdiff_t>(hurt.offset));
        }
        c.damaged[hurt.frame] = f;
    }
    const Bytes stream = concat(line);
    std::vector<std::size_t> cuts; // block ends
    if (h.shiftedFrameAsBlock) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < h.hurts.front().frame + 2; ++i) {
            at += line[i].size();
        }
        const std::size_t shifted = at + 3 + 4 * static_cast<std::size_t>(h.constantChannel);
        cuts = {shifted, shifted + c.sent.front().size()};
    }
    for (std::size_t at = cuts.empty() ? 0 : cuts.back(); at < stream.size();) {
        at = std::min(at + (cuts.empty() ? 1024 : 7), stream.size());
        cuts.push_back(at);
    }
    std::size_t from = 0;
    for (std::size_t end : cuts) {
        c.blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(from),
                              stream.begin() + static_cast<std::ptrdiff_t>(end));
        from = end;
    }
    if (h.shiftedFrameAsBlock) {
        ASSERT_TRUE(frame::isFrame(c.blocks[1].data(), c.blocks[1].size()));
    }
    const std::vector<Bytes> received = decode(c.blocks);
    const Outcome o = judge(received, c, true);
    EXPECT_EQ(o.falseFrames, 0u) << o.firstProblem;
    EXPECT_EQ(o.unexcused, 0u) << o.firstProblem;
}

// Frame 20 of N channels, offsets: 0 start byte, 4N + 1 trailer.
const HandCase kHandCases[] = {
    {"TrailerLostThenStartLost_N5_CH1", 5, 0, {{20, 21, 0}, {21, 0, 0}}, false},
    {"TrailerFlippedThenStartFlipped_N5_CH1", 5, 0, {{20, 21, 0x08}, {21, 0, 0x80}}, false},
    {"TrailerFlippedThenStartFlipped_N2_CH1", 2, 0, {{20, 9, 0x20}, {21, 0, 0x20}}, false},
    {"TrailerLostThenStartLost_N10_CH10", 10, 9, {{20, 41, 0}, {21, 0, 0}}, false},
    {"TrailerLostThenStartLost_N2_CH2", 2, 1, {{20, 9, 0}, {21, 0, 0}}, false},
    {"TrailerFlippedThenStartFlipped_N2_CH2", 2, 1, {{20, 9, 0x01}, {21, 0, 0x01}}, false},
    {"ShiftedFrameAloneInARead_N2_CH2", 2, 1, {{20, 4, 0}}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShiftedChainByHand, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& p) { return p.param.name; });

} // namespace
} // namespace tl::test
