#pragma once
// Which parts of which trajectory levels make up one picture of the whole trajectory.

#include "PointTrail3D.h"

#include <cstddef>
#include <vector>

namespace tl {

/// Points first ... first + count - 1 of one level; level == PointTrail3D::levelCount() is the full
/// resolution (drawable()).
struct TrailRun {
    std::size_t level;
    std::size_t first;
    std::size_t count;
};

/// The trajectory drawn from `level`: that level's completed groups, then each finer level's points
/// that no coarser run covers yet, then the newest full-resolution points. The runs follow one another
/// in arrival order and together cover every drawable point once; empty runs are left out.
std::vector<TrailRun> trailRuns(const PointTrail3D& trail, std::size_t level);

/// Vertices that the runs draw.
std::size_t runVertices(const std::vector<TrailRun>& runs);

/// The finest level whose picture stays within `budget` vertices (levelCount() when the full
/// trajectory does), or the cheapest level when none does.
std::size_t pickLevel(const PointTrail3D& trail, std::size_t budget);

} // namespace tl
