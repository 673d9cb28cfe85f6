#include "PointTrail3D.h"

#include "TrailLevel.h"

#include <algorithm>
#include <cmath>

namespace tl {

PointTrail3D::PointTrail3D() = default;
PointTrail3D::~PointTrail3D() = default;

void PointTrail3D::feedLevels(const Point3f& p) {
    // A point goes into level 0; a group that closes hands what it kept on to the next level.
    Point3f in[TrailLevel::kMaxKept] = {p};
    int n = 1;
    std::size_t covers = drawable_.size();
    for (std::size_t l = 0; n > 0; ++l) {
        if (l == levels_.size()) {
            // A new level starts once the one below holds enough to be worth thinning; it first
            // catches up with what that level already holds.
            const std::size_t below = l == 0 ? drawable_.size() : levels_[l - 1]->points().size();
            if (below < 4 * TrailLevel::kGroup)
                return;
            levels_.push_back(std::make_unique<TrailLevel>());
            const std::vector<Point3f>& src = l == 0 ? drawable_ : levels_[l - 1]->points();
            for (std::size_t i = 0; i < src.size(); ++i)
                levels_[l]->feed(src[i], l == 0 ? i + 1 : levels_[l - 1]->coversOf(i));
            return;
        }
        TrailLevel& level = *levels_[l];
        int out = 0;
        for (int k = 0; k < n; ++k)
            out += level.feed(in[k], covers);
        // At most one group closes per call (n < kGroup), so its points are the newest ones.
        const std::vector<Point3f>& pts = level.points();
        for (int k = 0; k < out; ++k)
            in[k] = pts[pts.size() - static_cast<std::size_t>(out) + static_cast<std::size_t>(k)];
        covers = level.covered();
        n = out;
    }
}

void PointTrail3D::append(float x, float y, float z) {
    ++count_;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    drawable_.push_back({x, y, z});
    if (bounds_.empty) {
        bounds_ = {false, {x, y, z}, {x, y, z}};
    } else {
        bounds_.lo = {std::min(bounds_.lo.x, x), std::min(bounds_.lo.y, y), std::min(bounds_.lo.z, z)};
        bounds_.hi = {std::max(bounds_.hi.x, x), std::max(bounds_.hi.y, y), std::max(bounds_.hi.z, z)};
    }
    feedLevels(drawable_.back());
}

void PointTrail3D::clear() {
    drawable_.clear();
    drawable_.shrink_to_fit();
    levels_.clear();
    bounds_ = {};
    count_ = 0;
    ++generation_;
}

} // namespace tl
