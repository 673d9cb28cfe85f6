#include "PackedValues.h"

#include <array>
#include <atomic>
#include <span>

namespace tl {

namespace {

std::atomic<std::uint64_t> nextStoreId{1};

/// Unpacked chunks of the calling thread, least recently used replaced first. Entries are copies, so a store
/// cleared or destroyed leaves nothing behind that a later read could reach: its id is never reused.
struct UnpackedCache {
    struct Entry {
        std::uint64_t store = 0; // 0: empty
        std::size_t chunk = 0;
        std::uint64_t used = 0;
        std::unique_ptr<float[]> values;
    };
    std::array<Entry, PackedValues::kCachedChunks> entries;
    std::size_t last = 0;
    std::uint64_t clock = 0;

    /// The entry for (store, chunk), or nullptr with `slot` the entry to fill.
    Entry* find(std::uint64_t store, std::size_t chunk, Entry*& slot) {
        Entry& recent = entries[last];
        if (recent.store == store && recent.chunk == chunk) {
            recent.used = ++clock;
            return &recent;
        }
        slot = &entries[0];
        for (std::size_t j = 0; j < entries.size(); ++j) {
            Entry& e = entries[j];
            if (e.store == store && e.chunk == chunk) {
                last = j;
                e.used = ++clock;
                return &e;
            }
            if (e.used < slot->used)
                slot = &e;
        }
        last = std::size_t(slot - entries.data());
        return nullptr;
    }
};

thread_local UnpackedCache cache;

} // namespace

PackedValues::PackedValues() : id_(nextStoreId.fetch_add(1, std::memory_order_relaxed)) {}
PackedValues::~PackedValues() = default;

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
    UnpackedCache::Entry* slot = nullptr;
    if (UnpackedCache::Entry* hit = cache.find(id_, k, slot)) {
        recentUnpacked = {id_, k, hit->values.get()};
        return hit->values.get();
    }
    if (!slot->values)
        slot->values = std::make_unique_for_overwrite<float[]>(kChunkSize);
    chunks_[k].packed.unpack(slot->values.get());
    slot->store = id_;
    slot->chunk = k;
    slot->used = ++cache.clock;
    recentUnpacked = {id_, k, slot->values.get()};
    return slot->values.get();
}

float PackedValues::packedValue(std::size_t i) const {
    // A read of a chunk not cached unpacks its block only; the next one of the same chunk, a sign that
    // reads walk through it, unpacks and caches the whole chunk.
    thread_local std::uint64_t singleStore = 0;
    thread_local std::size_t singleChunk = 0;
    const std::size_t k = i >> kChunkBits;
    UnpackedCache::Entry* slot = nullptr;
    if (UnpackedCache::Entry* hit = cache.find(id_, k, slot)) {
        recentUnpacked = {id_, k, hit->values.get()};
        return hit->values[i & kChunkMask];
    }
    if (singleStore == id_ && singleChunk == k)
        return unpacked(k)[i & kChunkMask];
    singleStore = id_;
    singleChunk = k;
    return chunks_[k].packed.at(i & kChunkMask);
}

std::size_t PackedValues::memoryBytes() const {
    return chunks_.capacity() * sizeof(Chunk) + plainChunks_ * kChunkSize * sizeof(float) + packedBytes_;
}

} // namespace tl
