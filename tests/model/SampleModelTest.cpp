/*
 * Appends samples of differing lengths to a tl::SampleModel and checks what its traces, gaps,
 * descriptions and version counters then hold. Value k of a sample goes to channel k, and the
 * second argument of append comes back as that point's label. Each test builds its own model, so
 * no state passes between them.
 */
#include "SampleModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SampleModel, ShortSamplesAppendOnlyToTheirChannels) {
    tl::SampleModel m;
    const std::vector<float> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<float> two{-1, -2};
    const std::vector<float> twelve(12, 7.0f);
    m.append(ten, 1);
    m.append(two, 2);
    m.append(twelve, 3);
    EXPECT_EQ(m.trace(0).size(), 3u);
    EXPECT_EQ(m.trace(1).size(), 3u);
    EXPECT_EQ(m.trace(2).size(), 2u);
    // Channel 9 got points from the ten- and twelve-value samples only, so its point 1 belongs to
    // the third append and carries label 3.
    EXPECT_EQ(m.trace(9).size(), 2u);
    EXPECT_EQ(m.longestTrace(), 3u);
    EXPECT_EQ(m.trace(1).value(1), -2.0f);
    EXPECT_EQ(m.trace(9).label(1), 3);
}

TEST(SampleModel, ClearKeepsDescriptionAndDropsGaps) {
    tl::SampleModel m;
    m.setTitle(0, "temp");
    m.setUnit(0, "degC");
    m.setSamplePeriod(0.001);
    const std::uint64_t described = m.descriptionVersion();
    m.setTitle(0, "temp"); // unchanged: no new version
    EXPECT_EQ(m.descriptionVersion(), described);
    const std::vector<float> one{1.5f};
    m.append(one, 1);
    m.markGap();
    m.markGap(); // the same place once
    ASSERT_EQ(m.gaps().size(), 1u);
    EXPECT_EQ(m.gaps()[0], 1u);
    // Kept only to be compared for inequality: clear() must change the generation, by whatever
    // amount.
    const std::uint64_t g = m.generation();
    m.clear();
    EXPECT_NE(m.generation(), g);
    EXPECT_TRUE(m.gaps().empty());
    EXPECT_EQ(m.trace(0).size(), 0u);
    EXPECT_EQ(m.title(0), "temp");
    EXPECT_EQ(m.unit(0), "degC");
    EXPECT_EQ(m.samplePeriod(), 0.001);
}

TEST(SampleModel, GapsMarkedAtAnIndexStayInOrderOnce) {
    tl::SampleModel m;
    const std::vector<float> one{1.0f};
    for (int i = 0; i < 4; ++i)
        m.append(one, i);
    m.markGapAt(3);
    m.markGapAt(1);
    m.markGap(); // at the end: 4
    m.markGapAt(3);
    m.markGapAt(0);
    EXPECT_EQ(m.gaps(), (std::vector<std::size_t>{0, 1, 3, 4}));
}

} // namespace
