#include "TraceStore.h"

#include "ChunkedArray.h"
#include "EdgeBlockCache.h"
#include "MinMaxScan.h"
#include "PackedValues.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace tl {

namespace {

using minmax::addValues;
using minmax::mergeRanges;
using minmax::Range;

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
        if (e - b >= 2 * kLeaf)
            prefetchEntries((b + kLeaf - 1) >> kLeafBits, e >> kLeafBits);
    }

    /// Asks the memory for what queryEntries(cb, ce) reads.
    void prefetchEntries(std::size_t cb, std::size_t ce) const {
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
        const std::size_t cb = (b + kLeaf - 1) >> kLeafBits, ce = e >> kLeafBits; // whole level-0 entries [cb, ce)
        scanValues(b, cb << kLeafBits, acc);
        scanValues(ce << kLeafBits, e, acc);
        queryEntries(cb, ce, acc);
        return acc;
    }

    /// Adds the whole level-0 entries [cb, ce) to acc, climbing the levels: under 8 entries per level at either end.
    void queryEntries(std::size_t cb, std::size_t ce, Range& acc) const {
        auto upper = [](std::size_t x) { return (x + kFan - 1) >> kFanBits; };
        for (std::size_t level = 0;; ++level) {
            const bool top = level + 1 >= levels.size();
            if (top || ce - cb < 2 * kFan) {
                scanLevel(level, cb, ce, acc);
                return;
            }
            const std::size_t pb = upper(cb), pe = ce >> kFanBits;
            scanLevel(level, cb, pb << kFanBits, acc);
            scanLevel(level, pe << kFanBits, ce, acc);
            cb = pb;
            ce = pe;
        }
    }

    /// Edges that all fall on entries of one index level (the drawing snaps them so far zoomed out):
    /// each range is the run of that level's entries between its edges, read front to back, a run
    /// that the next range continues. The trace's end may cut the last entry short; that entry holds
    /// the points so far. False, with nothing written, when the edges are not aligned so.
    bool runsOnOneLevel(std::span<const std::size_t> edges, std::span<TraceStore::Bounds> out, std::size_t n) const {
        auto clipped = [n](std::size_t i) { return std::min(i, n); };
        std::size_t common = 0;
        for (std::size_t c = 0; c <= out.size(); ++c)
            if (const std::size_t e = clipped(edges[c]); e < n)
                common |= e;
        const int aligned = common == 0 ? 64 : std::countr_zero(common);
        if (n == 0 || aligned < int(kLeafBits))
            return false;
        const std::size_t level = std::min((std::size_t(aligned) - kLeafBits) / kFanBits, levels.size() - 1);
        const std::size_t shift = levelShift(level);
        for (std::size_t c = 0; c < out.size(); ++c) {
            const std::size_t b = clipped(edges[c]), e = clipped(edges[c + 1]);
            Range r;
            if (b < e) {
                const std::size_t jb = b >> shift, je = (e + (std::size_t{1} << shift) - 1) >> shift;
                if (je - jb <= 2 * kLeaf)
                    scanLevel(level, jb, je, r);
                else
                    r = query(b, e); // a range this long climbs the levels instead
            }
            out[c] = {r.lo, r.hi};
        }
        return true;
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
    if (d_->runsOnOneLevel(edges, out, n))
        return;
    // Otherwise each range climbs the levels. A long trace's index is out of the caches: the reads of
    // ranges further on are requested ahead, far enough to cover a memory round trip, near enough that
    // the lines are still cached.
    auto clipped = [n](std::size_t i) { return std::min(i, n); };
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

void TraceStore::minMaxRuns(std::span<const std::size_t> edges, std::span<Bounds> out, EdgeBlockCache& kept,
                            std::size_t firstEdge) const {
    d_->settle();
    const std::size_t n = size();
    auto clipped = [n](std::size_t i) { return std::min(i, n); };
    const auto isLong = [&](std::size_t c) { return clipped(edges[c + 1]) - clipped(edges[c]) >= 2 * kLeaf; };
    bool anyLong = false;
    for (std::size_t c = 0; c < out.size() && !anyLong; ++c)
        anyLong = isLong(c);
    if (!anyLong) // every range is read whole: nothing to keep
        return minMaxRuns(edges, out);
    if (d_->runsOnOneLevel(edges, out, n))
        return;
    kept.prepare(this, generation_, firstEdge + edges.size());
    static_assert(EdgeBlockCache::kBlockPoints == kLeaf, "the kept blocks are the level-0 entries");
    constexpr std::size_t mask = kLeaf - 1;
    // The values of the whole block of point x, kept's slot k; nullptr while that block is still filling.
    const auto block = [&](std::size_t k, std::size_t x) -> const float* {
        return (x | mask) < n ? kept.values_[k].data() : nullptr;
    };
    // The blocks that edges of long ranges have moved into are copied first, a chunk at a time, their reads
    // all requested before the first copy: they wait on memory together, not one by one.
    struct Copy {
        std::size_t slot;
        const float* from;
    };
    std::array<Copy, 64> copies;
    std::size_t pending = 0, pendingChunk = 0;
    const float* chunkValues = nullptr;
    const auto copyPending = [&] {
        for (std::size_t i = 0; i < pending; ++i)
            std::copy_n(copies[i].from, kLeaf, kept.values_[copies[i].slot].data());
        pending = 0;
    };
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const std::size_t x = clipped(edges[k]), j = x >> kLeafBits, slot = firstEdge + k;
        if ((x & mask) == 0 || (j + 1) << kLeafBits > n || kept.blocks_[slot] == j)
            continue;
        if (!((k < out.size() && isLong(k)) || (k > 0 && isLong(k - 1))))
            continue;
        const std::size_t chunk = (j << kLeafBits) >> PackedValues::kChunkBits;
        if (!chunkValues || chunk != pendingChunk || pending == copies.size()) {
            copyPending(); // a read of another packed chunk may let the last one's values go
            chunkValues = d_->values.chunk(chunk);
            pendingChunk = chunk;
        }
        const float* from = chunkValues + ((j << kLeafBits) & PackedValues::kChunkMask);
        for (std::size_t line = 0; line < kLeaf; line += 16)
            __builtin_prefetch(from + line);
        copies[pending++] = {slot, from};
        kept.blocks_[slot] = j;
        ++kept.refills_;
    }
    copyPending();
    constexpr std::size_t kAhead = 24;
    const bool ahead = n >= kPrefetchPoints;
    const auto prefetch = [&](std::size_t c) {
        if (!ahead || c >= out.size())
            return;
        const std::size_t b = clipped(edges[c]), e = clipped(edges[c + 1]);
        if (e - b >= 2 * kLeaf)
            d_->prefetchEntries((b + mask) >> kLeafBits, e >> kLeafBits);
        else if (b < e)
            d_->prefetch(b, e);
    };
    for (std::size_t c = 0; c < kAhead; ++c)
        prefetch(c);
    for (std::size_t c = 0; c < out.size(); ++c) {
        prefetch(c + kAhead);
        const std::size_t b = clipped(edges[c]), e = clipped(edges[c + 1]);
        Range r;
        if (e - b < 2 * kLeaf) { // short ranges are read whole, in order, as the plain minMaxRuns() reads them
            if (b < e)
                r = d_->query(b, e);
        } else { // the tail of b's block, the whole entries between, the head of e's block
            if ((b & mask) != 0) {
                if (const float* p = block(firstEdge + c, b))
                    addValues(p, b & mask, kLeaf, kLeaf, r);
                else
                    d_->scanValues(b, (b | mask) + 1, r);
            }
            d_->queryEntries((b + mask) >> kLeafBits, e >> kLeafBits, r);
            if ((e & mask) != 0) {
                if (const float* p = block(firstEdge + c + 1, e))
                    addValues(p, 0, e & mask, kLeaf, r);
                else
                    d_->scanValues(e & ~mask, e, r);
            }
        }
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
