#include "TraceStore.h"

#include "EdgeBlockCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using tl::ColumnEnvelope;
using tl::TraceStore;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

/// Brute-force reference: min/max over the finite values of [b, e).
bool bruteMinMax(const std::vector<float>& v, std::size_t b, std::size_t e, float& lo, float& hi) {
    bool found = false;
    for (std::size_t i = b; i < std::min(e, v.size()); ++i) {
        if (!std::isfinite(v[i]))
            continue;
        lo = found ? std::min(lo, v[i]) : v[i];
        hi = found ? std::max(hi, v[i]) : v[i];
        found = true;
    }
    return found;
}

/// Values with a unique extreme per position, so a missed block shows up as a wrong min or max.
float valueAt(std::size_t i) {
    return float(std::sin(double(i) * 0.37) * 1000.0 + double(i % 7));
}

void fill(TraceStore& s, std::vector<float>& ref, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        ref.push_back(valueAt(i));
        s.append(ref.back(), std::int32_t(i + 1));
    }
}

void expectSameMinMax(const TraceStore& s, const std::vector<float>& ref, std::size_t b, std::size_t e) {
    float lo = 0, hi = 0, rlo = 0, rhi = 0;
    const bool found = s.minMax(b, e, lo, hi);
    ASSERT_EQ(found, bruteMinMax(ref, b, e, rlo, rhi)) << "[" << b << ", " << e << ")";
    if (found) {
        EXPECT_EQ(lo, rlo) << "[" << b << ", " << e << ")";
        EXPECT_EQ(hi, rhi) << "[" << b << ", " << e << ")";
    }
}

// Sizes around the 64-point blocks, the levels above them (512, 4096, 32768 points) and the 16384-value chunks.
class TraceStoreSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TraceStoreSizes, ValuesLabelsAndRangesSurviveBoundaries) {
    const std::size_t n = GetParam();
    TraceStore s;
    std::vector<float> ref;
    fill(s, ref, n);
    ASSERT_EQ(s.size(), n);
    for (std::size_t i : {std::size_t{0}, n / 2, n - 1}) {
        if (i >= n)
            continue;
        EXPECT_EQ(s.value(i), ref[i]);
        EXPECT_EQ(s.label(i), std::int32_t(i + 1));
    }
    expectSameMinMax(s, ref, 0, n);
    expectSameMinMax(s, ref, 0, n + 10); // end beyond the trace is clipped
    const std::size_t edges[] = {1,    63,   64,    65,    127,   128,   511,   512,    513,   4095,
                                 4096, 4097, 16383, 16384, 16385, 32767, 32768, 262143, 262144};
    for (std::size_t b : edges)
        for (std::size_t e : edges)
            if (b < e && e <= n)
                expectSameMinMax(s, ref, b, e);
    float lo = 0, hi = 0;
    EXPECT_FALSE(s.minMax(n, n + 1, lo, hi));
    EXPECT_FALSE(s.minMax(3, 3, lo, hi));
}

INSTANTIATE_TEST_SUITE_P(Edges, TraceStoreSizes,
                         ::testing::Values(1, 2, 63, 64, 65, 128, 511, 512, 513, 4095, 4096, 4097, 16383, 16384, 16385,
                                           32768, 32769, 262144, 262145, 300000));

TEST(TraceStore, EmptyStoreHasNoRange) {
    TraceStore s;
    float lo = 0, hi = 0;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(s.minMax(0, 100, lo, hi));
    std::vector<ColumnEnvelope> cols(4);
    s.envelopes(0, 10, cols);
    for (const auto& c : cols)
        EXPECT_EQ(c.count, 0u);
}

TEST(TraceStore, ClearEmptiesAndRestarts) {
    TraceStore s;
    std::vector<float> ref;
    fill(s, ref, 70000);
    const std::size_t full = s.memoryBytes();
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_LT(s.memoryBytes(), full / 100);
    float lo = 0, hi = 0;
    EXPECT_FALSE(s.minMax(0, 70000, lo, hi));
    s.append(-3.f, 1);
    s.append(5.f, 2);
    ASSERT_TRUE(s.minMax(0, 2, lo, hi));
    EXPECT_EQ(lo, -3.f);
    EXPECT_EQ(hi, 5.f);
    EXPECT_EQ(s.label(1), 2);
}

struct LabelCase {
    const char* name;
    std::vector<std::int32_t> labels;
};

class TraceStoreLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TraceStoreLabels, LabelsReadBackInOrder) {
    TraceStore s;
    for (std::int32_t l : GetParam().labels)
        s.append(0.f, l);
    for (std::size_t i = 0; i < GetParam().labels.size(); ++i)
        EXPECT_EQ(s.label(i), GetParam().labels[i]) << GetParam().name << " at " << i;
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Table, TraceStoreLabels,
                         ::testing::Values(LabelCase{"climbing", {1, 2, 3, 4, 5}},
                                           LabelCase{"counter reset", {7, 8, 9, 1, 2, 3}},
                                           LabelCase{"frames skipped", {1, 2, 5, 6, 9}},
                                           LabelCase{"constant", {4, 4, 4}}, LabelCase{"falling", {3, 2, 1, 0, -1}},
                                           LabelCase{"wraps at the int32 end", {kMax - 1, kMax, kMin, kMin + 1}}),
                         [](const ::testing::TestParamInfo<LabelCase>& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(TraceStore, NonFiniteValuesAreSkippedInRanges) {
    TraceStore s;
    const std::vector<float> v{kNaN, 2.f, kInf, -kInf, -1.f, kNaN};
    for (float x : v)
        s.append(x, 1);
    float lo = 0, hi = 0;
    ASSERT_TRUE(s.minMax(0, v.size(), lo, hi));
    EXPECT_EQ(lo, -1.f);
    EXPECT_EQ(hi, 2.f);
    EXPECT_FALSE(s.minMax(2, 4, lo, hi)); // only infinities
    EXPECT_TRUE(std::isnan(s.value(0)));
}

// Short ranges of raw values (a column zoomed out less than an index entry) are read in blocks of four or
// eight lanes whose ends lie outside the range: at every start and length, next to non-finite values and
// spikes just outside, across a chunk boundary and up to the end of a partial last chunk.
TEST(TraceStore, RawRangesMatchTheValuesAtEveryAlignment) {
    constexpr std::size_t kChunk = 16384;
    constexpr std::size_t n = kChunk + 45;
    TraceStore s;
    std::vector<float> ref;
    for (std::size_t i = 0; i < n; ++i) {
        float v = valueAt(i);
        if (i % 13 == 5)
            v = kNaN;
        else if (i % 17 == 3)
            v = kInf;
        else if (i % 19 == 7)
            v = -kInf;
        else if (i % 11 == 0)
            v = (i % 22 == 0 ? 1e6f : -1e6f);
        ref.push_back(v);
        s.append(v, std::int32_t(i + 1));
    }
    for (const std::size_t base : {std::size_t{0}, kChunk - 40, n - 60})
        for (std::size_t b = base; b < base + 40 && b < n; ++b)
            for (std::size_t e = b + 1; e <= std::min(n, b + 60); ++e)
                expectSameMinMax(s, ref, b, e);
}

TEST(TraceStore, ColumnOfOnlyNonFinitePointsIsFlagged) {
    TraceStore s;
    for (int i = 0; i < 200; ++i)
        s.append(i >= 64 && i < 128 ? kNaN : float(i), i);
    std::vector<ColumnEnvelope> cols(4);
    s.envelopes(0, 64, cols);
    EXPECT_TRUE(cols[0].hasFinite());
    EXPECT_EQ(cols[1].count, 64u);
    EXPECT_FALSE(cols[1].hasFinite());
    EXPECT_TRUE(std::isnan(cols[1].min) && std::isnan(cols[1].max));
    EXPECT_TRUE(std::isnan(cols[1].first) && std::isnan(cols[1].last));
    EXPECT_EQ(cols[2].count, 64u);
    EXPECT_EQ(cols[2].first, 128.f);
    EXPECT_EQ(cols[2].last, 191.f);
    EXPECT_EQ(cols[2].min, 128.f);
    EXPECT_EQ(cols[2].max, 191.f);
    EXPECT_EQ(cols[3].count, 8u); // clipped at the end of the trace
}

TEST(TraceStore, EnvelopeColumnsPartitionFractionalSteps) {
    TraceStore s;
    for (int i = 0; i < 10; ++i)
        s.append(float(i), i);
    // Columns of 2.5 points from -1: [-1,1.5) [1.5,4) [4,6.5) [6.5,9) [9,11.5) -> points 0-1, 2-3, 4-6, 7-8, 9.
    std::vector<ColumnEnvelope> cols(6);
    s.envelopes(-1.0, 2.5, cols);
    const std::uint32_t counts[] = {2, 2, 3, 2, 1, 0};
    const float firsts[] = {0, 2, 4, 7, 9};
    for (std::size_t c = 0; c < cols.size(); ++c) {
        EXPECT_EQ(cols[c].count, counts[c]) << c;
        if (counts[c] > 0) {
            EXPECT_EQ(cols[c].first, firsts[c]) << c;
            EXPECT_EQ(cols[c].min, firsts[c]) << c;
            EXPECT_EQ(cols[c].last, firsts[c] + float(counts[c]) - 1) << c;
        }
    }
}

TEST(TraceStore, RandomDataMatchesBruteForce) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> val(-1e6f, 1e6f);
    std::uniform_int_distribution<int> special(0, 99);
    TraceStore s;
    std::vector<float> ref;
    const std::size_t n = 400000;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = special(rng);
        ref.push_back(k == 0 ? kNaN : k == 1 ? kInf : k == 2 ? -kInf : val(rng));
        s.append(ref.back(), std::int32_t(i));
    }
    std::uniform_int_distribution<std::size_t> pos(0, n);
    for (int q = 0; q < 2000; ++q) {
        std::size_t b = pos(rng), e = pos(rng);
        if (b > e)
            std::swap(b, e);
        if (q % 4 == 0)
            e = std::min(n, b + (e - b) % 300); // short ranges too
        expectSameMinMax(s, ref, b, e);
    }
    std::uniform_real_distribution<double> x0d(-5000, double(n));
    std::uniform_real_distribution<double> stepd(0.3, 3000);
    std::vector<ColumnEnvelope> cols(97);
    for (int q = 0; q < 50; ++q) {
        const double x0 = x0d(rng), step = stepd(rng);
        s.envelopes(x0, step, cols);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const auto clip = [&](double x) { return std::size_t(std::clamp(std::ceil(x), 0.0, double(n))); };
            const std::size_t b = clip(x0 + double(c) * step), e = std::max(b, clip(x0 + double(c + 1) * step));
            ASSERT_EQ(cols[c].count, e - b);
            if (e == b)
                continue;
            EXPECT_TRUE(cols[c].first == ref[b] || (std::isnan(cols[c].first) && std::isnan(ref[b])));
            float lo = 0, hi = 0;
            if (bruteMinMax(ref, b, e, lo, hi)) {
                EXPECT_EQ(cols[c].min, lo);
                EXPECT_EQ(cols[c].max, hi);
            } else {
                EXPECT_FALSE(cols[c].hasFinite());
            }
        }
    }
}

} // namespace

namespace {

struct RunsCase {
    const char* name;
    std::size_t points;
    std::size_t step;  ///< range length before snapping
    std::size_t snap;  ///< edges rounded down to multiples of this
    std::size_t extra; ///< the last edge lies this far beyond the trace
};

class TraceStoreRuns : public ::testing::TestWithParam<RunsCase> {};

// The drawing reads its columns through minMaxRuns, which walks one index level when the edges fall
// on its entries: every range must come out as the brute-force min/max, NaN stretches included.
TEST_P(TraceStoreRuns, EveryRangeMatchesBruteForce) {
    const RunsCase c = GetParam();
    TraceStore s;
    std::vector<float> ref;
    for (std::size_t i = 0; i < c.points; ++i) {
        const bool gap = i % 100000 >= 70000 && i % 100000 < 75000; // 5000 non-finite points now and then
        ref.push_back(gap ? kNaN : valueAt(i));
        s.append(ref.back(), std::int32_t(i + 1));
    }
    std::vector<std::size_t> edges;
    for (std::size_t x = 0; x < c.points; x += c.step)
        edges.push_back(x - x % c.snap);
    edges.push_back(c.points + c.extra);
    std::vector<TraceStore::Bounds> out(edges.size() - 1);
    s.minMaxRuns(edges, out);
    for (std::size_t r = 0; r < out.size(); ++r) {
        float lo = 0, hi = 0;
        const std::size_t b = std::min(edges[r], c.points), e = std::min(edges[r + 1], c.points);
        if (bruteMinMax(ref, b, e, lo, hi)) {
            ASSERT_EQ(out[r].lo, lo) << "range " << r << " [" << b << ", " << e << ")";
            ASSERT_EQ(out[r].hi, hi) << "range " << r << " [" << b << ", " << e << ")";
        } else {
            ASSERT_GT(out[r].lo, out[r].hi) << "range " << r << " has no finite value";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TraceStoreRuns,
                         ::testing::Values(RunsCase{"unaligned", 300001, 1001, 1, 0},
                                           RunsCase{"leafAligned", 300001, 1001, 64, 0},
                                           RunsCase{"level1Aligned", 1000003, 10638, 512, 0},
                                           RunsCase{"level2Aligned", 3000017, 40000, 4096, 7},
                                           RunsCase{"fewAlignedLongRanges", 1000000, 400000, 64, 0},
                                           RunsCase{"shorterThanOneLeaf", 50, 7, 1, 100},
                                           RunsCase{"liveColumns", 40003, 42, 1, 0},
                                           RunsCase{"fewPointsPerColumn", 33335, 5, 1, 3},
                                           RunsCase{"endBeyondTrace", 70000, 4096, 4096, 5000}),
                         [](const ::testing::TestParamInfo<RunsCase>& p) { return p.param.name; });

} // namespace

namespace {

struct KeptRunsCase {
    const char* name;
    std::size_t points;  ///< points before the first read
    std::size_t columns; ///< ranges per read, edges spread over the whole trace as a live chart spreads them
    std::size_t grow;    ///< points appended between reads
    std::size_t extra;   ///< the last edge lies this far beyond the trace
};

class TraceStoreKeptRuns : public ::testing::TestWithParam<KeptRunsCase> {};

float keptValueAt(std::size_t i) {
    const bool gap = i % 50000 >= 30000 && i % 50000 < 30100; // a non-finite stretch across blocks now and then
    return gap ? (i % 2 ? kNaN : kInf) : valueAt(i);
}

// A live chart reads its columns with edges that move by a few points per tick and keeps the blocks they
// fell in: after every read of a growing trace, each range must still be the brute-force min/max.
TEST_P(TraceStoreKeptRuns, EveryReadOfAGrowingTraceMatchesBruteForce) {
    const KeptRunsCase c = GetParam();
    TraceStore s;
    std::vector<float> ref;
    tl::EdgeBlockCache kept;
    std::vector<std::size_t> edges(c.columns + 1);
    std::vector<TraceStore::Bounds> out(c.columns);
    for (int read = 0; read < 6; ++read) {
        const std::size_t target = c.points + std::size_t(read) * c.grow;
        while (ref.size() < target) {
            ref.push_back(keptValueAt(ref.size()));
            s.append(ref.back(), std::int32_t(ref.size()));
        }
        const double step = double(target) / double(c.columns);
        for (std::size_t k = 0; k < c.columns; ++k)
            edges[k] = std::size_t(std::ceil(double(k) * step));
        edges[c.columns] = target + c.extra;
        s.minMaxRuns(edges, out, kept);
        for (std::size_t r = 0; r < out.size(); ++r) {
            float lo = 0, hi = 0;
            const std::size_t b = std::min(edges[r], target), e = std::min(edges[r + 1], target);
            if (bruteMinMax(ref, b, e, lo, hi)) {
                ASSERT_EQ(out[r].lo, lo) << "read " << read << " range " << r << " [" << b << ", " << e << ")";
                ASSERT_EQ(out[r].hi, hi) << "read " << read << " range " << r << " [" << b << ", " << e << ")";
            } else {
                ASSERT_GT(out[r].lo, out[r].hi) << "read " << read << " range " << r << " has no finite value";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TraceStoreKeptRuns,
                         ::testing::Values(KeptRunsCase{"fiveMinutesLive", 300001, 942, 33, 0},
                                           KeptRunsCase{"underOneBlockPerColumn", 40003, 942, 33, 0},
                                           KeptRunsCase{"aFewBlocksPerColumn", 120017, 942, 5, 0},
                                           KeptRunsCase{"lastBlockFilling", 1000, 9, 7, 0},
                                           KeptRunsCase{"endBeyondTrace", 70001, 200, 100, 3000},
                                           KeptRunsCase{"shorterThanOneBlock", 40, 5, 3, 10}),
                         [](const ::testing::TestParamInfo<KeptRunsCase>& p) { return p.param.name; });

/// Edges 1001 + 300 k: each an odd number of points into its block, so none lies on a block start.
std::vector<std::size_t> spreadEdges(std::size_t count, std::size_t shift) {
    std::vector<std::size_t> edges;
    for (std::size_t k = 0; k < count; ++k)
        edges.push_back(1001 + 300 * k + shift);
    return edges;
}

// The kept blocks are what saves the store's reads: an edge that stays in its block is not copied
// again, one that moves on is; another store, or the same store after a clear, starts afresh.
TEST(TraceStoreKeptRuns, OnlyEdgesThatLeaveTheirBlockAreCopiedAgain) {
    TraceStore s, other;
    std::vector<float> ref, otherRef;
    fill(s, ref, 100000);
    for (std::size_t i = 0; i < 100000; ++i) {
        otherRef.push_back(-valueAt(i));
        other.append(otherRef.back(), std::int32_t(i + 1));
    }
    tl::EdgeBlockCache kept;
    std::vector<TraceStore::Bounds> out(99);
    auto moved = [](std::size_t shift) { // edges whose block differs from that of shift 0
        std::size_t n = 0;
        for (const std::size_t x : spreadEdges(100, shift))
            n += (x >> 6) != ((x - shift) >> 6);
        return n;
    };
    auto read = [&](const TraceStore& store, const std::vector<float>& values, std::size_t shift) {
        const std::vector<std::size_t> edges = spreadEdges(100, shift);
        store.minMaxRuns(edges, out, kept);
        for (std::size_t r = 0; r < out.size(); ++r) {
            float lo = 0, hi = 0;
            ASSERT_TRUE(bruteMinMax(values, edges[r], edges[r + 1], lo, hi));
            ASSERT_EQ(out[r].lo, lo) << "range " << r;
            ASSERT_EQ(out[r].hi, hi) << "range " << r;
        }
    };
    read(s, ref, 0);
    const std::size_t first = kept.refills();
    EXPECT_EQ(first, 100u) << "every edge's block is copied once";
    read(s, ref, 0);
    EXPECT_EQ(kept.refills(), first) << "the same edges again";
    read(s, ref, 30);
    EXPECT_EQ(kept.refills(), first + moved(30)) << "edges 30 points on";
    ASSERT_GT(moved(30), 0u);
    ASSERT_LT(moved(30), 100u);

    const std::size_t before = kept.refills();
    s.clear();
    ref.clear();
    for (std::size_t i = 0; i < 100000; ++i) {
        ref.push_back(valueAt(i) * 0.5f + 7);
        s.append(ref.back(), std::int32_t(i + 1));
    }
    read(s, ref, 30); // the same size and edges, other values
    EXPECT_EQ(kept.refills(), before + 100) << "the cleared store";

    read(other, otherRef, 30);
    EXPECT_EQ(kept.refills(), before + 200) << "another store";
}

} // namespace
