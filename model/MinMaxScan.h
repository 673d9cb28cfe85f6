#pragma once
// Min/max of runs of raw values and of index entries, the inner loops of TraceStore's range reads.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tl::minmax {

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
inline const bool kAvx2 = [] {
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
__attribute__((target("avx2"))) inline void addValues8(const float* p, std::size_t b, std::size_t e, Range& acc) {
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
inline void addValues(const float* p, std::size_t b, std::size_t e, std::size_t readable, Range& acc) {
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
inline void mergeRanges(const Range* p, std::size_t n, Range& acc) {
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

} // namespace tl::minmax
