#include "TraceStore.h"

#include "ChunkedArray.h"
#include "PackedValues.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tl {

namespace {

constexpr std::size_t kIndexChunkBits = 10; // 8 KiB of min/max pairs per chunk
// Level 0 holds one min/max pair per 64 points (0.125 bytes per point); every level above joins 8
// entries of the one below, so a query reads at most 7 entries at either end of each level instead of
// 63, while the levels above level 0 add only 1/7 of its memory.
constexpr std::size_t kLeafBits = 6; // 64 points per level-0 entry
constexpr std::size_t kLeaf = std::size_t{1} << kLeafBits;
constexpr std::size_t kFanBits = 3; // 8 entries per entry of the level above
constexpr std::size_t kFan = std::size_t{1} << kFanBits;
constexpr std::size_t kPrefetchPoints = std::size_t{1} << 18; // 1 MiB of values: beyond the core's own caches

/// Points covered by one entry of level L are 2^levelShift(L).
constexpr std::size_t levelShift(std::size_t level) {
    return kLeafBits + kFanBits * level;
}

/// Min/max over the finite values of a block; an empty pair (lo > hi) when it has none.
struct Range {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();

    void add(float v) {
        // A NaN or infinite v leaves both bounds as they are (addValues() does the same for runs of values).
        const bool finite = std::abs(v) <= std::numeric_limits<float>::max();
        lo = finite && v < lo ? v : lo;
        hi = finite && v > hi ? v : hi;
    }
    void merge(const Range& r) {
        lo = std::min(lo, r.lo);
        hi = std::max(hi, r.hi);
    }
    bool empty() const { return lo > hi; }
};

#if defined(__GNUC__) && defined(__x86_64__)
#define TL_TRACE_STORE_AVX2 1
/// The processor has AVX2 (eight lanes): columns of raw values are read with it.
const bool kAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

/// One block of eight values into the bounds l and h; lanes outside `use`, NaN and infinite values are left out.
__attribute__((target("avx2"))) inline void addBlock8(__m256 v, __m256 use, __m256& l, __m256& h) {
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 ok = _mm256_and_ps(
        use, _mm256_cmp_ps(_mm256_and_ps(v, absMask), _mm256_set1_ps(std::numeric_limits<float>::max()), _CMP_LE_OQ));
    l = _mm256_min_ps(l, _mm256_blendv_ps(_mm256_set1_ps(std::numeric_limits<float>::infinity()), v, ok));
    h = _mm256_max_ps(h, _mm256_blendv_ps(_mm256_set1_ps(-std::numeric_limits<float>::infinity()), v, ok));
}

/// addValues() eight lanes at a time: p[b & ~7, (e - 1) | 7] must be readable.
__attribute__((target("avx2"))) void addValues8(const float* p, std::size_t b, std::size_t e, Range& acc) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256 lo0 = _mm256_set1_ps(acc.lo), lo1 = lo0, hi0 = _mm256_set1_ps(acc.hi), hi1 = hi0;
    std::size_t a = b & ~std::size_t{7};
    addBlock8(_mm256_loadu_ps(p + a), _mm256_castsi256_ps(_mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(int(b - a) - 1))),
              lo0, hi0);
    a += 8;
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (; a + 16 <= e; a += 16) {
        addBlock8(_mm256_loadu_ps(p + a), all, lo0, hi0);
        addBlock8(_mm256_loadu_ps(p + a + 8), all, lo1, hi1);
    }
    for (; a < e; a += 8) { // lanes j with a + j < e
        const int left = int(std::min<std::size_t>(e - a, 8));
        addBlock8(_mm256_loadu_ps(p + a), _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes)), lo1,
                  hi1);
    }
    const __m256 l8 = _mm256_min_ps(lo0, lo1), h8 = _mm256_max_ps(hi0, hi1);
    __m128 l = _mm_min_ps(_mm256_castps256_ps128(l8), _mm256_extractf128_ps(l8, 1));
    __m128 h = _mm_max_ps(_mm256_castps256_ps128(h8), _mm256_extractf128_ps(h8, 1));
    l = _mm_min_ps(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(1, 0, 3, 2)));
    h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 0, 3, 2)));
    l = _mm_min_ss(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(2, 3, 0, 1)));
    h = _mm_max_ss(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(2, 3, 0, 1)));
    acc.lo = _mm_cvtss_f32(l);
    acc.hi = _mm_cvtss_f32(h);
}
#endif

/// Adds values [b, e) of p to acc, as acc.add() of each would (only a zero's sign may differ), four lanes at a
/// time where the processor has them: a column of a trace zoomed out less than an index entry reads its raw
/// values. p[0, readable) may be read; the lanes of the blocks of four at
/// either end that lie outside [b, e) are masked, so a short column costs a few blocks and one reduction.
void addValues(const float* p, std::size_t b, std::size_t e, std::size_t readable, Range& acc) {
#ifdef TL_TRACE_STORE_AVX2
    if (kAvx2 && e - b >= 8 && ((e - 1) | 7) < readable)
        return addValues8(p, b, e, acc);
#endif
    float lo = acc.lo, hi = acc.hi;
#if defined(__SSE2__) || defined(_M_X64)
    std::size_t a = b & ~std::size_t{3};
    if (e - b >= 4 && ((e - 1) | 3) < readable) {
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
        const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
        const __m128 negInf = _mm_set1_ps(-std::numeric_limits<float>::infinity());
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        __m128 lo0 = _mm_set1_ps(lo), lo1 = lo0, hi0 = _mm_set1_ps(hi), hi1 = hi0;
        auto lane = [&](__m128 v, __m128 use, __m128& l, __m128& h) {
            // NaN and infinite values, and lanes outside [b, e), become the neutral bound of each side.
            const __m128 ok = _mm_and_ps(use, _mm_cmple_ps(_mm_and_ps(v, absMask), largest));
            l = _mm_min_ps(l, _mm_or_ps(_mm_and_ps(ok, v), _mm_andnot_ps(ok, inf)));
            h = _mm_max_ps(h, _mm_or_ps(_mm_and_ps(ok, v), _mm_andnot_ps(ok, negInf)));
        };
        // Lanes j of the block at a with b <= a + j.
        const __m128 first = _mm_castsi128_ps(_mm_cmpgt_epi32(lanes, _mm_set1_epi32(int(b - a) - 1)));
        lane(_mm_loadu_ps(p + a), first, lo0, hi0);
        a += 4;
        const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (; a + 8 <= e; a += 8) {
            lane(_mm_loadu_ps(p + a), all, lo0, hi0);
            lane(_mm_loadu_ps(p + a + 4), all, lo1, hi1);
        }
        for (; a < e; a += 4) { // lanes j with a + j < e
            const __m128 use =
                _mm_castsi128_ps(_mm_cmplt_epi32(lanes, _mm_set1_epi32(int(std::min<std::size_t>(e - a, 4)))));
            lane(_mm_loadu_ps(p + a), use, lo1, hi1);
        }
        __m128 l = _mm_min_ps(lo0, lo1), h = _mm_max_ps(hi0, hi1);
        l = _mm_min_ps(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(1, 0, 3, 2)));
        h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 0, 3, 2)));
        l = _mm_min_ss(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(2, 3, 0, 1)));
        h = _mm_max_ss(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(2, 3, 0, 1)));
        acc.lo = _mm_cvtss_f32(l);
        acc.hi = _mm_cvtss_f32(h);
        return;
    }
#endif
    (void)readable;
    for (std::size_t k = b; k < e; ++k) {
        const float v = p[k];
        const bool finite = std::abs(v) <= std::numeric_limits<float>::max();
        lo = finite && v < lo ? v : lo;
        hi = finite && v > hi ? v : hi;
    }
    acc.lo = lo;
    acc.hi = hi;
}

/// Merges n index entries into acc, as acc.merge() of each would (only a zero's sign may differ), two entries
/// per vector where the processor has them: a zoomed-out column reads a run of 8 to 64 entries.
void mergeRanges(const Range* p, std::size_t n, Range& acc) {
    float lo = acc.lo, hi = acc.hi;
    std::size_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
    static_assert(sizeof(Range) == 2 * sizeof(float), "entries are packed (lo, hi) pairs");
    if (n >= 4) {
        const auto* f = reinterpret_cast<const float*>(p);
        // Lanes 0 and 2 carry lows, 1 and 3 highs: min and max over all lanes, each side read from its lanes.
        __m128 mn0 = _mm_setr_ps(lo, hi, lo, hi), mx0 = mn0, mn1 = mn0, mx1 = mn0;
        for (; k + 4 <= n; k += 4) {
            const __m128 a = _mm_loadu_ps(f + 2 * k), b = _mm_loadu_ps(f + 2 * k + 4);
            mn0 = _mm_min_ps(mn0, a);
            mx0 = _mm_max_ps(mx0, a);
            mn1 = _mm_min_ps(mn1, b);
            mx1 = _mm_max_ps(mx1, b);
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, _mm_min_ps(mn0, mn1));
        _mm_store_ps(h, _mm_max_ps(mx0, mx1));
        lo = std::min({lo, l[0], l[2]});
        hi = std::max({hi, h[1], h[3]});
    }
#endif
    for (; k < n; ++k) {
        lo = std::min(lo, p[k].lo);
        hi = std::max(hi, p[k].hi);
    }
    acc.lo = lo;
    acc.hi = hi;
}

/// A stretch of points whose labels climb by one per point.
struct LabelRun {
    std::size_t firstIndex;
    std::int32_t firstLabel;
};

} // namespace

struct TraceStore::Impl {
    PackedValues values;
    /// levels[L][j] covers points [j << levelShift(L), (j + 1) << levelShift(L)); the last entry of a level may be
    /// partial.
    /// The top level is the first one that holds a single entry.
    std::vector<ChunkedArray<Range, kIndexChunkBits>> levels;
    std::vector<LabelRun> runs;
    std::int32_t lastLabel = 0;

    /// tips[L] is the last entry of levels[L], the one appends widen: chunks never move, so it stays valid.
    std::vector<Range*> tips;
    /// Values appended since the last new level-0 entry reach level 0's tip only; the tips above are
    /// widened by settle(), before any index read, so a rising channel costs one merge per append.
    bool stale = false;

    void settle() {
        if (!stale)
            return;
        // Each tip lies inside the tip of the level above (an entry above starts where one below does).
        for (std::size_t level = 0; level + 1 < tips.size(); ++level)
            tips[level + 1]->merge(*tips[level]);
        stale = false;
    }

    void indexAppend(std::size_t i, float v) {
        Range r;
        r.add(v);
        if ((i & (kLeaf - 1)) != 0) { // inside the open level-0 entry
            Range& e = *tips[0];
            if (r.lo < e.lo || r.hi > e.hi) {
                e.merge(r);
                stale = true;
            }
            return;
        }
        settle();
        for (std::size_t level = 0;; ++level) {
            if (level == levels.size()) {
                levels.emplace_back();
                tips.push_back(nullptr);
            }
            auto& lv = levels[level];
            const std::size_t entry = i >> levelShift(level);
            if (entry == lv.size()) {
                lv.push_back(r);
                tips[level] = &lv.back();
            } else {
                Range& e = *tips[level];
                if (r.lo >= e.lo && r.hi <= e.hi)
                    return; // the block's bounds hold, so its parents' bounds do too
                e.merge(r);
            }
            if (lv.size() == 1)
                return;
            if (level + 1 == levels.size()) {
                // The level just outgrew one entry: build its parent from the entries so far.
                Range all;
                for (std::size_t j = 0; j < lv.size(); ++j)
                    all.merge(lv[j]);
                levels.emplace_back().push_back(all);
                tips.push_back(&levels.back().back());
                return;
            }
        }
    }

    void scanValues(std::size_t b, std::size_t e, Range& acc) const {
        constexpr std::size_t mask = PackedValues::kChunkMask;
        while (b < e) {
            const std::size_t start = b & ~mask; // the chunk's first index
            const std::size_t end = std::min(e, start + mask + 1);
            addValues(values.chunk(start >> PackedValues::kChunkBits), b - start, end - start,
                      std::min(values.size() - start, mask + 1), acc);
            b = end;
        }
    }

    void scanLevel(std::size_t level, std::size_t b, std::size_t e, Range& acc) const {
        while (b < e) {
            std::size_t n = 0;
            const Range* p = levels[level].run(b, n);
            n = std::min(n, e - b);
            mergeRanges(p, n, acc);
            b += n;
        }
    }

    /// Asks the memory for what query(b, e) reads at its ends, without waiting for it.
    void prefetch(std::size_t b, std::size_t e) const {
        const std::size_t n = values.size();
        auto value = [&](std::size_t i) { // packed chunks are unpacked when read, not asked for ahead
            if (i < n)
                if (const float* p = values.plainAddress(i))
                    __builtin_prefetch(p);
        };
        value(b);
        value(e - 1);
        if (e - b < 2 * kLeaf)
            return;
        std::size_t cb = (b + kLeaf - 1) >> kLeafBits, ce = e >> kLeafBits;
        for (std::size_t level = 0; level < levels.size() && cb < ce; ++level) {
            // The ragged ends: up to 7 entries (56 bytes, two cache lines at most) from cb and up to ce.
            const auto& lv = levels[level];
            for (const std::size_t j : {cb, cb + kFan - 2, ce - kFan + 1, ce - 1})
                if (j < lv.size())
                    __builtin_prefetch(&lv[j]);
            cb = (cb + kFan - 1) >> kFanBits;
            ce >>= kFanBits;
        }
    }

    /// Climbs the levels: only the ragged ends are read, under 64 values and under 8 entries per level.
    Range query(std::size_t b, std::size_t e) const {
        Range acc;
        if (e - b < 2 * kLeaf) {
            scanValues(b, e, acc);
            return acc;
        }
        std::size_t cb = (b + kLeaf - 1) >> kLeafBits, ce = e >> kLeafBits; // whole level-0 entries [cb, ce)
        scanValues(b, cb << kLeafBits, acc);
        scanValues(ce << kLeafBits, e, acc);
        auto upper = [](std::size_t x) { return (x + kFan - 1) >> kFanBits; };
        for (std::size_t level = 0;; ++level) {
            const bool top = level + 1 >= levels.size();
            if (top || ce - cb < 2 * kFan) {
                scanLevel(level, cb, ce, acc);
                return acc;
            }
            const std::size_t pb = upper(cb), pe = ce >> kFanBits;
            scanLevel(level, cb, pb << kFanBits, acc);
            scanLevel(level, pe << kFanBits, ce, acc);
            cb = pb;
            ce = pe;
        }
    }
};

TraceStore::TraceStore() : d_(std::make_unique<Impl>()) {}
TraceStore::~TraceStore() = default;

void TraceStore::append(float value, std::int32_t label) {
    const std::size_t i = d_->values.size();
    d_->values.push_back(value);
    d_->indexAppend(i, value);
    const bool continues = !d_->runs.empty() && std::int64_t{label} == std::int64_t{d_->lastLabel} + 1;
    if (!continues)
        d_->runs.push_back({i, label});
    d_->lastLabel = label;
}

void TraceStore::clear() {
    d_ = std::make_unique<Impl>();
    ++generation_;
}

std::size_t TraceStore::size() const {
    return d_->values.size();
}

float TraceStore::value(std::size_t i) const {
    return d_->values[i];
}

std::int32_t TraceStore::label(std::size_t i) const {
    const auto& runs = d_->runs;
    auto it = std::upper_bound(runs.begin(), runs.end(), i,
                               [](std::size_t x, const LabelRun& r) { return x < r.firstIndex; });
    const LabelRun& r = *std::prev(it);
    return static_cast<std::int32_t>(std::int64_t{r.firstLabel} + static_cast<std::int64_t>(i - r.firstIndex));
}

bool TraceStore::minMax(std::size_t begin, std::size_t end, float& lo, float& hi) const {
    end = std::min(end, size());
    if (begin >= end)
        return false;
    d_->settle();
    const Range r = d_->query(begin, end);
    if (r.empty())
        return false;
    lo = r.lo;
    hi = r.hi;
    return true;
}

void TraceStore::minMaxRuns(std::span<const std::size_t> edges, std::span<Bounds> out) const {
    d_->settle();
    const std::size_t n = size();
    auto clipped = [n](std::size_t i) { return std::min(i, n); };
    // Edges that all fall on entries of one index level (the drawing snaps them so far zoomed out):
    // each range is the run of that level's entries between its edges, read front to back, a run
    // that the next range continues. The trace's end may cut the last entry short; that entry holds
    // the points so far.
    std::size_t common = 0;
    for (std::size_t c = 0; c <= out.size(); ++c)
        if (const std::size_t e = clipped(edges[c]); e < n)
            common |= e;
    const int aligned = common == 0 ? 64 : std::countr_zero(common);
    if (n > 0 && aligned >= int(kLeafBits)) {
        const std::size_t level = std::min((std::size_t(aligned) - kLeafBits) / kFanBits, d_->levels.size() - 1);
        const std::size_t shift = levelShift(level);
        for (std::size_t c = 0; c < out.size(); ++c) {
            const std::size_t b = clipped(edges[c]), e = clipped(edges[c + 1]);
            Range r;
            if (b < e) {
                const std::size_t jb = b >> shift, je = (e + (std::size_t{1} << shift) - 1) >> shift;
                if (je - jb <= 2 * kLeaf)
                    d_->scanLevel(level, jb, je, r);
                else
                    r = d_->query(b, e); // a range this long climbs the levels instead
            }
            out[c] = {r.lo, r.hi};
        }
        return;
    }
    // Otherwise each range climbs the levels. A long trace's index is out of the caches: the reads of
    // ranges further on are requested ahead, far enough to cover a memory round trip, near enough that
    // the lines are still cached.
    constexpr std::size_t kAhead = 24;
    const bool ahead = n >= kPrefetchPoints;
    const auto prefetch = [&](std::size_t c) {
        if (ahead && c < out.size() && clipped(edges[c]) < clipped(edges[c + 1]))
            d_->prefetch(clipped(edges[c]), clipped(edges[c + 1]));
    };
    for (std::size_t c = 0; c < kAhead; ++c)
        prefetch(c);
    for (std::size_t c = 0; c < out.size(); ++c) {
        prefetch(c + kAhead);
        const std::size_t b = clipped(edges[c]), e = clipped(edges[c + 1]);
        const Range r = b < e ? d_->query(b, e) : Range{};
        out[c] = {r.lo, r.hi};
    }
}

void TraceStore::envelopes(double x0, double step, std::span<ColumnEnvelope> out) const {
    const double n = static_cast<double>(size());
    auto edge = [&](std::size_t c) {
        const double x = std::ceil(x0 + static_cast<double>(c) * step);
        return static_cast<std::size_t>(std::clamp(std::isnan(x) ? 0.0 : x, 0.0, n));
    };
    std::size_t b = edge(0);
    for (std::size_t c = 0; c < out.size(); ++c) {
        const std::size_t e = std::max(b, edge(c + 1));
        out[c] = envelope(b, e);
        b = e;
    }
}

ColumnEnvelope TraceStore::envelope(std::size_t begin, std::size_t end) const {
    ColumnEnvelope col;
    end = std::min(end, size());
    if (begin >= end)
        return col;
    col.count = static_cast<std::uint32_t>(std::min<std::size_t>(end - begin, UINT32_MAX));
    col.first = value(begin);
    col.last = value(end - 1);
    if (!minMax(begin, end, col.min, col.max))
        col.min = col.max = std::numeric_limits<float>::quiet_NaN();
    return col;
}

std::size_t TraceStore::memoryBytes() const {
    std::size_t bytes = d_->values.memoryBytes() + d_->runs.capacity() * sizeof(LabelRun);
    bytes += d_->levels.capacity() * sizeof(d_->levels[0]) + d_->tips.capacity() * sizeof(d_->tips[0]);
    for (const auto& lv : d_->levels)
        bytes += lv.memoryBytes();
    return bytes;
}

} // namespace tl
