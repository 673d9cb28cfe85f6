// Frames and printed text on one link: a continuous stream with bursts of 1 to 80 bytes (text lines, random
// garbage) between 1 % of its frames, and a constant channel of 10.260009765625 (bytes 00 29 24 41) that forms
// a chain of frames shifted against the real ones, in every channel position. The decoder must accept no false
// frame, lose at most the one frame touching each burst, and hand the text lines on; a device that prints a line
// after every frame loses nothing. Each row runs a number of seeds (TL_BURST_SEEDS overrides it, TL_BURST_FIRST_SEED
// moves the first one) and prints its tally and its failing seeds.

#include "DecoderTestSupport.h"
#include "FramedTextDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace tl::test {
namespace {

constexpr std::size_t kFrames = 2000;
constexpr std::size_t kLockFrames = 3; ///< frames before the first burst, so the decoder is locked
constexpr std::size_t kCleanTail = 8;  ///< frames after the last burst
constexpr std::size_t kHeldAtEnd = 8;  ///< frames a continuous stream may leave waiting for the bytes after them
constexpr std::uint32_t kSeeds = 10;

enum class Burst { Text, Garbage, Mixed, BootOkAfterEveryFrame };

struct Scenario {
    std::string name;
    Burst burst;
    int channels;
    int constantChannel;  ///< 0-based channel holding the shifted-chain value; -1 for none
    std::size_t maxBlock; ///< blocks of 1..maxBlock bytes (the first a full read); 0: every frame and burst a block
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

std::uint32_t shiftedChainBits(int channels) {
    return 0x41240000u | (static_cast<std::uint32_t>(frame::lengthFor(channels) - 1) << 8);
}

struct Line {
    std::vector<Bytes> sent;            ///< frames as the device wrote them
    std::vector<std::string> texts;     ///< text lines as printed, without line ends
    std::vector<std::size_t> textAfter; ///< index of the frame each text line follows
    std::set<std::size_t> burstAfter;   ///< indices of frames a burst follows
    std::vector<Bytes> blocks;          ///< as the reader delivers them
    std::vector<Bytes> pieces;          ///< frames and bursts in stream order
    std::vector<std::size_t> pieceOf;   ///< index into pieces of each sent frame
};

Bytes textBurst(std::mt19937& rng, std::string& text) {
    const std::size_t length = 1 + rng() % 78;
    text.clear();
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(0x20 + rng() % 95));
    }
    Bytes b(text.begin(), text.end());
    if (rng() % 2 == 0) {
        b.push_back('\r');
    }
    b.push_back('\n');
    return b;
}

Line makeLine(const Scenario& s, std::uint32_t seed) {
    std::mt19937 rng(seed * 104729u + static_cast<std::uint32_t>(s.constantChannel * 64 + s.channels) +
                     static_cast<std::uint32_t>(s.burst) * 7u);
    Line line;
    std::vector<Bytes> pieces;
    for (std::size_t i = 0; i < kFrames; ++i) {
        std::vector<std::uint32_t> bits;
        for (int k = 0; k < s.channels; ++k) {
            bits.push_back(k == s.constantChannel ? shiftedChainBits(s.channels) : static_cast<std::uint32_t>(rng()));
        }
        line.sent.push_back(frameOfBits(bits));
        line.pieceOf.push_back(pieces.size());
        pieces.push_back(line.sent.back());
        const bool burst = s.burst == Burst::BootOkAfterEveryFrame
                               ? true
                               : i >= kLockFrames && i + kCleanTail < kFrames && rng() % 100 == 0;
        if (!burst) {
            continue;
        }
        line.burstAfter.insert(i);
        const bool text = s.burst == Burst::Text || (s.burst == Burst::Mixed && rng() % 2 == 0);
        if (s.burst == Burst::BootOkAfterEveryFrame) {
            line.texts.emplace_back("boot ok");
            line.textAfter.push_back(i);
            pieces.push_back(Bytes{'b', 'o', 'o', 't', ' ', 'o', 'k', '\r', '\n'});
        } else if (text) {
            std::string t;
            pieces.push_back(textBurst(rng, t));
            line.texts.push_back(t);
            line.textAfter.push_back(i);
        } else {
            Bytes g(1 + rng() % 80);
            for (std::uint8_t& b : g) {
                b = static_cast<std::uint8_t>(rng());
            }
            pieces.push_back(g);
        }
    }
    line.pieces = pieces;
    if (s.maxBlock == 0) {
        line.blocks = pieces;
    } else {
        std::mt19937 cutter(seed);
        line.blocks = cut(concat(pieces), cutter, s.maxBlock, std::min<std::size_t>(256, s.maxBlock), s.maxBlock);
    }
    return line;
}

struct Outcome {
    std::size_t received = 0;
    std::size_t lost = 0;
    std::size_t falseFrames = 0;
    std::size_t unexcused = 0; ///< lost frames with no burst beside them, or a second one at the same burst
    std::size_t textLinesLost = 0;
    std::string firstProblem;
    std::size_t firstProblemFrame = 0; ///< the sent frame the first problem is at
    std::size_t firstLostFrame = 0;
};

// The frames and bursts around a sent frame, in hex, the frame itself marked: what a failing seed looked like.
std::string bytesAround(const Line& line, std::size_t frame) {
    std::string out;
    const std::size_t at = line.pieceOf[std::min(frame, line.pieceOf.size() - 1)];
    for (std::size_t p = at < 3 ? 0 : at - 3; p < std::min(line.pieces.size(), at + 4); ++p) {
        const bool sentFrame = std::find(line.pieceOf.begin(), line.pieceOf.end(), p) != line.pieceOf.end();
        out += p == at ? "\n  >> " : sentFrame ? "\n  f  " : "\n  b  ";
        char hex[4];
        for (std::uint8_t b : line.pieces[p]) {
            std::snprintf(hex, sizeof hex, "%02x ", b);
            out += hex;
        }
    }
    return out;
}

Outcome judge(const Line& line, const std::vector<Bytes>& received, const std::vector<std::string>& texts,
              bool lastMayWait) {
    Outcome o;
    o.received = received.size();
    std::size_t next = 0;
    auto note = [&](const std::string& p) {
        if (o.firstProblem.empty()) {
            o.firstProblem = p;
            o.firstProblemFrame = next;
        }
    };
    std::set<std::size_t> burstsWithLoss; // a lost frame is charged to the burst before it, else the one after
    auto charge = [&](std::size_t i) {
        const bool before = i != 0 && line.burstAfter.count(i - 1) != 0;
        const bool after = line.burstAfter.count(i) != 0;
        if (before && burstsWithLoss.insert(i - 1).second) {
            return true;
        }
        return after && burstsWithLoss.insert(i).second;
    };
    for (std::size_t n = 0; n < received.size(); ++n) {
        std::size_t j = next;
        while (j < line.sent.size() && j < next + 64 && received[n] != line.sent[j]) {
            ++j;
        }
        if (j == line.sent.size() || j == next + 64) {
            ++o.falseFrames;
            note("received frame " + std::to_string(n) + " was never sent; expected sent frame " +
                 std::to_string(next));
            continue;
        }
        for (; next < j; ++next) {
            o.firstLostFrame = o.lost++ == 0 ? next : o.firstLostFrame;
            if (!charge(next)) {
                ++o.unexcused;
                note("sent frame " + std::to_string(next) + " lost, no burst of its own beside it");
            }
        }
        ++next;
    }
    for (; next < line.sent.size(); ++next) {
        if (lastMayWait && next + kHeldAtEnd >= line.sent.size()) {
            continue;
        }
        o.firstLostFrame = o.lost++ == 0 ? next : o.firstLostFrame;
        if (!charge(next)) {
            ++o.unexcused;
            note("sent frame " + std::to_string(next) + " of " + std::to_string(line.sent.size()) + " never received");
        }
    }
    // Every printed line arrives, in order; lines that garbage or frames imitate may come between them.
    std::size_t got = 0;
    std::size_t firstLost = line.texts.size();
    for (std::size_t t = 0; t < line.texts.size(); ++t) {
        std::size_t at = got;
        // A line right after garbage (or a frame lost to it) may carry that garbage's last printable bytes.
        while (at < texts.size() && !texts[at].ends_with(line.texts[t])) {
            ++at;
        }
        if (at == texts.size()) {
            if (lastMayWait && line.textAfter[t] + kHeldAtEnd + 1 >= line.sent.size()) {
                continue; // the frames around it may still wait for the bytes after them
            }
            ++o.textLinesLost;
            firstLost = std::min(firstLost, t);
        } else {
            got = at + 1;
        }
    }
    if (o.textLinesLost != 0) {
        next = line.textAfter[firstLost];
        note("text line " + std::to_string(firstLost) + " of " + std::to_string(line.texts.size()) + " lost: \"" +
             line.texts[firstLost] + "\"");
    }
    return o;
}

struct Collected final : FrameSink {
    std::vector<Bytes> frames;
    std::vector<std::string> texts;
    void onFrame(const std::uint8_t* f, std::uint16_t length) override { frames.emplace_back(f, f + length); }
    void onTextLine(std::string_view line) override { texts.emplace_back(line); }
};

std::uint32_t numberFromEnvironment(const char* name, std::uint32_t otherwise) {
    const char* text = std::getenv(name);
    const unsigned long n = text != nullptr ? std::strtoul(text, nullptr, 10) : 0;
    return n != 0 ? static_cast<std::uint32_t>(n) : otherwise;
}

class Bursts : public ::testing::TestWithParam<Scenario> {};

TEST_P(Bursts, NoFalseFrameAtMostTheFrameTouchingEachBurstLost) {
    const Scenario& s = GetParam();
    const std::uint32_t seeds = numberFromEnvironment("TL_BURST_SEEDS", kSeeds);
    const std::uint32_t firstSeed = numberFromEnvironment("TL_BURST_FIRST_SEED", 1);
    Outcome total;
    std::size_t bursts = 0;
    int failures = 0;
    std::string failingSeeds;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const Line line = makeLine(s, seed);
        FrameDecoder decoder;
        decoder.setTextLines(true);
        Collected sink;
        for (const Bytes& b : line.blocks) {
            decoder.feed(b.data(), b.size(), sink);
        }
        const Outcome o = judge(line, sink.frames, sink.texts, s.maxBlock != 0);
        bursts += line.burstAfter.size();
        total.received += o.received;
        total.lost += o.lost;
        total.falseFrames += o.falseFrames;
        total.unexcused += o.unexcused;
        total.textLinesLost += o.textLinesLost;
        const bool everyFrame = s.burst == Burst::BootOkAfterEveryFrame;
        const bool bad = o.falseFrames != 0 || o.unexcused != 0 || o.textLinesLost != 0 || (everyFrame && o.lost != 0);
        if (bad) {
            failingSeeds += " " + std::to_string(seed);
        }
        if (bad && ++failures <= 3) {
            ADD_FAILURE() << "seed " << seed << ": " << o.falseFrames << " false, " << o.lost << " lost ("
                          << o.unexcused << " unexcused), " << o.textLinesLost << " text lines lost, "
                          << decoder.stats().resyncs << " resyncs; first: " << o.firstProblem
                          << bytesAround(line, o.firstProblem.empty() ? o.firstLostFrame : o.firstProblemFrame);
        }
    }
    std::printf("[ tally    ] %s: %u seeds, %zu frames sent, %zu bursts, %zu received, %zu lost, %zu false, "
                "%zu text lines lost\n",
                s.name.c_str(), seeds, seeds * kFrames, bursts, total.received, total.lost, total.falseFrames,
                total.textLinesLost);
    EXPECT_EQ(failures, 0) << "failing seeds of " << seeds << ":" << failingSeeds;
}

// Small streams that show each way a burst used to cost frames or put the decoder on the shifted chain: ten
// channels (unless given), one of them constant at 10.260009765625 (its shifted start 4k + 3 bytes into a frame),
// twenty frames.
constexpr std::size_t kBlockPerPiece = SIZE_MAX; ///< every frame and burst a block of its own

struct Fixture {
    const char* name;
    int constantChannel;
    std::size_t burstAfter; ///< index of the frame the burst follows
    Bytes burst;
    std::size_t blockSize;                                       ///< 0: one block
    std::vector<std::array<int, 3>> edits = {};                  ///< frame, offset, byte value
    std::vector<std::pair<std::size_t, Bytes>> laterBursts = {}; ///< further bursts: the frame each follows, bytes
    std::vector<std::array<int, 2>> lostBytes = {};              ///< frame, offset of a byte the line lost
    int mayBeLost = -1; ///< a frame between two bursts, which may be lost with them
    int channels = 10;
};

void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.name;
}

class BurstFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(BurstFixtures, EveryFrameComesThroughAndTheTextToo) {
    const Fixture& f = GetParam();
    std::mt19937 rng(7);
    std::vector<Bytes> sent;
    Bytes optional;
    std::vector<Bytes> pieces;
    for (std::size_t i = 0; i < 20; ++i) {
        std::vector<std::uint32_t> bits;
        for (int k = 0; k < f.channels; ++k) {
            bits.push_back(k == f.constantChannel ? shiftedChainBits(f.channels) : static_cast<std::uint32_t>(rng()));
        }
        Bytes frame = frameOfBits(bits);
        for (const auto& [index, offset, value] : f.edits) {
            if (static_cast<std::size_t>(index) == i) {
                frame[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
            }
        }
        bool damaged = false;
        for (const auto& [index, offset] : f.lostBytes) {
            if (static_cast<std::size_t>(index) == i) {
                frame.erase(frame.begin() + offset);
                damaged = true;
            }
        }
        if (static_cast<int>(i) == f.mayBeLost) {
            optional = frame;
        } else if (!damaged) {
            sent.push_back(frame); // a damaged frame is lost, nothing else
        }
        pieces.push_back(frame);
        if (i == f.burstAfter) {
            pieces.push_back(f.burst);
        }
        for (const auto& [after, burst] : f.laterBursts) {
            if (after == i) {
                pieces.push_back(burst);
            }
        }
    }
    FrameDecoder decoder;
    decoder.setTextLines(true);
    Collected sink;
    if (f.blockSize == kBlockPerPiece) {
        for (const Bytes& piece : pieces) {
            decoder.feed(piece.data(), piece.size(), sink);
        }
    } else {
        const Bytes stream = concat(pieces);
        const std::size_t step = f.blockSize != 0 ? f.blockSize : stream.size();
        for (std::size_t at = 0; at < stream.size(); at += step) {
            decoder.feed(stream.data() + at, std::min(step, stream.size() - at), sink);
        }
    }
    std::erase(sink.frames, optional);
    ASSERT_GE(sink.frames.size(), sent.size() - 2) << "the last frames may wait for the bytes after them";
    ASSERT_LE(sink.frames.size(), sent.size());
    for (std::size_t i = 0; i < sink.frames.size(); ++i) {
        EXPECT_EQ(sink.frames[i], sent[i]) << "frame " << i;
    }
    std::vector<std::pair<std::size_t, Bytes>> bursts{{f.burstAfter, f.burst}};
    bursts.insert(bursts.end(), f.laterBursts.begin(), f.laterBursts.end());
    std::stable_sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> printed; // a burst that ends a line prints its printable end as one line
    for (const auto& [after, burst] : bursts) {
        if (!burst.empty() && burst.back() == '\n') {
            auto end = burst.end() - (burst.size() >= 2 && burst[burst.size() - 2] == '\r' ? 2 : 1);
            auto begin = end;
            while (begin != burst.begin() && ((begin[-1] >= 0x20 && begin[-1] < 0x7F) || begin[-1] == '\t')) {
                --begin;
            }
            printed.emplace_back(begin, end);
        }
    }
    if (f.lostBytes.empty()) {
        EXPECT_EQ(sink.texts, printed);
        return;
    }
    // The bytes of a damaged frame are dropped, and a printable run among them with a line end is a line too.
    auto found = sink.texts.begin();
    for (const std::string& line : printed) {
        found = std::find(found, sink.texts.end(), line);
        ASSERT_NE(found, sink.texts.end()) << line;
        ++found;
    }
}

Bytes bytesOf(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

/// `length` bytes that are neither a trailer nor a start byte, but for the first and last given.
Bytes garbage(std::size_t length, std::uint8_t first, std::uint8_t last) {
    Bytes g(length, 0x5a);
    g.front() = first;
    g.back() = last;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BurstFixtures,
    ::testing::Values(
        // 23 + 19 = 42: the burst's own frame ends on the shifted trailer, a shifted start right after it.
        Fixture{"GarbageFromStartOntoTheShiftedChain", 4, 5, garbage(23, 0x24, 0x5a), 0},
        // 20 + 19 = 39: the shifted start where the stream would go on had three bytes been lost.
        Fixture{"GarbageFromStartThreeShortOfAFrame", 4, 5, garbage(20, 0x24, 0x5a), 0},
        // As that, the burst ending on a byte equal to the trailer right before the real frame.
        Fixture{"GarbageEndingOnATrailer", 4, 5, garbage(20, 0x5a, 0x29), 0},
        // A "$" line of 3 bytes and 39: as the first, printed.
        Fixture{"DollarLineOntoTheShiftedChain", 9, 5, bytesOf("$z\n"), 0},
        // The frame after the first one's line begins "$\n": it is a frame, not a second line.
        Fixture{"FrameBeginningDollarNewlineAfterALine", 4, 0, bytesOf("boot ok\r\n"), 0, {{1, 1, '\n'}}},
        // A locked frame begins "$\n" and a frame of the locked length follows the "line" (byte 1 of the next
        // frame equal to the trailer): the frames chain on, so it is a frame.
        Fixture{"FrameBeginningDollarNewline7ByteReads",
                9,
                15,
                bytesOf("boot ok\r\n"),
                7,
                {{6, 1, '\n'}, {6, 2, 0x24}, {7, 1, 0x29}}},
        // Every frame and burst a read of its own: a one-character line waits for the frame after it, which then
        // arrives as a block that is exactly a frame. Between frames even one character is a line.
        Fixture{"OneCharacterLineInAReadOfItsOwn", 0, 5, bytesOf("$\r\n"), kBlockPerPiece},
        // Garbage ending on the lead byte of a two-byte character, frames, then a "$" line in a read of its own:
        // the cut character ended with the garbage, the "$" begins the line.
        Fixture{"DollarLineAfterACutCharacter",
                0,
                3,
                garbage(6, 0x5a, 0xc3),
                kBlockPerPiece,
                {},
                {{8, bytesOf("$Kt*bXg$AT\\-@Ks]\n")}}},
        // Garbage whose last bytes are a cut character and a printed line: the line's first letter is no part of
        // the character.
        Fixture{"LineRightAfterACutCharacter", 4, 5, Bytes{0x01, 0xc3, 'o', 'k', '\n'}, 0},
        // No burst, a byte lost: the trailer of the pair inside a frame. The shifted start right after it has no
        // trailer before it and passes for the end of a burst; the real frames go on a byte early.
        Fixture{"PairTrailerLost", 0, 5, {}, 0, {}, {}, {{6, 2}}},
        // A frame that lost its start byte, then one that lost its pair's trailer: the shifted start in the second
        // looks fresh, the real frames follow three bytes later.
        Fixture{"StartThenPairTrailerLost", 9, 5, {}, 0, {}, {}, {{8, 0}, {9, 38}}},
        // A printed "$" line of 21 bytes and the frame after it, whose byte 20 equals the trailer: the two pass for
        // a frame, and a read ends after byte 27 of the real one, before it can show that a frame follows the line.
        Fixture{"DollarLineAndAReadEndingBeforeTheFrameAfterIt",
                9,
                5,
                bytesOf("$;1}-xD#ufEiJ<R^doe\r\n"),
                43,
                {{6, 20, 0x29}}},
        // Garbage of 80 bytes whose first 42 pass for a frame (0x24, then 0x29 at byte 41) and no frame follows:
        // without the pair the frames hold inside them it is no fitting frame that a burst follows.
        Fixture{"GarbageWhoseStartPassesForAFrame", 7, 5,
                [] {
                    Bytes g = garbage(80, 0x24, 0x5a);
                    g[41] = 0x29;
                    return g;
                }(),
                0},
        // A frame between two bursts, the second ending on a trailer byte where the shifted frame that starts
        // inside that frame ends: the shifted frame and the real ones after it chain, and hunting must not lock
        // on it (the frames after it hold the pair, it does not).
        Fixture{"LoneFrameBetweenBurstsThenTheShiftedChain",
                1,
                5,
                garbage(17, 0x5a, 0x5a),
                0,
                {},
                {{6, garbage(7, 0x5a, 0x29)}},
                {},
                6},
        // Three channels (trailer 0x0d, a CR), no constant. A lone frame between garbage and a one-character line:
        // the burst end is the frame after the line, and the frame and the line before it are no garbage.
        Fixture{
            "LoneFrameBetweenGarbageAndALine", -1, 5, garbage(17, 0x5a, 0x5a), 0, {}, {{6, bytesOf("B\n")}}, {}, -1, 3},
        // As that with ten channels and a long line holding ")" (the trailer) where the shifted frame that starts
        // inside the lone frame ends: the frame and the line are taken, not that shifted frame.
        Fixture{"LoneFrameBetweenGarbageAndALineWithATrailerInIt",
                4,
                5,
                garbage(17, 0x5a, 0x5a),
                0,
                {},
                {{6, bytesOf("[%hPhiOEg7;NRzW~eJ)@'6,4#9usF(BS%VvEpz'p<+f:o6vd<9{*SD(YTu'Hy\r\n")}}},
        // A "$" and twelve printable bytes, then CR LF: the CR passes for the trailer of a three-channel frame.
        Fixture{"DollarLineWhoseCrIsATrailer", -1, 5, bytesOf("$Bu'\"cHh.{dH]\r\n"), 0, {}, {}, {}, -1, 3},
        // Two bytes of garbage, "$" first, before a frame whose byte 11 is 0x0d: the garbage and twelve bytes of the
        // frame pass for a frame, and the real frames chain from two bytes into it.
        Fixture{"TwoByteBurstBeforeAFrameWithACr", -1, 5, Bytes{0x24, 0x8c}, 0, {{6, 11, 0x0d}}, {}, {}, -1, 3},
        // The first frame without its start byte: hunting meets the shifted chain's start first, inside it. The real
        // frames hold the constant as one channel, the shifted ones split it over two.
        Fixture{"HuntingMeetsTheShiftedChainFirst", 9, 5, {}, 0, {}, {}, {{0, 0}}},
        Fixture{"HuntingMeetsTheShiftedChainFirst7ByteReads", 9, 5, {}, 7, {}, {}, {{0, 0}}},
        // A frame that lost a byte begins "$r\n\n": no text, since garbage and no frame follow the two lines.
        Fixture{"DamagedFrameBeginningWithTwoLines",
                4,
                5,
                {},
                0,
                {{7, 1, 'r'}, {7, 2, '\n'}, {7, 3, '\n'}},
                {},
                {{7, 10}}}),
    [](const ::testing::TestParamInfo<Fixture>& p) { return std::string(p.param.name); });

std::vector<Scenario> scenarios() {
    std::vector<Scenario> rows;
    const std::pair<Burst, const char*> kinds[] = {
        {Burst::Text, "Text"}, {Burst::Garbage, "Garbage"}, {Burst::Mixed, "Mixed"}};
    for (const auto& [burst, kind] : kinds) {
        for (int k = 0; k < 10; ++k) {
            rows.push_back({std::string(kind) + "_N10_CH" + std::to_string(k + 1), burst, 10, k, 1024});
        }
        rows.push_back({std::string(kind) + "_N10_CH5_64ByteReads", burst, 10, 4, 64});
        rows.push_back({std::string(kind) + "_N10_CH10_7ByteReads", burst, 10, 9, 7});
        rows.push_back({std::string(kind) + "_N10_CH1_BlockPerFrame", burst, 10, 0, 0});
        rows.push_back({std::string(kind) + "_N3_NoConstant", burst, 3, -1, 1024});
        rows.push_back({std::string(kind) + "_N1_NoConstant_64ByteReads", burst, 1, -1, 64});
    }
    for (int k : {0, 4, 9}) {
        rows.push_back({"BootOk_N10_CH" + std::to_string(k + 1), Burst::BootOkAfterEveryFrame, 10, k, 1024});
    }
    rows.push_back({"BootOk_N10_CH3_7ByteReads", Burst::BootOkAfterEveryFrame, 10, 2, 7});
    rows.push_back({"BootOk_N10_CH3_BlockPerFrame", Burst::BootOkAfterEveryFrame, 10, 2, 0});
    rows.push_back({"BootOk_N2_NoConstant", Burst::BootOkAfterEveryFrame, 2, -1, 1024});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Bursts, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& p) { return p.param.name; });

} // namespace
} // namespace tl::test
