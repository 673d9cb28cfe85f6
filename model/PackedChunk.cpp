#include "PackedChunk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace tl {

namespace {

static_assert(std::endian::native == std::endian::little, "packed words are stored in the host's order");

// Chunk: one byte of kind, then blocks of kBlock values (the last may be short). Block: one byte of
// width (bit 7: whole-number block), one byte of trailing zeros shifted out, the first value, the
// smallest delta, then the deltas above the smallest, shifted, width bits each, least significant first.
constexpr std::uint8_t kPacked = 0, kVerbatim = 1;
constexpr std::uint8_t kWholeNumbers = 0x80;
constexpr std::size_t kHeader = 10;
constexpr std::size_t kReadPast = 8;                    // the unpacker reads whole 64-bit words from any payload byte
constexpr std::size_t kProbe = 8 * PackedChunk::kBlock; // values packed before giving up on a chunk
constexpr float kLargestWhole = 16777216.f;             // 2^24: every whole number up to it is exact in a float

/// Float bits as an integer that climbs with the value (-0.0 just below +0.0, NaNs beyond the infinities);
/// its own inverse.
std::uint32_t ordered(std::uint32_t bits) {
    return bits ^ (static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 31) & 0x7fffffffu);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

std::uint32_t get32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

/// Packs values[0, n) as one block at out; returns the bytes written.
std::size_t packBlock(const float* values, std::size_t n, std::uint8_t* out) {
    std::uint32_t mapped[PackedChunk::kBlock];
    bool whole = true;
    for (std::size_t k = 0; k < n; ++k) {
        const float v = values[k];
        // The conversion sees only values it can hold; the bits compare rules out -0.0, NaN and fractions.
        const auto asInt = static_cast<std::int32_t>(std::abs(v) <= kLargestWhole ? v : 0.f);
        whole &= std::bit_cast<std::uint32_t>(static_cast<float>(asInt)) == std::bit_cast<std::uint32_t>(v);
        mapped[k] = static_cast<std::uint32_t>(asInt);
    }
    if (!whole)
        for (std::size_t k = 0; k < n; ++k)
            mapped[k] = ordered(std::bit_cast<std::uint32_t>(values[k]));
    std::int32_t lowest = 0;
    if (n > 1) {
        lowest = INT32_MAX;
        for (std::size_t k = 1; k < n; ++k)
            lowest = std::min(lowest, static_cast<std::int32_t>(mapped[k] - mapped[k - 1]));
    }
    std::uint32_t any = 0, largest = 0;
    std::uint32_t rest[PackedChunk::kBlock];
    for (std::size_t k = 1; k < n; ++k) {
        rest[k] = mapped[k] - mapped[k - 1] - static_cast<std::uint32_t>(lowest);
        any |= rest[k];
        largest = std::max(largest, rest[k]);
    }
    const int shift = any ? std::countr_zero(any) : 0;
    const int width = std::bit_width(largest >> shift);
    out[0] = static_cast<std::uint8_t>(width | (whole ? kWholeNumbers : 0));
    out[1] = static_cast<std::uint8_t>(shift);
    put32(out + 2, mapped[0]);
    put32(out + 6, static_cast<std::uint32_t>(lowest));
    std::uint8_t* p = out + kHeader;
    if (width == 0)
        return kHeader;
    std::uint64_t acc = 0;
    int bits = 0;
    for (std::size_t k = 1; k < n; ++k) {
        acc |= std::uint64_t{rest[k] >> shift} << bits;
        bits += width;
        if (bits >= 32) {
            put32(p, static_cast<std::uint32_t>(acc));
            p += 4;
            acc >>= 32;
            bits -= 32;
        }
    }
    for (; bits > 0; bits -= 8, acc >>= 8)
        *p++ = static_cast<std::uint8_t>(acc);
    return static_cast<std::size_t>(p - out);
}

template <bool Whole> float unmap(std::uint32_t m) {
    if constexpr (Whole)
        return static_cast<float>(static_cast<std::int32_t>(m));
    else
        return std::bit_cast<float>(ordered(m));
}

template <bool Whole>
void unpackDeltas(const std::uint8_t* payload, int width, int shift, std::uint32_t m, std::uint32_t lowest,
                  std::size_t n, float* out) {
    out[0] = unmap<Whole>(m);
    if (width == 0) {
        for (std::size_t k = 1; k < n; ++k)
            out[k] = unmap<Whole>(m += lowest);
        return;
    }
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    std::size_t bit = 0;
    for (std::size_t k = 1; k < n; ++k, bit += std::size_t(width)) {
        std::uint64_t word;
        std::memcpy(&word, payload + (bit >> 3), 8);
        const auto r = static_cast<std::uint32_t>((word >> (bit & 7)) & mask);
        m += lowest + (r << shift);
        out[k] = unmap<Whole>(m);
    }
}

std::size_t blockBytes(const std::uint8_t* in, std::size_t n) {
    return kHeader + ((n - 1) * std::size_t(in[0] & 0x3f) + 7) / 8;
}

template <bool Whole> float deltaAt(const std::uint8_t* in, std::size_t k) {
    const int width = in[0] & 0x3f, shift = in[1];
    std::uint32_t m = get32(in + 2);
    const std::uint32_t lowest = get32(in + 6);
    const std::uint8_t* payload = in + kHeader;
    if (width == 0)
        return unmap<Whole>(m + lowest * static_cast<std::uint32_t>(k));
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    std::size_t bit = 0;
    for (std::size_t j = 1; j <= k; ++j, bit += std::size_t(width)) {
        std::uint64_t word;
        std::memcpy(&word, payload + (bit >> 3), 8);
        m += lowest + (static_cast<std::uint32_t>((word >> (bit & 7)) & mask) << shift);
    }
    return unmap<Whole>(m);
}

/// Unpacks one block of n values at in to out; returns the bytes it took.
std::size_t unpackBlock(const std::uint8_t* in, std::size_t n, float* out) {
    const int width = in[0] & 0x3f;
    const int shift = in[1];
    const std::uint32_t first = get32(in + 2), lowest = get32(in + 6);
    if (in[0] & kWholeNumbers)
        unpackDeltas<true>(in + kHeader, width, shift, first, lowest, n, out);
    else
        unpackDeltas<false>(in + kHeader, width, shift, first, lowest, n, out);
    return blockBytes(in, n);
}

} // namespace

PackedChunk::PackedChunk(std::span<const float> values) : count_(static_cast<std::uint32_t>(values.size())) {
    if (values.empty())
        return;
    const std::size_t n = std::min(values.size(), kMaxValues);
    count_ = static_cast<std::uint32_t>(n);
    const std::size_t verbatim = 1 + n * sizeof(float);
    // Worst case of packing: a header per block and 32 bits per delta.
    thread_local std::vector<std::uint8_t> scratch;
    scratch.resize(1 + (n / kBlock + 1) * kHeader + n * sizeof(float));
    std::size_t size = 1;
    scratch[0] = kPacked;
    for (std::size_t b = 0; b < n; b += kBlock) {
        size += packBlock(values.data() + b, std::min(kBlock, n - b), scratch.data() + size);
        // Blocks that took all their bits so far (noise in every bit): the rest is not packed either.
        if (b + kBlock == kProbe && size >= kProbe * sizeof(float))
            size = verbatim;
        if (size >= verbatim)
            break;
    }
    const bool packed = size < verbatim;
    size = packed ? size : verbatim;
    capacity_ = static_cast<std::uint32_t>(size + kReadPast);
    bytes_ = std::make_unique<std::uint8_t[]>(capacity_);
    if (packed) {
        std::memcpy(bytes_.get(), scratch.data(), size);
    } else {
        bytes_[0] = kVerbatim;
        std::memcpy(bytes_.get() + 1, values.data(), n * sizeof(float));
    }
}

void PackedChunk::unpack(float* out) const {
    if (count_ == 0)
        return;
    const std::uint8_t* p = bytes_.get();
    if (p[0] == kVerbatim) {
        std::memcpy(out, p + 1, std::size_t{count_} * sizeof(float));
        return;
    }
    ++p;
    for (std::size_t b = 0; b < count_; b += kBlock)
        p += unpackBlock(p, std::min<std::size_t>(kBlock, count_ - b), out + b);
}

float PackedChunk::at(std::size_t i) const {
    const std::uint8_t* p = bytes_.get();
    if (p[0] == kVerbatim) {
        float v;
        std::memcpy(&v, p + 1 + i * sizeof(float), sizeof v);
        return v;
    }
    ++p;
    const std::size_t block = i / kBlock;
    for (std::size_t b = 0; b < block; ++b) // every block before the last holds kBlock values
        p += blockBytes(p, kBlock);
    return (p[0] & kWholeNumbers) ? deltaAt<true>(p, i % kBlock) : deltaAt<false>(p, i % kBlock);
}

} // namespace tl
