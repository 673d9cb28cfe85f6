#pragma once
// Append-only float values in chunks, the older ones packed without loss.

#include "PackedChunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tl {

/// Values in chunks of 2^kChunkBits. The chunk being filled and the one sealed last stay plain floats, so
/// appends and a live window over the newest points read memory as before; older chunks are PackedChunks,
/// unpacked on reading into a small cache of the reading thread. Reads only read the store, so
/// several threads may read at once (each through its own cache), none while one appends or clears.
class PackedValues {
public:
    static constexpr std::size_t kChunkBits = 14; // 64 KiB of plain values per chunk
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
    static constexpr std::size_t kChunkMask = kChunkSize - 1;
    /// Unpacked chunks kept per reading thread (64 KiB each), shared by all stores that thread reads.
    static constexpr std::size_t kCachedChunks = 32;

    PackedValues();
    ~PackedValues();
    PackedValues(const PackedValues&) = delete;
    PackedValues& operator=(const PackedValues&) = delete;

    std::size_t size() const { return size_; }

    void push_back(float v) {
        if ((size_ & kChunkMask) == 0) [[unlikely]]
            startChunk();
        tail_[size_ & kChunkMask] = v;
        ++size_;
    }

    float operator[](std::size_t i) const {
        const std::size_t k = i >> kChunkBits;
        const Chunk& c = chunks_[k];
        if (c.plain)
            return c.plain[i & kChunkMask];
        if (recentUnpacked.store == id_ && recentUnpacked.chunk == k)
            return recentUnpacked.values[i & kChunkMask];
        return packedValue(i);
    }

    /// The values of chunk k (points [k << kChunkBits, ...) up to size()), valid until the calling thread's
    /// next read of a packed chunk.
    const float* chunk(std::size_t k) const {
        const Chunk& c = chunks_[k];
        if (c.plain)
            return c.plain.get();
        if (recentUnpacked.store == id_ && recentUnpacked.chunk == k)
            return recentUnpacked.values;
        return unpacked(k);
    }
    /// The address of value i when its chunk is kept plain, else nullptr.
    const float* plainAddress(std::size_t i) const {
        const Chunk& c = chunks_[i >> kChunkBits];
        return c.plain ? c.plain.get() + (i & kChunkMask) : nullptr;
    }

    /// Heap bytes held by the chunks (not by the readers' caches, at most kCachedChunks chunks per thread).
    std::size_t memoryBytes() const;

private:
    struct Chunk {
        std::unique_ptr<float[]> plain; // null once packed
        PackedChunk packed;
    };

    /// The calling thread's last unpacked read, checked before its cache is searched: an entry of the cache
    /// changes only in unpacked(), which points this at what it returns.
    struct RecentUnpacked { // zero at the thread's start: no store has id 0
        std::uint64_t store;
        std::size_t chunk;
        const float* values;
    };
    static inline thread_local RecentUnpacked recentUnpacked;

    void startChunk();
    const float* unpacked(std::size_t k) const;
    float packedValue(std::size_t i) const;

    std::vector<Chunk> chunks_;
    float* tail_ = nullptr;
    std::size_t size_ = 0;
    std::size_t plainChunks_ = 0;
    std::size_t packedBytes_ = 0;
    std::uint64_t id_; // names this store's chunks in the readers' caches; never reused
};

} // namespace tl
