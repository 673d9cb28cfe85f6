/*
 * Checks that floats come back bit for bit after packing, first from a single PackedChunk and then
 * through TraceStore, which packs its older chunks and keeps the newest ones plain. A table of
 * signal generators feeds two parameterized suites, and a fixed seed makes each failure
 * repeatable. Comparisons mostly go through the bit patterns, because float equality fails on NaN
 * and hides the sign of zero. The remaining tests cover the cache of unpacked chunks: stores read
 * in turn, the number of unpackings, a store cleared and refilled, and several threads reading at
 * once.
 */
#include "PackedValues.h"
#include "PackedChunk.h"
#include "TraceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using tl::PackedChunk;
using tl::PackedValues;
using tl::TraceStore;

// Store sizes below are multiples of this plus a remainder, so which chunks are packed and which
// are plain does not depend on the actual chunk size.
constexpr std::size_t kChunk = PackedValues::kChunkSize;

// A NaN differs even from itself and -0 equals 0 as floats; as integers, equal means the same 32
// bits.
std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

/// Values whose bits every codec path must keep: NaNs with payloads and sign, infinities, both zeros,
/// denormals, the extremes, and whole numbers at the edge of exact float integers.
std::vector<float> specialValues() {
    // Given as bits because literals cannot express most of them. 0x7f800001 and 0xffbfffff are
    // NaNs with the quiet bit clear, 0x00800000 is the smallest normal number and 0x7f7fffff the
    // largest finite one.
    const std::uint32_t patterns[] = {0x7fc00000, 0xffc00000, 0x7f800001, 0xffbfffff, 0x7fffffff, 0xffffffff,
                                      0x7f800000, 0xff800000, 0x00000000, 0x80000000, 0x00000001, 0x80000001,
                                      0x007fffff, 0x807fffff, 0x00800000, 0x7f7fffff, 0xff7fffff};
    std::vector<float> v;
    for (std::uint32_t p : patterns)
        v.push_back(std::bit_cast<float>(p));
    // 16777216 is 2^24. From there on neighbouring floats are 2 apart, so 16777217 does not exist
    // and 16777218 is the next value; 16777215 lies just inside the range where every whole number
    // is exact.
    for (float w : {16777216.f, -16777216.f, 16777218.f, -16777218.f, 16777215.f, 1.f, -1.f, 0.5f, 2.f})
        v.push_back(w);
    return v;
}

// A signal as a function of the index. It may draw from the generator it is given, so values must
// be produced in index order to be repeatable. The name becomes part of the test name, where
// GoogleTest wants only letters, digits and underscores.
struct SignalKind {
    const char* name;
    std::function<float(std::size_t, std::mt19937&)> at;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a parameter is printed as raw bytes.
void PrintTo(const SignalKind& k, std::ostream* os) {
    *os << k.name;
}

// Built on the first call, which makes it usable while the suites are being registered. The order
// matters: ThreadsReadAtOnce picks its signal by index 1, so put new kinds at the end.
const std::vector<SignalKind>& signalKinds() {
    static const std::vector<SignalKind> kinds = {
        {"adc_counts",
         [](std::size_t i, std::mt19937& r) {
             std::normal_distribution<double> noise(0, 3);
             // The sine stays between 548 and 3548, so with a deviation of 3 the clamp hardly ever
             // acts. Rounding leaves whole numbers only.
             const double v = 2048 + 1500 * std::sin(double(i) * 2e-3) + noise(r);
             return float(std::clamp(std::round(v), 0.0, 4095.0));
         }},
        {"sensor_low_bit_noise",
         [](std::size_t i, std::mt19937& r) {
             const float v = float(20 + 5 * std::sin(double(i) * 6e-5));
             // Replaces the lowest 8 mantissa bits with random ones. Sign, exponent and the upper
             // 15 mantissa bits still follow the slow sine.
             return std::bit_cast<float>(std::uint32_t((bits(v) & ~0xffu) | (r() & 0xffu)));
         }},
        {"constant", [](std::size_t, std::mt19937&) { return 3.3f; }},
        {"counter", [](std::size_t i, std::mt19937&) { return float(i); }},
        {"set_point_steps",
         [](std::size_t i, std::mt19937&) {
             const float steps[] = {20.5f, 22.f, 25.25f, 18.75f};
             // Holds each level for 5000 values: index 5000 gives 22, and index 20000 is back at
             // 20.5.
             return steps[(i / 5000) % 4];
         }},
        {"full_entropy", [](std::size_t, std::mt19937& r) { return std::bit_cast<float>(std::uint32_t(r())); }},
        {"specials_cycled",
         [](std::size_t i, std::mt19937&) {
             static const std::vector<float> s = specialValues();
             // Steps by 7 through the list and by 8 at every third index (positions 0, 7, 14, 22),
             // so the neighbours of a value change from one pass to the next.
             return s[(i * 7 + i / 3) % s.size()];
         }},
        {"whole_numbers_then_fractions",
         [](std::size_t i, std::mt19937&) { return (i / 100) % 2 ? float(i) + 0.25f : float(i % 300) - 150.f; }},
        {"zeros_of_both_signs", [](std::size_t i, std::mt19937&) { return i % 3 == 0 ? -0.f : 0.f; }},
        {"extreme_jumps",
         [](std::size_t i, std::mt19937&) {
             // Alternates a NaN with all bits set and plus infinity. Neighbours differ in the sign
             // and in all 23 mantissa bits.
             return i % 2 ? std::bit_cast<float>(0xffffffffu) : std::bit_cast<float>(0x7f800000u);
         }},
    };
    return kinds;
}

// Reseeds on every call, so the same kind and length give the same values, and a shorter run
// equals the start of a longer one.
std::vector<float> generate(const SignalKind& kind, std::size_t n) {
    std::mt19937 rng(12345);
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = kind.at(i, rng);
    return v;
}

std::string kindName(const ::testing::TestParamInfo<SignalKind>& p) {
    return p.param.name;
}

class PackedChunkKinds : public ::testing::TestWithParam<SignalKind> {};

// Lengths at the 128-value blocks, a chunk of the store and the largest chunk packed.
TEST_P(PackedChunkKinds, UnpacksBitForBit) {
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{127}, std::size_t{128}, std::size_t{129},
                          std::size_t{1000}, kChunk, PackedChunk::kMaxValues}) {
        const std::vector<float> in = generate(GetParam(), n);
        const PackedChunk packed(in);
        ASSERT_EQ(packed.size(), n);
        // One element more than needed: unpack() must leave the last one at 42, which shows that
        // it stops at n.
        std::vector<float> out(n + 1, 42.f);
        packed.unpack(out.data());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(bits(out[i]), bits(in[i])) << GetParam().name << ", " << n << " values, at " << i;
        EXPECT_EQ(out[n], 42.f) << "wrote past the end";
        // at() is checked separately from unpack(), on a sample of indexes. The step is 1 near the
        // ends of a block and 37 elsewhere, so it starts 0, 1, 2, 39, 76.
        for (std::size_t i = 0; i < n; i += (i % PackedChunk::kBlock < 2 || i % PackedChunk::kBlock > 125) ? 1 : 37)
            ASSERT_EQ(bits(packed.at(i)), bits(in[i])) << GetParam().name << ", " << n << " values, at(" << i << ")";
        // Packing never costs more than the plain floats and a few bytes.
        EXPECT_LE(packed.memoryBytes(), n * sizeof(float) + 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PackedChunkKinds, ::testing::ValuesIn(signalKinds()), kindName);

TEST(PackedChunk, EverySpecialValueBesideEveryOtherInOneBlock) {
    const std::vector<float> s = specialValues();
    std::vector<float> in;
    for (float a : s)
        for (float b : s) {
            // Each ordered pair starts at an even index, and 128 is even, so a pair never
            // straddles two blocks and its values are always packed together.
            in.push_back(a);
            in.push_back(b);
        }
    const PackedChunk packed(in);
    std::vector<float> out(in.size());
    packed.unpack(out.data());
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(bits(out[i]), bits(in[i])) << "at " << i;
}

class TraceStoreKinds : public ::testing::TestWithParam<SignalKind> {};

// Five chunks and a part: three packed, the last sealed one and the one being filled plain.
TEST_P(TraceStoreKinds, RandomAccessAcrossPackedAndPlainChunks) {
    const std::size_t n = 5 * kChunk + 77;
    const std::vector<float> ref = generate(GetParam(), n);
    TraceStore s;
    // The label is the index itself, so a label read from the wrong place shows up below.
    for (std::size_t i = 0; i < n; ++i)
        s.append(ref[i], std::int32_t(i));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Visits every index once in a fixed random order, so successive reads mostly jump between
    // chunks instead of running along one.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t i : order)
        ASSERT_EQ(bits(s.value(i)), bits(ref[i])) << GetParam().name << " at " << i;
    for (std::size_t i = 0; i < n; i += 997)
        ASSERT_EQ(s.label(i), std::int32_t(i));
    // Ranges with ends inside packed chunks read the packed values at their ragged ends.
    for (std::size_t b : {std::size_t{5}, kChunk - 3, 2 * kChunk + 100})
        for (std::size_t e : {kChunk + 1, 3 * kChunk - 1, 3 * kChunk + 5000, n}) {
            if (b >= e)
                continue;
            // Starting from plus and minus infinity, rlo <= rhi becomes true only once a finite
            // value has been seen, so it doubles as the expected return value of minMax().
            float lo = 0, hi = 0, rlo = std::numeric_limits<float>::infinity(), rhi = -rlo;
            // The reference skips NaNs and infinities, as minMax() must. For extreme_jumps nothing
            // is left and the expected result is false.
            for (std::size_t i = b; i < e; ++i)
                if (std::isfinite(ref[i])) {
                    rlo = std::min(rlo, ref[i]);
                    rhi = std::max(rhi, ref[i]);
                }
            const bool found = s.minMax(b, e, lo, hi);
            ASSERT_EQ(found, rlo <= rhi) << "[" << b << ", " << e << ")";
            if (found) {
                // Compared as floats on purpose: where both zeros occur, either sign is a correct
                // minimum or maximum.
                EXPECT_EQ(lo, rlo) << "[" << b << ", " << e << ")";
                EXPECT_EQ(hi, rhi) << "[" << b << ", " << e << ")";
            }
            const tl::ColumnEnvelope col = s.envelope(b, e);
            // Unlike the minimum and maximum, the first and last values are taken as they are, NaN
            // and infinity included.
            EXPECT_EQ(bits(col.first), bits(ref[b]));
            EXPECT_EQ(bits(col.last), bits(ref[e - 1]));
        }
}

INSTANTIATE_TEST_SUITE_P(Table, TraceStoreKinds, ::testing::ValuesIn(signalKinds()), kindName);

// Two stores with chunks of the same numbers, read in turn, and more packed chunks than a thread caches.
TEST(TraceStore, CachedChunksBelongToTheirStore) {
    const std::size_t n = (PackedValues::kCachedChunks + 8) * kChunk;
    TraceStore a, b;
    for (std::size_t i = 0; i < n; ++i) {
        // One store holds only values from 0 up and the other only negative ones, so a chunk taken
        // from the wrong store fails at any index.
        a.append(float(i), 0);
        b.append(-float(i) - 0.5f, 0);
    }
    // The second round starts again at chunk 0 after more chunks have been read than the cache
    // holds, so it also covers chunks that were evicted.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < n; i += 331) {
            ASSERT_EQ(a.value(i), float(i)) << i;
            ASSERT_EQ(b.value(i), -float(i) - 0.5f) << i;
        }
}

// Reads that alternate between traces (the 3D chart's three coordinates, statistics over several channels,
// a column file written row by row) unpack one block of each packed chunk of each trace, then the chunk whole
// once, however many traces take turns.
TEST(TraceStore, ReadsTakingTurnsBetweenTracesUnpackEachChunkOnce) {
    struct Pattern {
        const char* name;
        std::size_t traces, stride;
    };
    const Pattern patterns[] = {{"one trace front to back", 1, 1},
                                {"three coordinates point by point", 3, 1},
                                {"ten channels row by row", 10, 1},
                                {"twenty traces, every 37th point", 20, 37}};
    // The single extra value opens chunk 5. Chunk 4 is then the last sealed one, which stays
    // plain, and that leaves four packed chunks for each trace.
    const std::size_t n = 5 * kChunk + 1; // chunks 0 ... 3 packed, 4 and 5 plain
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        std::vector<std::unique_ptr<TraceStore>> stores;
        for (std::size_t t = 0; t < p.traces; ++t) {
            stores.push_back(std::make_unique<TraceStore>());
            // Whole numbers below 4096 are exact as floats. At one index, traces are 101 apart, at
            // most 1919 for twenty of them, so no two share a value there.
            for (std::size_t i = 0; i < n; ++i)
                stores.back()->append(float((i * 37 + t * 101) % 4096), 0);
        }
        // The counters run on for the life of the thread. Taking them after the stores are filled
        // leaves out earlier patterns and anything the filling did.
        const PackedValues::Unpackings before = PackedValues::threadUnpackings();
        for (std::size_t i = 0; i < n; i += p.stride)
            for (std::size_t t = 0; t < p.traces; ++t)
                ASSERT_EQ(stores[t]->value(i), float((i * 37 + t * 101) % 4096)) << t << " at " << i;
        const PackedValues::Unpackings after = PackedValues::threadUnpackings();
        // Ten traces, for example, must give 40 whole chunks and 40 single blocks. A cache too
        // small for the traces taking turns would unpack chunks again and raise the count.
        EXPECT_EQ(after.chunks - before.chunks, 4 * p.traces);
        EXPECT_EQ(after.blocks - before.blocks, 4 * p.traces);
    }
}

TEST(TraceStore, ClearedStoreNeverReadsItsOldChunks) {
    TraceStore s;
    const std::size_t n = 4 * kChunk;
    for (std::size_t i = 0; i < n; ++i)
        s.append(1.f, 0);
    EXPECT_EQ(s.value(10), 1.f); // chunk 0 is packed and now cached by this thread
    // Chunk 0 exists again after the refill, under the same number but with other contents; the
    // changed generation is what tells the two apart.
    const std::uint64_t before = s.generation();
    s.clear();
    EXPECT_NE(s.generation(), before);
    // The new values differ from the old constant: a stale read at index 0 would give 1 where 0 is
    // due.
    for (std::size_t i = 0; i < n; ++i)
        s.append(float(i % 1000), 0);
    for (std::size_t i = 0; i < n; i += 101)
        ASSERT_EQ(s.value(i), float(i % 1000)) << i;
}

// More packed chunks than the store caches, read in short runs: the threads unpack chunks and evict the ones
// the others read.
TEST(TraceStore, ThreadsReadAtOnce) {
    const std::size_t n = (PackedValues::kCachedChunks + 20) * kChunk + 5;
    const std::vector<float> ref = generate(signalKinds()[1], n);
    TraceStore s;
    for (std::size_t i = 0; i < n; ++i)
        s.append(ref[i], 0);
    // One counter per thread, so the readers share nothing they write. They only count, and the
    // assertions run on the main thread after the joins.
    std::vector<std::size_t> mismatches(4, 0);
    std::vector<std::thread> readers;
    // The index t is captured by value, because the loop changes it while the thread is running;
    // the other captures outlive the joins below.
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        readers.emplace_back([&, t] {
            // A different seed for each thread sends them to different chunks, with the same
            // sequence in every run.
            std::mt19937 r{unsigned(t)};
            std::uniform_int_distribution<std::size_t> at(0, n - 1);
            // Each thread reads 2000 runs of up to 100 neighbouring values, cut off at n. The
            // short runs mix repeated reads of one chunk with jumps to others.
            for (int k = 0; k < 2000; ++k)
                for (std::size_t i = at(r), e = std::min(n, i + 100); i < e; ++i)
                    mismatches[t] += bits(s.value(i)) != bits(ref[i]);
        });
    for (auto& r : readers)
        r.join();
    for (std::size_t m : mismatches)
        EXPECT_EQ(m, 0u);
}

} // namespace
