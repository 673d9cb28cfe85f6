#pragma once
// Append-only float values in chunks, the older ones packed without loss.

#include "PackedChunk.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tl {

/// Values in chunks of 2^kChunkBits. The chunk being filled and the one sealed last stay plain floats, so
/// appends and a live window over the newest points read memory as before; older chunks are PackedChunks,
/// unpacked on reading into a bounded cache of the store. Several threads may read at once (the cache
/// has a lock, taken only when a thread moves to another packed chunk), none while one appends or clears.
class PackedValues {
public:
    static constexpr std::size_t kChunkBits = 14; // 64 KiB of plain values per chunk
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
    static constexpr std::size_t kChunkMask = kChunkSize - 1;
    /// Unpacked chunks kept (64 KiB each): a repaint of 1,194 columns whose edges fall between index entries
    /// (under 512 points per column) reads at most 38 chunks of a trace, so they stay cached from tick to tick.
    static constexpr std::size_t kCachedChunks = 40;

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
        if (recent.store == id_ && recent.chunk == k)
            return recent.values[i & kChunkMask];
        return packedValue(i);
    }

    /// The values of chunk k (points [k << kChunkBits, ...) up to size()), valid until the calling thread's
    /// next read of another packed chunk.
    const float* chunk(std::size_t k) const {
        const Chunk& c = chunks_[k];
        if (c.plain)
            return c.plain.get();
        if (recent.store == id_ && recent.chunk == k)
            return recent.values;
        return unpacked(k);
    }
    /// The address of value i when its chunk is kept plain, else nullptr.
    const float* plainAddress(std::size_t i) const {
        const Chunk& c = chunks_[i >> kChunkBits];
        return c.plain ? c.plain.get() + (i & kChunkMask) : nullptr;
    }

    /// Heap bytes held by the chunks and the cache of unpacked ones.
    std::size_t memoryBytes() const;

    /// Unpackings by the calling thread so far, over all stores: single blocks and whole chunks.
    struct Unpackings {
        std::size_t blocks = 0;
        std::size_t chunks = 0;
    };
    static Unpackings threadUnpackings();

private:
    struct Chunk {
        std::unique_ptr<float[]> plain; // null once packed
        PackedChunk packed;
    };
    struct Unpacked {
        std::size_t chunk;
        std::shared_ptr<const float[]> values; // shared with threads that read it last
    };
    /// A packed chunk the calling thread read, checked without the lock; a thread-local shared pointer per
    /// slot keeps its values alive while the cache may drop them. `recent` is the last one of any store (the
    /// one check of a read); behind it each store has its slot (id modulo kRecentSlots), so reads that
    /// alternate between the traces of one model (consecutive ids) find theirs without the lock.
    struct Recent { // zero at the thread's start: no store has id 0
        std::uint64_t store;
        std::size_t chunk;
        const float* values;
    };
    static constexpr std::size_t kRecentSlots = 16;
    static inline thread_local Recent recent; // always a copy of one of storeSlots, or zero
    static thread_local Recent storeSlots[kRecentSlots];
    static thread_local std::shared_ptr<const float[]> slotValues[kRecentSlots]; // keeps each slot's values alive

    void startChunk();
    const float* unpacked(std::size_t k) const;
    float packedValue(std::size_t i) const;

    std::vector<Chunk> chunks_;
    float* tail_ = nullptr;
    std::size_t size_ = 0;
    std::size_t plainChunks_ = 0;
    std::size_t packedBytes_ = 0;
    std::uint64_t id_; // names this store in the threads' Recent; never reused
    /// 1 + the packed chunk last read one block of (0: none), by any thread: its next read unpacks it whole.
    mutable std::atomic<std::size_t> singleRead_{0};

    mutable std::mutex cacheLock_; // guards cache_ and replace_
    mutable std::vector<Unpacked> cache_;
    mutable std::uint32_t replace_ = 1;
    mutable std::atomic<std::size_t> cachedChunks_{0};
};

} // namespace tl
