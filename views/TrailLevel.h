#pragma once
// One coarser copy of a trajectory: each group of consecutive points keeps its first point and the
// points where it reaches its least and greatest X, Y and Z, in arrival order. Extremes and spikes
// survive on every axis while a smooth trajectory thins to two or three points per group.

#include "PointTrail3D.h"

#include <cstddef>
#include <vector>

namespace tl {

class TrailLevel {
public:
    static constexpr std::size_t kGroup = 16;
    static constexpr int kMaxKept = 7; ///< first point and six extremes

    /// Feeds the next point of the finer sequence; `covers` is how many full-resolution points the
    /// finer sequence has covered up to and including this one. Returns how many points this level
    /// gained (0 while a group is open, 1 ... kMaxKept when one closes).
    int feed(const Point3f& p, std::size_t covers);

    const std::vector<Point3f>& points() const { return points_; }
    /// Full-resolution points covered by the completed groups; the rest is drawn from the finer data.
    std::size_t covered() const { return covered_; }
    /// Full-resolution points covered up to and including point i of this level.
    std::size_t coversOf(std::size_t i) const { return covers_[i]; }
    /// Index of the first point whose group reaches beyond `covers` full-resolution points.
    std::size_t firstBeyond(std::size_t covers) const;
    /// Heap bytes of the kept points and their group ends.
    std::size_t memoryBytes() const {
        return points_.capacity() * sizeof(Point3f) + covers_.capacity() * sizeof(std::size_t);
    }

private:
    std::vector<Point3f> points_;
    std::vector<std::size_t> covers_; ///< per point: the end of its group
    std::size_t covered_ = 0;
    std::size_t inGroup_ = 0;
    Point3f group_[kGroup]{};
};

} // namespace tl
