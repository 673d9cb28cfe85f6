/*
 * Thins a point sequence as it arrives, a fixed-size group at a time. feed() buffers points until
 * the group is full, then scans it and appends the indices of the kept points together with the
 * group's end. firstBeyond() does a binary search over those ends, so `covers` must not decrease
 * from one feed() to the next.
 */
#include "TrailLevel.h"

#include <algorithm>

namespace tl {

int TrailLevel::feed(const Point3f& p, std::size_t index, std::size_t covers) {
    group_[inGroup_] = p;
    groupIndex_[inGroup_] = index;
    if (++inGroup_ < kGroup)
        return 0;
    inGroup_ = 0;
    // Positions of the extremes; the first point always stays so the line starts where it did.
    std::size_t keep[kMaxKept] = {0, 0, 0, 0, 0, 0, 0};
    // Strict comparisons let the earliest of equal extremes win, so an axis that is constant over
    // the group stays at index 0 and adds no point.
    for (std::size_t i = 1; i < kGroup; ++i) {
        const Point3f& q = group_[i];
        if (q.x < group_[keep[1]].x)
            keep[1] = i;
        if (q.x > group_[keep[2]].x)
            keep[2] = i;
        if (q.y < group_[keep[3]].y)
            keep[3] = i;
        if (q.y > group_[keep[4]].y)
            keep[4] = i;
        if (q.z < group_[keep[5]].z)
            keep[5] = i;
        if (q.z > group_[keep[6]].z)
            keep[6] = i;
    }
    // Each kept index once, in arrival order.
    bool kept[kGroup] = {};
    for (std::size_t k : keep)
        kept[k] = true;
    int gained = 0;
    for (std::size_t i = 0; i < kGroup; ++i) {
        if (!kept[i])
            continue;
        indices_.push_back(static_cast<std::uint32_t>(groupIndex_[i]));
        // The group's end, not the point's own position, so that firstBeyond() never splits a
        // group.
        covers_.push_back(static_cast<std::uint32_t>(covers));
        lastKept_[gained] = group_[i];
        ++gained;
    }
    covered_ = covers;
    return gained;
}

std::size_t TrailLevel::firstBeyond(std::size_t covers) const {
    return static_cast<std::size_t>(std::upper_bound(covers_.begin(), covers_.end(), covers) - covers_.begin());
}

} // namespace tl
