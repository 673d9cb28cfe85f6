#pragma once
// Append-only array in fixed-size chunks: growth never copies and never doubles the memory.

#include <cstddef>
#include <memory>
#include <vector>

namespace tl {

/// Elements live in chunks of 2^ChunkBits; references stay valid until clear().
template <class T, std::size_t ChunkBits> class ChunkedArray {
public:
    static constexpr std::size_t kChunkSize = std::size_t{1} << ChunkBits;
    static constexpr std::size_t kChunkMask = kChunkSize - 1;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t i) { return chunks_[i >> ChunkBits][i & kChunkMask]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> ChunkBits][i & kChunkMask]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(const T& v) {
        if ((size_ & kChunkMask) == 0 && (size_ >> ChunkBits) == chunks_.size())
            chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunkSize));
        (*this)[size_++] = v;
    }

    /// Contiguous run of elements that starts at i and ends at the chunk edge or at size().
    const T* run(std::size_t i, std::size_t& length) const {
        const std::size_t chunkEnd = (i | kChunkMask) + 1;
        length = (chunkEnd < size_ ? chunkEnd : size_) - i;
        return &(*this)[i];
    }

    void clear() {
        chunks_.clear();
        chunks_.shrink_to_fit();
        size_ = 0;
    }

    std::size_t memoryBytes() const {
        return chunks_.size() * kChunkSize * sizeof(T) + chunks_.capacity() * sizeof(std::unique_ptr<T[]>);
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace tl
