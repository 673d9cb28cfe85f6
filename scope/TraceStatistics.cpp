/*
 * Computes descriptive statistics for a trace of floats and formats them as text lines. The values
 * are read twice in index order: the first pass finds extremes and plain sums, the second sums
 * powers of deviations from the mean that the first produced. Median and mode come last, from a
 * sorted copy made of integer keys, so the order that correlation depends on stays untouched. A
 * NaN is skipped for the extremes but still enters the sums, and so turns the mean and what
 * follows from it into NaN.
 */
#include "TraceStatistics.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tl {

namespace {

/// Order-preserving unsigned key of a float: negatives reversed below positives; -0 joins +0.
std::uint32_t sortKey(float v) {
    // For example, -2 gives 0x3FFFFFFF, -1 gives 0x407FFFFF and 1 gives 0xBF800000, so unsigned
    // order matches numeric order.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

float fromKey(std::uint32_t k) {
    return std::bit_cast<float>((k & 0x80000000u) ? k & 0x7FFFFFFFu : ~k);
}

/// LSD radix sort in three passes of 11 bits: linear time, which a comparison sort of 10^7 values is not.
void radixSort(std::vector<std::uint32_t>& keys) {
    constexpr int kBits = 11;
    constexpr std::uint32_t kBuckets = 1u << kBits;
    std::vector<std::uint32_t> scratch(keys.size());
    // The shifts are 0, 11 and 22; the last pass sees only the top 10 bits. Each pass must keep
    // the order of equal digits, or it would undo the passes before it.
    for (int shift = 0; shift < 32; shift += kBits) {
        std::array<std::size_t, kBuckets> counts{};
        for (std::uint32_t k : keys)
            ++counts[(k >> shift) & (kBuckets - 1)];
        std::size_t sum = 0;
        // Turns counts into start offsets: counts 2, 0, 3 become 0, 2, 2.
        for (std::size_t& c : counts) {
            const std::size_t here = c;
            c = sum;
            sum += here;
        }
        for (std::uint32_t k : keys)
            scratch[counts[(k >> shift) & (kBuckets - 1)]++] = k;
        keys.swap(scratch);
    }
}

// Needs at least one value, which the early return in of() ensures.
void medianAndMode(const std::vector<float>& values, TraceStatistics& s) {
    std::vector<std::uint32_t> keys(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        keys[i] = sortKey(values[i]);
    radixSort(keys);
    const std::size_t n = keys.size();
    const double upper = fromKey(keys[n / 2]);
    // For n = 4 this averages keys 1 and 2; widening to double first keeps the sum of two large
    // floats from overflowing.
    s.median = n % 2 ? upper : (double(fromKey(keys[n / 2 - 1])) + upper) / 2;

    // Equal values are neighbours now; the first longest run is the smallest most frequent value.
    std::size_t best = 0, bestLength = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && keys[j] == keys[i])
            ++j;
        if (j - i > bestLength) {
            best = i;
            bestLength = j - i;
        }
        i = j;
    }
    s.mode = fromKey(keys[best]);
}

} // namespace

TraceStatistics TraceStatistics::of(std::vector<float> values) {
    TraceStatistics s;
    const std::size_t n = values.size();
    s.count = n;
    if (n == 0)
        return s;

    // Pass 1: extremes with their first positions, sum, sum of squares.
    double sum = 0, sumSquares = 0;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = values[i];
        sum += y;
        sumSquares += y * y;
        if (std::isnan(y))
            continue;
        // The flag lets the first number replace the initial 0, which would otherwise win in an
        // all-negative trace. Strict comparisons keep the earliest position on ties.
        if (!found || y > s.maximum) {
            s.maximum = y;
            s.maximumAt = i;
        }
        if (!found || y < s.minimum) {
            s.minimum = y;
            s.minimumAt = i;
        }
        found = true;
    }
    if (!found)
        s.maximum = s.minimum = std::nan("");
    s.range = s.maximum - s.minimum;
    const double dn = double(n);
    s.mean = sum / dn;
    s.rootMeanSquare = std::sqrt(sumSquares / dn);

    // Pass 2: sums centred on the mean; s1 corrects the small error of the mean itself.
    const double xMean = (dn - 1) / 2;
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = values[i] - s.mean;
        const double d2 = d * d;
        s1 += d;
        s2 += d2;
        s3 += d2 * d;
        s4 += d2 * d2;
        // Needs no correction like s1: the x deviations add up to zero, so a constant error in the
        // mean cancels out.
        sxy += (double(i) - xMean) * d;
    }
    double m2 = s2 - s1 * s1 / dn;
    // Rounding can push a nearly constant trace slightly below zero, and the square roots below
    // would then give NaN.
    if (m2 < 0)
        m2 = 0;
    s.variance = m2 / dn;
    s.standardDeviation = n > 1 ? std::sqrt(m2 / (dn - 1)) : 0;

    // For n = 3 this is 3 * 8 / 12 = 2, the same as 1 + 0 + 1.
    const double sxx = dn * (dn * dn - 1) / 12; // centred sum of squares of 0..n-1
    const double denominator = std::sqrt(sxx * m2);
    s.correlation = denominator != 0 ? sxy / denominator : 1;

    const double sd = s.standardDeviation;
    const double skewDivisor = (dn - 1) * sd * sd * sd;
    s.skewness = skewDivisor != 0 ? s3 / skewDivisor : 0;
    // Zero for a single point or a constant trace. For 1, 2, 3, 4: s4 = 10.25, sd^2 = 5/3, divisor
    // 8.33, kurtosis 1.23.
    const double kurtDivisor = (dn - 1) * sd * sd * sd * sd;
    s.kurtosis = kurtDivisor != 0 ? s4 / kurtDivisor : 0;

    medianAndMode(values, s);
    return s;
}

std::vector<std::string> TraceStatistics::lines(const NumberSymbols& symbols) const {
    auto num = [&](double v) { return formatGrouped3(v, symbols); };
    auto at = [](const std::optional<std::size_t>& p) {
        return p ? " at position " + std::to_string(*p) : std::string();
    };
    return {
        "Number of values: " + std::to_string(count),
        "Maximum value: " + num(maximum) + at(maximumAt),
        "Minimum value: " + num(minimum) + at(minimumAt),
        "",
        "Range: " + num(range),
        "",
        "Average: " + num(mean),
        "Median: " + num(median),
        "Mode: " + num(mode),
        "Std. Deviation: " + num(standardDeviation),
        "Variance: " + num(variance),
        "Root Mean Square: " + num(rootMeanSquare),
        "Correlation: " + num(correlation),
        "Skewness: " + num(skewness),
        "Kurtosis: " + num(kurtosis),
    };
}

} // namespace tl
