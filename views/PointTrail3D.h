#pragma once
// The 3D chart's series: points in arrival order, without limit, with the bounds of the drawable ones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

struct Point3f {
    float x, y, z;
};

/// Per-axis range of the finite points; empty until one arrives.
struct Bounds3 {
    bool empty = true;
    Point3f lo{0, 0, 0}, hi{0, 0, 0};
};

/// Points appended in O(1) (amortised) and never sorted. A point with a NaN or infinite coordinate
/// counts as appended but is left out of drawing and of the bounds, so the axis scales stay usable.
class PointTrail3D {
public:
    void append(float x, float y, float z);
    void clear();

    /// Every point appended since the last clear, drawable or not.
    std::size_t size() const { return count_; }
    /// The finite points in arrival order, packed for a vertex buffer.
    const std::vector<Point3f>& drawable() const { return drawable_; }
    const Bounds3& bounds() const { return bounds_; }
    /// Changes at every clear, so a vertex buffer knows its contents are void.
    std::uint64_t generation() const { return generation_; }

private:
    std::vector<Point3f> drawable_;
    Bounds3 bounds_;
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace tl
