#pragma once
// Descriptive statistics of one trace's values and the lines the statistics window lists.

#include "NumberPattern.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tl {

/// Statistics of the Y values y[0..n) at X = 0..n-1 (the point index). Sums are centred on the
/// mean (two passes), so an offset far above the spread does not cancel the spread away.
struct TraceStatistics {
    std::size_t count = 0;
    double maximum = 0, minimum = 0;      ///< 0 for no points; NaN values are skipped
    std::optional<std::size_t> maximumAt; ///< first index whose value equals the maximum
    std::optional<std::size_t> minimumAt;
    double range = 0;             ///< maximum - minimum
    double mean = 0;              ///< 0 for no points
    double median = 0;            ///< mean of the two middle values for an even count
    double mode = 0;              ///< most frequent value, the smallest of equally frequent ones
    double standardDeviation = 0; ///< sample (n - 1); 0 for n <= 1
    double variance = 0;          ///< population (n)
    double rootMeanSquare = 0;    ///< sqrt(sum y^2 / n)
    double correlation = 1;       ///< Pearson r of (x, y); 1 when undefined
    double skewness = 0;          ///< sum d^3 / ((n - 1) sd^3); 0 when that is 0
    double kurtosis = 0;          ///< sum d^4 / ((n - 1) sd^4), no 3 subtracted

    /// Computes everything; the values are taken over (sorted in place for median and mode).
    static TraceStatistics of(std::vector<float> values);

    /// The fifteen lines of the statistics window, numbers in the pattern "#,##0.###".
    std::vector<std::string> lines(const NumberSymbols& symbols = {}) const;
};

} // namespace tl
