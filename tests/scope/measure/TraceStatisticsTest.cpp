/*
 * Checks the statistics that TraceStatistics::of computes from a vector of floats, and the fifteen
 * text lines that lines() makes of them. Small inputs are compared with exact texts or values
 * worked out by hand, a large noisy input with sums computed here in long double. Further tests
 * cover empty input, NaN points and other separators. The position of a point is its zero-based
 * index, which also serves as the x value of the correlation.
 */
#include "TraceStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using tl::TraceStatistics;

std::vector<std::string> linesOf(std::vector<float> v) {
    return TraceStatistics::of(std::move(v)).lines();
}

// The deviation divides by n - 1 and the variance by n, so one is not the square of the other: the
// squared distances from 2.5 add up to 5, giving sqrt(5 / 3) = 1.291 and 5 / 4 = 1.25. Each value
// occurs once, so the mode falls to the smallest.
TEST(TraceStatistics, OneToFourGivesTheListedLines) {
    const std::vector<std::string> expected = {
        "Number of values: 4",
        "Maximum value: 4 at position 3",
        "Minimum value: 1 at position 0",
        "",
        "Range: 3",
        "",
        "Average: 2.5",
        "Median: 2.5",
        "Mode: 1",
        "Std. Deviation: 1.291",
        "Variance: 1.25",
        "Root Mean Square: 2.739", // sqrt(30 / 4), divided by the count
        "Correlation: 1",
        "Skewness: 0",
        "Kurtosis: 1.23",
    };
    EXPECT_EQ(linesOf({1, 2, 3, 4}), expected);
}

// Without points the two extremes leave out their position, and the correlation is still 1.
TEST(TraceStatistics, NoPointsShowZeroWithoutPositions) {
    const std::vector<std::string> expected = {
        "Number of values: 0",
        "Maximum value: 0",
        "Minimum value: 0",
        "",
        "Range: 0",
        "",
        "Average: 0",
        "Median: 0",
        "Mode: 0",
        "Std. Deviation: 0",
        "Variance: 0",
        "Root Mean Square: 0",
        "Correlation: 1",
        "Skewness: 0",
        "Kurtosis: 0",
    };
    EXPECT_EQ(linesOf({}), expected);
}

// One row of the table below. A NaN in sd leaves sd, var and rms unchecked, a NaN in corr leaves
// the correlation unchecked.
struct Case {
    const char* name;
    std::vector<float> values;
    double max, min;
    std::size_t maxAt, minAt;
    double median, mode, sd, var, rms, corr;
};

// For a single point or a constant trace the correlation formula would be 0 / 0, and 1 is expected
// instead. In the row with 0.0f and -0.0f the two zeros tie with the two ones and the smaller
// value wins; counted apart, they would leave 1 as the mode.
TEST(TraceStatistics, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"single point", {-3}, -3, -3, 0, 0, -3, -3, 0, 0, 3, 1},
        {"constant", {5, 5, 5}, 5, 5, 0, 0, 5, 5, 0, 0, 5, 1},
        {"first of equal extremes",
         {2, 9, 1, 9, 1},
         9,
         1,
         1,
         2,
         2,
         1,
         std::sqrt(17.8),
         14.24,
         std::sqrt(33.6),
         -0.07495316889958614},
        {"odd count median", {7, -1, 3}, 7, -1, 0, 1, 3, -1, 4, 32.0 / 3, std::sqrt(59.0 / 3), -0.5},
        {"mode is the most frequent", {4, 2, 4, 3, 2, 4}, 4, 2, 0, 1, 3.5, 4, nan, nan, nan, nan},
        {"ties go to the smallest", {6, -2, 6, -2, 0}, 6, -2, 0, 1, 0, -2, nan, nan, nan, nan},
        {"zero and negative zero are one value", {0.0f, -0.0f, 1, 1, 2}, 2, 0, 4, 0, 1, 0, nan, nan, nan, nan},
        {"falling line", {3, 2, 1, 0}, 3, 0, 0, 3, 1.5, 0, nan, nan, nan, -1},
    };
    for (const Case& c : cases) {
        const TraceStatistics s = TraceStatistics::of(c.values);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.count, c.values.size());
        EXPECT_DOUBLE_EQ(s.maximum, c.max);
        EXPECT_DOUBLE_EQ(s.minimum, c.min);
        EXPECT_EQ(s.maximumAt, c.maxAt);
        EXPECT_EQ(s.minimumAt, c.minAt);
        EXPECT_DOUBLE_EQ(s.range, c.max - c.min);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.mode, c.mode);
        if (!std::isnan(c.sd)) {
            EXPECT_NEAR(s.standardDeviation, c.sd, 1e-12);
            EXPECT_NEAR(s.variance, c.var, 1e-12);
            EXPECT_NEAR(s.rootMeanSquare, c.rms, 1e-12);
        }
        if (!std::isnan(c.corr)) {
            EXPECT_NEAR(s.correlation, c.corr, 1e-12);
        }
    }
}

// Both sums of powers are divided by n - 1 = 3 and by a power of the deviation, which itself uses
// n - 1: here sqrt(75 / 3) = 5.
TEST(TraceStatistics, SkewnessAndKurtosisUseTheSampleDeviation) {
    const std::vector<float> v = {0, 0, 0, 10};
    const TraceStatistics s = TraceStatistics::of(v);
    const double mean = 2.5, sd = std::sqrt(75.0 / 3);
    double s3 = 0, s4 = 0;
    for (float y : v) {
        s3 += std::pow(y - mean, 3);
        s4 += std::pow(y - mean, 4);
    }
    EXPECT_NEAR(s.skewness, s3 / (3 * std::pow(sd, 3)), 1e-12);
    EXPECT_NEAR(s.kurtosis, s4 / (3 * std::pow(sd, 4)), 1e-12);
}

// A sensor value with a large offset: the raw sums n*sum(y^2) - sum(y)^2 cancel to nothing here.
TEST(TraceStatistics, OffsetPlusNoiseMatchesALongDoubleReference) {
    for (const std::size_t n : {std::size_t{1000}, std::size_t{1000000}}) {
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 0.01f);
        std::vector<float> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = 10000.0f + noise(rng) + 1e-6f * float(i); // a slight drift gives a correlation
        // The reference sums the stored floats, so it starts from the same rounded points as the
        // tested code: floats near 10000 are about 0.001 apart.
        long double sum = 0;
        for (float y : v)
            sum += y;
        const long double mean = sum / n;
        long double m2 = 0, m3 = 0, sxy = 0;
        const long double xm = (n - 1) / 2.0L;
        for (std::size_t i = 0; i < n; ++i) {
            const long double d = v[i] - mean;
            m2 += d * d;
            m3 += d * d * d;
            sxy += (i - xm) * d;
        }
        const long double sd = std::sqrt(m2 / (n - 1));
        // Sum of the squared distances of the indices 0..n-1 from their middle: for n = 4 it is 4
        // * 15 / 12 = 5.
        const long double sxx = (long double)n * ((long double)n * n - 1) / 12;

        const TraceStatistics s = TraceStatistics::of(v);
        SCOPED_TRACE(n);
        ASSERT_GT(s.standardDeviation, 0.001);
        EXPECT_NEAR(s.mean, double(mean), 1e-9);
        EXPECT_NEAR(s.standardDeviation / double(sd), 1.0, 1e-9);
        EXPECT_NEAR(s.variance / double(m2 / n), 1.0, 1e-9);
        EXPECT_NEAR(s.correlation, double(sxy / std::sqrt(sxx * m2)), 1e-9);
        EXPECT_NEAR(s.skewness, double(m3 / ((n - 1) * sd * sd * sd)), 1e-6);
    }
}

TEST(TraceStatistics, NotANumberIsSkippedByTheExtremes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Skipped points keep their places, so 2 is still at position 1 and the count stays 4.
    const TraceStatistics s = TraceStatistics::of({nan, 2, -1, nan});
    EXPECT_EQ(s.count, 4u);
    EXPECT_DOUBLE_EQ(s.maximum, 2);
    EXPECT_EQ(s.maximumAt, 1u);
    EXPECT_DOUBLE_EQ(s.minimum, -1);
    EXPECT_EQ(s.minimumAt, 2u);
    EXPECT_TRUE(std::isnan(s.mean)) << "a NaN point makes the sums NaN, shown as such";
    const TraceStatistics all = TraceStatistics::of({nan, nan});
    EXPECT_EQ(all.lines()[1], "Maximum value: NAN");
}

TEST(TraceStatistics, LinesUseTheLocaleSeparators) {
    const auto lines = TraceStatistics::of({1000.5f, 3000.25f}).lines({",", "."});
    EXPECT_EQ(lines[1], "Maximum value: 3.000,25 at position 1");
    // Index 6, because the two empty lines count as lines.
    EXPECT_EQ(lines[6], "Average: 2.000,375");
}

} // namespace
