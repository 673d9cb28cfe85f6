#include "AxisMapping.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct MappingCase {
    const char* name;
    bool vertical;
    bool reversed;
    double lower, upper;
};

class AxisMappingTest : public ::testing::TestWithParam<MappingCase> {};

// The traces draw through the mapping instead of the axis: every coordinate must come out bit for bit
// the same, or a point would land on a neighbouring pixel now and then.
TEST_P(AxisMappingTest, MatchesTheAxisExactly) {
    const MappingCase c = GetParam();
    QCustomPlot plot;
    plot.resize(1194, 542);
    plot.replot(); // lays out the axis rect
    QCPAxis* axis = c.vertical ? plot.yAxis : plot.xAxis;
    axis->setRange(c.lower, c.upper);
    axis->setRangeReversed(c.reversed);
    const tl::AxisMapping map(*axis);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> inside(c.lower, c.upper);
    std::uniform_real_distribution<double> outside(c.lower - 1e4 * (c.upper - c.lower),
                                                   c.upper + 1e4 * (c.upper - c.lower));
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 2 ? inside(rng) : outside(rng);
        ASSERT_EQ(map(v), axis->coordToPixel(v)) << "value " << v;
    }
    for (double v : {c.lower, c.upper, 0.0, -0.0})
        EXPECT_EQ(map(v), axis->coordToPixel(v));
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisMappingTest,
                         ::testing::Values(MappingCase{"bottom", false, false, 0, 9999999},
                                           MappingCase{"bottomReversed", false, true, -3.5, 1000.25},
                                           MappingCase{"left", true, false, -110.7, 392.1},
                                           MappingCase{"leftInverted", true, true, -1e-3, 2e-3},
                                           MappingCase{"leftHuge", true, false, -3e38, 3e38}),
                         [](const ::testing::TestParamInfo<MappingCase>& p) { return p.param.name; });

// The traces' rows come from a multiplication instead of the division; the row must be the one the
// division gives for every value, most of all for values whose pixel lies right at a pixel edge.
TEST_P(AxisMappingTest, PixelRowsAreThoseOfTheExactArithmetic) {
    const MappingCase c = GetParam();
    QCustomPlot plot;
    plot.resize(1194, 542);
    plot.replot();
    QCPAxis* axis = c.vertical ? plot.yAxis : plot.xAxis;
    axis->setRange(c.lower, c.upper);
    axis->setRangeReversed(c.reversed);
    const tl::AxisMapping map(*axis);
    constexpr double kLimit = 1e6;
    struct Device {
        double scale, offset;
    };
    for (const Device d : {Device{1, 0}, Device{1, 37}, Device{1, -23.5}, Device{2, 3}, Device{1.25, 0.5}}) {
        const tl::AxisPixels rows(map, kLimit, d.scale, d.offset);
        const auto reference = [&](double v) { // as the traces wrote it: clamp, device transform, floor
            const double y = d.scale * std::min(std::max(axis->coordToPixel(v), -kLimit), kLimit) + d.offset;
            if (std::isnan(y))
                return tl::AxisPixels::kNone;
            return int(std::floor(std::min(std::max(y, -1e8), 1e8)));
        };
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> inside(c.lower, c.upper);
        std::uniform_real_distribution<double> outside(c.lower - 1e4 * (c.upper - c.lower),
                                                       c.upper + 1e4 * (c.upper - c.lower));
        for (int i = 0; i < 20000; ++i) {
            const double v = i % 2 ? inside(rng) : outside(rng);
            ASSERT_EQ(rows(v), reference(v)) << "value " << v;
        }
        // Values at every pixel edge of the axis and the few doubles and floats around them.
        const double extent = c.vertical ? axis->axisRect()->height() : axis->axisRect()->width();
        for (int edge = -2; edge <= int(extent) + 2; ++edge) {
            const double at = c.lower + (c.upper - c.lower) * double(edge) / extent;
            for (double v : {at, double(float(at))}) {
                double below = v, above = v;
                for (int k = 0; k < 40; ++k) {
                    ASSERT_EQ(rows(below), reference(below)) << "value " << below;
                    ASSERT_EQ(rows(above), reference(above)) << "value " << above;
                    below = std::nextafter(below, -HUGE_VAL);
                    above = std::nextafter(above, HUGE_VAL);
                }
                const float f = float(v);
                ASSERT_EQ(rows(std::nextafter(f, -HUGE_VALF)), reference(std::nextafter(f, -HUGE_VALF)));
                ASSERT_EQ(rows(std::nextafter(f, HUGE_VALF)), reference(std::nextafter(f, HUGE_VALF)));
            }
        }
        for (double v : {c.lower, c.upper, 0.0, -0.0, double(NAN), HUGE_VAL, -HUGE_VAL, 1e300, -1e300})
            EXPECT_EQ(rows(v), reference(v)) << "value " << v;
    }
}

TEST(AxisMapping, LogarithmicAxisIsAskedItself) {
    QCustomPlot plot;
    plot.resize(800, 400);
    plot.replot();
    plot.yAxis->setScaleType(QCPAxis::stLogarithmic);
    plot.yAxis->setRange(0.01, 1e5);
    const tl::AxisMapping map(*plot.yAxis);
    for (double v : {0.01, 0.5, 3.0, 7e4})
        EXPECT_EQ(map(v), plot.yAxis->coordToPixel(v));
}

} // namespace
