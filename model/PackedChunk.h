#pragma once
// Lossless packing of a sealed run of float values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tl {

/// The bits of up to 65,536 floats, packed without loss in blocks of 128: each block keeps its first
/// value and the frame-of-reference deltas that follow, bit-packed at the block's width. A block whose
/// values are all whole numbers of at most 2^24 (ADC counts, counters, set points) takes the deltas of
/// those numbers, any other the deltas of the float bits read as ordered integers, so NaN payloads,
/// infinities, -0.0 and denormals come back bit for bit. Incompressible runs are kept verbatim.
class PackedChunk {
public:
    static constexpr std::size_t kBlock = 128;
    static constexpr std::size_t kMaxValues = std::size_t{1} << 16;

    PackedChunk() = default;
    explicit PackedChunk(std::span<const float> values);

    std::size_t size() const { return count_; }
    /// Writes all size() values to out, which holds at least that many.
    void unpack(float* out) const;
    /// Value i < size(), unpacked from the start of its block only.
    float at(std::size_t i) const;

    /// Heap bytes held.
    std::size_t memoryBytes() const { return bytes_ ? capacity_ : 0; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::uint32_t capacity_ = 0; // bytes allocated: the packed bytes and a tail the unpacker may read past them
    std::uint32_t count_ = 0;
};

} // namespace tl
