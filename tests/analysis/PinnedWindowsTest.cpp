/*
 * Pins two windows of a two-channel model, clears the model and checks that the pinned samples,
 * times and labels survive.
 */
#include "PinnedWindows.h"

#include "SampleModel.h"

#include <gtest/gtest.h>

namespace {

TEST(PinnedWindows, KeepsACopyOfEveryChannelOverTheWindow) {
    tl::SampleModel model;
    model.setSamplePeriod(0.001);
    for (int i = 0; i < 10; ++i) {
        const float v[] = {static_cast<float>(i), static_cast<float>(100 + i)};
        model.append(v, i);
    }
    tl::PinnedWindows pins;
    // Starts before point 0: only the points that exist are kept.
    const auto a = pins.pin(model, tl::TriggerWindow{-2, 5, 1}, "first", 1234);
    // Covers points 6 to 13, of which 6 to 9 exist, so the end is cut like the start of the first
    // window.
    const auto b = pins.pin(model, tl::TriggerWindow{6, 8, 7}, "second", 5678);
    model.clear();

    EXPECT_EQ(pins.at(a).channels[0], (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(pins.at(a).channels[1], (std::vector<float>{100, 101, 102}));
    EXPECT_TRUE(pins.at(a).channels[2].empty());
    EXPECT_DOUBLE_EQ(pins.at(a).triggerSeconds, 0.001);
    EXPECT_EQ(pins.at(b).channels[0], (std::vector<float>{6, 7, 8, 9}));
    EXPECT_EQ(pins.at(b).wallTimeMs, 5678);

    // Removing an entry moves the later ones down, so b no longer names the second window.
    pins.remove(a);
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(pins.at(0).label, "second");
}

} // namespace
