#pragma once
// The 3D chart's series: points in arrival order, without limit, with the bounds of the drawable ones.

#include <cstddef>
#include <cstdint>
#include <memory>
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

class TrailLevel;

/// Points appended in O(1) (amortised) and never sorted. A point with a NaN or infinite coordinate
/// counts as appended but is left out of drawing and of the bounds, so the axis scales stay usable.
class PointTrail3D {
public:
    PointTrail3D();
    ~PointTrail3D();
    PointTrail3D(const PointTrail3D&) = delete;
    PointTrail3D& operator=(const PointTrail3D&) = delete;

    void append(float x, float y, float z);
    void clear();

    /// Every point appended since the last clear, drawable or not.
    std::size_t size() const { return count_; }
    /// The finite points in arrival order, packed for a vertex buffer.
    const std::vector<Point3f>& drawable() const { return drawable_; }
    const Bounds3& bounds() const { return bounds_; }
    /// Changes at every clear, so a vertex buffer knows its contents are void.
    std::uint64_t generation() const { return generation_; }

    /// Coarser copies of drawable(), each 2.3 to 8 times smaller than the one before (see TrailLevel);
    /// made as the series grows, so a picture can be drawn from at most a given number of points.
    std::size_t levelCount() const { return levels_.size(); }
    const TrailLevel& level(std::size_t i) const { return *levels_[i]; }

private:
    void feedLevels(const Point3f& p);

    std::vector<Point3f> drawable_;
    std::vector<std::unique_ptr<TrailLevel>> levels_;
    Bounds3 bounds_;
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace tl
