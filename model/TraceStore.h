#pragma once
// Point storage of one channel trace for captures of any length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tl {

class EdgeBlockCache;

/// What one pixel column of a trace shows: its first, last, smallest and largest point.
/// A column whose points are all NaN or infinite has count > 0 and min = max = NaN; first and last
/// are the raw values of its first and last point, finite or not.
struct ColumnEnvelope {
    std::uint32_t count = 0;                      ///< points in the column (0: the column is empty)
    float first = 0, last = 0, min = 0, max = 0;  ///< min/max over finite values only
    bool hasFinite() const { return min <= max; } ///< false for NaN min/max
};

/// Values in single precision, X implicit (the point index), labels run-length coded, and a
/// multi-level min/max index kept current on append so range and drawing queries cost
/// O(columns * log n) instead of O(n). Values older than the last two 16,384-point chunks are packed
/// without loss (PackedValues), so typical signals take under 2 bytes per point and none more than 4.5.
/// The min/max reads bring the index's upper levels up to date first, so they must not run on two
/// threads at once; value() and label() may (a packed chunk is unpacked into the store's own bounded
/// cache, under a lock taken only when a thread moves to another packed chunk), though not while
/// another thread appends or clears.
class TraceStore {
public:
    TraceStore();
    ~TraceStore();
    TraceStore(const TraceStore&) = delete;
    TraceStore& operator=(const TraceStore&) = delete;

    void append(float value, std::int32_t label);
    void clear();

    std::size_t size() const;
    /// Changes with every clear(); while it stays the same, points [0, size()) keep their values.
    std::uint64_t generation() const { return generation_; }
    float value(std::size_t i) const;
    std::int32_t label(std::size_t i) const;

    /// Smallest and largest finite value among points [begin, end); false when there is none.
    bool minMax(std::size_t begin, std::size_t end, float& lo, float& hi) const;

    /// min/max of range c is that of [edges[c], edges[c + 1]) for every c < out.size(), lo > hi when it has no
    /// finite value; edges must not decrease and out.size() must be edges.size() - 1. Same results as minMax per
    /// range; the index reads of ranges further on are requested ahead, so a picture's columns do not wait on
    /// memory one by one.
    struct Bounds {
        float lo, hi;
    };
    void minMaxRuns(std::span<const std::size_t> edges, std::span<Bounds> out) const;
    /// The same for a reader whose edges move little from one read to the next (a live chart's columns):
    /// edge k is slot firstEdge + k of `kept`, whose copied blocks serve the ragged ends of the ranges while
    /// the edge stays in its block.
    void minMaxRuns(std::span<const std::size_t> edges, std::span<Bounds> out, EdgeBlockCache& kept,
                    std::size_t firstEdge = 0) const;

    /// Column c of out covers points [x0 + c * step, x0 + (c + 1) * step), clipped to the trace.
    void envelopes(double x0, double step, std::span<ColumnEnvelope> out) const;
    /// The envelope of points [begin, end), clipped to the trace.
    ColumnEnvelope envelope(std::size_t begin, std::size_t end) const;

    /// Heap bytes held by values, index, labels and the cache of unpacked chunks (at most
    /// PackedValues::kCachedChunks of 64 KiB).
    std::size_t memoryBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_; // pimpl keeps the chunk layout out of every includer
    std::uint64_t generation_ = 0;
};

} // namespace tl
