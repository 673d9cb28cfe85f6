#pragma once
// One coarser copy of a trajectory: each group of consecutive points keeps its first point and the
// points where it reaches its least and greatest X, Y and Z, in arrival order. Extremes and spikes
// survive on every axis while a smooth trajectory thins to two or three points per group.

#include "PointTrail3D.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tl {

/// A kept point is held as its index among the full-resolution points (4 bytes, not its 12), so a
/// level costs a fraction of a byte per point of the trajectory; the trail reads its coordinates.
class TrailLevel {
public:
    static constexpr std::size_t kGroup = 16;
    static constexpr int kMaxKept = 7; ///< first point and six extremes
    /// Full-resolution indices a level can name; a trail stops making levels beyond them.
    static constexpr std::size_t kMaxIndex = UINT32_MAX;

    /// Feeds the next point of the finer sequence, full-resolution point `index`; `covers` is how many
    /// full-resolution points the finer sequence has covered up to and including this one. Returns how
    /// many points this level gained (0 while a group is open, 1 ... kMaxKept when one closes).
    int feed(const Point3f& p, std::size_t index, std::size_t covers);

    std::size_t size() const { return indices_.size(); }
    /// Full-resolution index of kept point i.
    std::size_t indexOf(std::size_t i) const { return indices_[i]; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    /// Coordinates of the points the last feed() that closed a group kept, in arrival order.
    const Point3f& lastKept(int k) const { return lastKept_[k]; }
    /// Full-resolution points covered by the completed groups; the rest is drawn from the finer data.
    std::size_t covered() const { return covered_; }
    /// Full-resolution points covered up to and including point i of this level.
    std::size_t coversOf(std::size_t i) const { return covers_[i]; }
    /// Index of the first point whose group reaches beyond `covers` full-resolution points.
    std::size_t firstBeyond(std::size_t covers) const;
    /// Heap bytes of the kept indices and their group ends.
    std::size_t memoryBytes() const {
        return indices_.capacity() * sizeof(std::uint32_t) + covers_.capacity() * sizeof(std::uint32_t);
    }

private:
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> covers_; ///< per point: the end of its group
    std::size_t covered_ = 0;
    std::size_t inGroup_ = 0;
    Point3f group_[kGroup]{};
    std::size_t groupIndex_[kGroup]{};
    Point3f lastKept_[kMaxKept]{};
};

} // namespace tl
