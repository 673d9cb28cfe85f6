#include "PointTrail3D.h"

#include <algorithm>
#include <cmath>

namespace tl {

void PointTrail3D::append(float x, float y, float z) {
    ++count_;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    drawable_.push_back({x, y, z});
    if (bounds_.empty) {
        bounds_ = {false, {x, y, z}, {x, y, z}};
        return;
    }
    bounds_.lo = {std::min(bounds_.lo.x, x), std::min(bounds_.lo.y, y), std::min(bounds_.lo.z, z)};
    bounds_.hi = {std::max(bounds_.hi.x, x), std::max(bounds_.hi.y, y), std::max(bounds_.hi.z, z)};
}

void PointTrail3D::clear() {
    drawable_.clear();
    drawable_.shrink_to_fit();
    bounds_ = {};
    count_ = 0;
    ++generation_;
}

} // namespace tl
