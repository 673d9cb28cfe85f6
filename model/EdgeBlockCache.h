#pragma once
// The 64-point blocks that one reader's range edges fell in, kept between its reads of a trace.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

class TraceStore;

/// A copy of the values of the index block (64 points) that each range edge of a reader's last
/// TraceStore::minMaxRuns() fell in, kept per edge position. A live chart's column edges move by a few
/// points per tick and mostly stay in their blocks, so the ragged ends of its columns come from here
/// instead of from values scattered over the whole trace. Only blocks that were whole when copied are
/// kept, and a store's points never change until a clear, so the copies stay exact; memory grows with
/// the edges (about 264 bytes each), never with the points.
class EdgeBlockCache {
public:
    static constexpr std::size_t kBlockPoints = 64; // one entry of the store's finest index level

    /// Forgets every block, keeping the memory.
    void clear();
    /// Heap bytes of the copies.
    std::size_t memoryBytes() const;
    /// Blocks copied from a store so far (the reads this cache did not save).
    std::size_t refills() const { return refills_; }

private:
    friend class TraceStore;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    /// Ready for edges [0, edges) of `store` at `generation`: any other store or generation empties it.
    void prepare(const TraceStore* store, std::uint64_t generation, std::size_t edges);

    const TraceStore* store_ = nullptr;
    std::uint64_t generation_ = 0;
    std::vector<std::size_t> blocks_; // the block index held for edge k, or kNone
    std::vector<std::array<float, kBlockPoints>> values_;
    std::size_t refills_ = 0;
};

} // namespace tl
