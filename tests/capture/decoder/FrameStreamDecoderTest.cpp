// The frame format behind the decoder interface, and the formats list that names it.
#include "FrameStreamDecoder.h"
#include "Formats.h"
#include "FrameBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// Records both kinds of callback, so a test can tell which ones a decoder made. The frames flag is
// the answer to takesFrames() and must be set before feeding.
struct Seen : DecodeSink {
    bool frames = false;
    std::vector<std::uint16_t> frameLengths;
    std::vector<std::vector<float>> samples;
    void onFrame(const std::uint8_t*, std::uint16_t length) override { frameLengths.push_back(length); }
    bool takesFrames() const override { return frames; }
    // The span is copied, since it only refers to the decoder's values.
    void onSample(std::span<const float> v) override { samples.emplace_back(v.begin(), v.end()); }
};

// Puts the frames back to back, so that one feed call carries them all.
std::vector<std::uint8_t> stream(const std::vector<std::vector<float>>& frames) {
    std::vector<std::uint8_t> all;
    for (const auto& f : frames) {
        const auto bytes = makeFrame(f);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

TEST(FrameStreamDecoder, EachFrameIsOneSampleOfAtMostTenValuesAfterItsFrame) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> frames;
        std::vector<std::vector<float>> samples;
    };
    const std::vector<float> eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The expected sample for eleven channels: the values 1 to 10, with the eleventh left out.
    const std::vector<float> ten(eleven.begin(), eleven.begin() + 10);
    const Case cases[] = {
        {"one channel", {{1.5f}, {-2.f}, {3.f}}, {{1.5f}, {-2.f}, {3.f}}},
        {"three channels", {{1, 2, 3}, {4, 5, 6}}, {{1, 2, 3}, {4, 5, 6}}},
        {"eleven channels give ten", {eleven, eleven}, {ten, ten}},
    };
    for (const Case& c : cases) {
        FrameStreamDecoder d;
        Seen seen;
        for (const auto& f : c.frames) { // one block per frame, as a silence-framed sender gives them
            const auto bytes = makeFrame(f);
            d.feed(bytes.data(), bytes.size(), seen);
        }
        EXPECT_EQ(seen.samples, c.samples) << c.name;
        // Frame lengths are recorded even though this sink answers false to takesFrames(), so
        // onFrame comes with or without samples.
        EXPECT_EQ(seen.frameLengths.size(), c.frames.size()) << c.name;
        EXPECT_EQ(d.counters().samples, c.frames.size()) << c.name;
        EXPECT_EQ(d.counters().blocks, c.frames.size()) << c.name;
    }
}

TEST(FrameStreamDecoder, ASinkThatTakesFramesGetsNoSamplesBesideThem) {
    FrameStreamDecoder d;
    Seen seen;
    seen.frames = true;
    const auto bytes = stream({{1, 2}, {3, 4}});
    d.feed(bytes.data(), bytes.size(), seen);
    // Two channels make 1 + 2 * 4 + 1 = 10 bytes per frame.
    EXPECT_EQ(seen.frameLengths, (std::vector<std::uint16_t>{10, 10}));
    EXPECT_TRUE(seen.samples.empty());
}

TEST(Formats, TheListNamesEachFormatOnceAndMakesItsDecoder) {
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(formats().empty());
    for (const FormatEntry& f : formats()) {
        // Compares addresses, not keys: of two entries sharing a key, a lookup can return just
        // one, so the other would fail here.
        EXPECT_EQ(findFormat(f.key), &f);
        EXPECT_NE(f.make(), nullptr) << f.key;
    }
    ASSERT_NE(findFormat("frames"), nullptr);
    // A lookup reports an unknown key with null, whereas makeDecoder falls back, so its callers
    // get a usable decoder.
    EXPECT_EQ(findFormat("morse"), nullptr);
    EXPECT_NE(makeDecoder("morse"), nullptr) << "an unknown key gives the default format";
}

} // namespace
} // namespace tl
