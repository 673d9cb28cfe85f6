/*
 * Empties the cache whenever a reader's store or generation differs from the last prepared one.
 */
#include "EdgeBlockCache.h"

#include <algorithm>

namespace tl {

void EdgeBlockCache::clear() {
    // Old floats stay in values_; kNone alone marks them unheld.
    std::fill(blocks_.begin(), blocks_.end(), kNone);
    store_ = nullptr;
}

std::size_t EdgeBlockCache::memoryBytes() const {
    return blocks_.capacity() * sizeof(std::size_t) + values_.capacity() * sizeof(values_[0]);
}

void EdgeBlockCache::prepare(const TraceStore* store, std::uint64_t generation, std::size_t edges) {
    if (store != store_ || generation != generation_) {
        clear();
        // Must follow clear(), which nulls store_.
        store_ = store;
        generation_ = generation;
    }
    // Grows only, so fewer edges keep later blocks.
    if (blocks_.size() < edges) {
        blocks_.resize(edges, kNone);
        values_.resize(edges);
    }
}

} // namespace tl
