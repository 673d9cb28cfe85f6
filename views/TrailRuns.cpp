/*
 * Splits a trajectory into stretches taken from different detail levels and counts what they cost
 * in vertices. trailRuns() walks from the requested level down to level 0, each level continuing
 * where the coarser one stopped, and finishes with full-resolution points. pickLevel() builds the
 * same runs only to count them against a budget.
 */
#include "TrailRuns.h"

#include "TrailLevel.h"

namespace tl {

std::vector<TrailRun> trailRuns(const PointTrail3D& trail, std::size_t level) {
    std::vector<TrailRun> runs;
    const std::size_t full = trail.levelCount();
    const std::size_t n = trail.drawable().size();
    if (level >= full) {
        if (n > 0)
            runs.push_back({full, 0, n});
        return runs;
    }
    // Full-resolution points covered by the runs so far.
    std::size_t covered = 0;
    for (std::size_t l = level + 1; l-- > 0;) {
        const TrailLevel& lv = trail.level(l);
        const std::size_t first = lv.firstBeyond(covered);
        if (first < lv.size())
            runs.push_back({l, first, lv.size() - first});
        // The level's open group is left to the finer data.
        covered = lv.covered();
    }
    // If the levels cover 288 of 300 points, the last 12 come from the full data as {full, 288,
    // 12}.
    if (covered < n)
        runs.push_back({full, covered, n - covered});
    return runs;
}

std::size_t runVertices(const std::vector<TrailRun>& runs) {
    std::size_t v = 0;
    for (const TrailRun& r : runs)
        v += r.count;
    return v;
}

std::size_t pickLevel(const PointTrail3D& trail, std::size_t budget) {
    const std::size_t full = trail.levelCount();
    if (trail.drawable().size() <= budget)
        return full;
    std::size_t best = full;
    std::size_t bestVertices = trail.drawable().size();
    for (std::size_t l = 0; l < full; ++l) {
        const std::size_t v = runVertices(trailRuns(trail, l));
        if (v <= budget)
            return l;
        // Remembered in case no level fits; on a tie the finer level, met first, stays.
        if (v < bestVertices) {
            best = l;
            bestVertices = v;
        }
    }
    return best;
}

} // namespace tl
