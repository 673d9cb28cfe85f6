#pragma once
// The 3D chart's series: points in arrival order, without limit, with the bounds of the drawable ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tl {

class TraceStore;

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
/// A point taken from three traces is read from them where they keep it (runs of consecutive indices
/// cost one entry each); only appended points are kept by the trail itself.
class PointTrail3D {
    struct Segment {
        std::size_t first;             ///< drawable index of its first point
        std::size_t count;             ///< points in it
        std::array<std::size_t, 3> at; ///< the traces' indices of its first point; own: at[0] in own_
        bool own;
    };

public:
    /// The finite points in arrival order, read where they are kept.
    class Drawable {
    public:
        std::size_t size() const { return trail_.drawableCount_; }
        bool empty() const { return size() == 0; }
        Point3f operator[](std::size_t i) const;
        Point3f back() const { return (*this)[size() - 1]; }
        /// Points [begin, begin + out.size()) into out.
        void copy(std::size_t begin, std::span<Point3f> out) const;
        /// Points which[j] into out[j]; which must not decrease.
        void pick(std::span<const std::uint32_t> which, std::span<Point3f> out) const;

    private:
        friend class PointTrail3D;
        explicit Drawable(const PointTrail3D& trail) : trail_(trail) {}
        const PointTrail3D& trail_;
    };

    PointTrail3D();
    ~PointTrail3D();
    PointTrail3D(const PointTrail3D&) = delete;
    PointTrail3D& operator=(const PointTrail3D&) = delete;

    /// A point the trail keeps itself.
    void append(float x, float y, float z);
    /// Point p, which is point index[k] of traces[k] for k = 0, 1, 2 (the traces must keep those points
    /// until keepOwnCopy() or clear()).
    void take(const std::array<const TraceStore*, 3>& traces, const std::array<std::size_t, 3>& index, Point3f p);
    /// Copies every point read from traces into the trail (before those traces are cleared).
    void keepOwnCopy();
    void clear();

    /// Every point appended since the last clear, drawable or not.
    std::size_t size() const { return count_; }
    Drawable drawable() const { return Drawable(*this); }
    const Bounds3& bounds() const { return bounds_; }
    /// Changes at every clear, so a vertex buffer knows its contents are void.
    std::uint64_t generation() const { return generation_; }

    /// Coarser copies of drawable(), each 2.3 to 8 times smaller than the one before (see TrailLevel);
    /// made as the series grows, so a picture can be drawn from at most a given number of points.
    std::size_t levelCount() const { return levels_.size(); }
    const TrailLevel& level(std::size_t i) const { return *levels_[i]; }
    /// Coordinates of kept point i of level l.
    Point3f levelPoint(std::size_t l, std::size_t i) const;

    /// Heap bytes held: the points kept by the trail, its runs and its coarser levels.
    std::size_t memoryBytes() const;

private:
    void taken(const Point3f& p);
    void feedLevels(const Point3f& p);
    Point3f readPoint(const Segment& s, std::size_t offset) const;
    /// Axis k (0 = x) of point `offset` of a segment read from the traces.
    float readAxis(const Segment& s, std::size_t k, std::size_t offset) const;
    std::size_t segmentOf(std::size_t i) const;

    std::vector<Segment> segments_;
    std::vector<Point3f> own_;
    std::array<const TraceStore*, 3> traces_{};
    std::size_t drawableCount_ = 0;
    std::vector<std::unique_ptr<TrailLevel>> levels_;
    Bounds3 bounds_;
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace tl
