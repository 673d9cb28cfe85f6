#include "PackedValues.h"

#include <span>

namespace tl {

namespace {

std::atomic<std::uint64_t> nextStoreId{1};

thread_local PackedValues::Unpackings unpackings;

} // namespace

thread_local PackedValues::Recent PackedValues::storeSlots[PackedValues::kRecentSlots];
thread_local std::shared_ptr<const float[]> PackedValues::slotValues[PackedValues::kRecentSlots];

PackedValues::PackedValues() : id_(nextStoreId.fetch_add(1, std::memory_order_relaxed)) {}

PackedValues::~PackedValues() {
    const std::size_t slot = id_ % kRecentSlots;
    if (storeSlots[slot].store == id_) { // this thread's slot would keep the values beyond the store
        storeSlots[slot] = {};
        slotValues[slot].reset();
    }
    if (recent.store == id_)
        recent = {};
}

void PackedValues::startChunk() {
    std::unique_ptr<float[]> fresh;
    const std::size_t k = size_ >> kChunkBits;
    if (k >= 2) {
        // The chunk sealed before last is packed; its plain buffer becomes the new chunk.
        Chunk& old = chunks_[k - 2];
        old.packed = PackedChunk(std::span<const float>(old.plain.get(), kChunkSize));
        packedBytes_ += old.packed.memoryBytes();
        --plainChunks_;
        fresh = std::move(old.plain);
    } else {
        fresh = std::make_unique_for_overwrite<float[]>(kChunkSize);
    }
    ++plainChunks_;
    tail_ = fresh.get();
    chunks_.push_back({std::move(fresh), {}});
}

const float* PackedValues::unpacked(std::size_t k) const {
    const std::size_t slot = id_ % kRecentSlots;
    if (storeSlots[slot].store == id_ && storeSlots[slot].chunk == k) {
        recent = storeSlots[slot];
        return recent.values;
    }
    std::shared_ptr<const float[]> values;
    {
        const std::lock_guard lock(cacheLock_);
        for (const Unpacked& u : cache_)
            if (u.chunk == k) {
                values = u.values;
                break;
            }
    }
    if (!values) {
        // Unpacked outside the lock; a thread that unpacked the same chunk meanwhile wins the slot.
        auto fresh = std::make_shared_for_overwrite<float[]>(kChunkSize);
        chunks_[k].packed.unpack(fresh.get());
        ++unpackings.chunks;
        values = std::move(fresh);
        const std::lock_guard lock(cacheLock_);
        if (cache_.size() < kCachedChunks) {
            cache_.reserve(kCachedChunks);
            cache_.push_back({k, values});
            cachedChunks_.store(cache_.size(), std::memory_order_relaxed);
        } else {
            // A random victim: a repaint that reads more chunks than fit still finds most of them cached,
            // where least-recently-used would evict each just before its next use.
            replace_ ^= replace_ << 13;
            replace_ ^= replace_ >> 17;
            replace_ ^= replace_ << 5;
            cache_[replace_ % kCachedChunks] = {k, values};
        }
    }
    storeSlots[slot] = {id_, k, values.get()};
    slotValues[slot] = std::move(values);
    recent = storeSlots[slot];
    return recent.values;
}

float PackedValues::packedValue(std::size_t i) const {
    // The first read of a chunk unpacks the value's block only; a second read of that chunk, a sign that
    // reads walk through it, unpacks it whole.
    const std::size_t k = i >> kChunkBits;
    const Recent& mine = storeSlots[id_ % kRecentSlots];
    if (mine.store == id_ && mine.chunk == k) {
        recent = mine;
        return recent.values[i & kChunkMask];
    }
    bool cached = singleRead_.load(std::memory_order_relaxed) == k + 1;
    if (!cached) {
        const std::lock_guard lock(cacheLock_);
        for (const Unpacked& u : cache_)
            cached = cached || u.chunk == k;
    }
    if (cached)
        return unpacked(k)[i & kChunkMask];
    singleRead_.store(k + 1, std::memory_order_relaxed);
    ++unpackings.blocks;
    return chunks_[k].packed.at(i & kChunkMask);
}

PackedValues::Unpackings PackedValues::threadUnpackings() {
    return unpackings;
}

std::size_t PackedValues::memoryBytes() const {
    const std::size_t cached = cachedChunks_.load(std::memory_order_relaxed);
    return chunks_.capacity() * sizeof(Chunk) + plainChunks_ * kChunkSize * sizeof(float) + packedBytes_ +
           (cached ? kCachedChunks * sizeof(Unpacked) : 0) + cached * kChunkSize * sizeof(float);
}

} // namespace tl
