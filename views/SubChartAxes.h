#pragma once
// Axis ranges of the independent channel plots: the sample window that follows the index, and the
// value range that only ever widens to take in the data.

#include <cstdint>

namespace tl {

/// A range that widens to take in every finite value it is given; it never narrows by itself.
struct TrackedRange {
    double lo = 0, hi = 0;
    void take(double v);
    bool operator==(const TrackedRange&) const = default;
};

/// The X axis of every plot. Cleared it shows [0, 50]; for an index n above 50 it shows [n - 50, n]
/// (follow); a point outside the window widens it (take), as after an index reset, until the window
/// follows the new index again once that passes 50.
class SampleAxis {
public:
    static constexpr double kSpan = 50;

    void clear();
    void follow(std::int32_t n);
    void take(std::int32_t x);
    const TrackedRange& range() const { return range_; }

private:
    TrackedRange range_{0, kSpan};
};

/// The Y range drawn for a tracked value range: the range itself, or one unit either side of it
/// while it is a single value (after a clear it is [0, 0]).
TrackedRange drawnValueRange(const TrackedRange& tracked);

} // namespace tl
