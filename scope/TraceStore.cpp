#include "TraceStore.h"

#include "ChunkedArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tl {

namespace {

constexpr std::size_t kValueChunkBits = 14; // 64 KiB of values per chunk
constexpr std::size_t kIndexChunkBits = 10; // 8 KiB of min/max pairs per chunk
constexpr std::size_t kFanBits = 6;         // 64 points per block, 64 blocks per level-up block
constexpr std::size_t kFan = std::size_t{1} << kFanBits;

/// Min/max over the finite values of a block; an empty pair (lo > hi) when it has none.
struct Range {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();

    void add(float v) {
        // Branch-free so the scans vectorise: a NaN or infinite v leaves both bounds as they are.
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

/// A stretch of points whose labels climb by one per point.
struct LabelRun {
    std::size_t firstIndex;
    std::int32_t firstLabel;
};

} // namespace

struct TraceStore::Impl {
    ChunkedArray<float, kValueChunkBits> values;
    /// levels[L][j] covers points [j * 64^(L+1), (j + 1) * 64^(L+1)); the last entry of a level may be partial.
    /// The top level is the first one that holds a single entry.
    std::vector<ChunkedArray<Range, kIndexChunkBits>> levels;
    std::vector<LabelRun> runs;
    std::int32_t lastLabel = 0;

    void indexAppend(std::size_t i, float v) {
        Range r;
        r.add(v);
        for (std::size_t level = 0;; ++level) {
            if (level == levels.size())
                levels.emplace_back();
            auto& lv = levels[level];
            const std::size_t entry = i >> (kFanBits * (level + 1));
            if (entry == lv.size()) {
                lv.push_back(r);
            } else {
                Range& e = lv[entry];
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
                return;
            }
        }
    }

    void scanValues(std::size_t b, std::size_t e, Range& acc) const {
        while (b < e) {
            std::size_t n = 0;
            const float* p = values.run(b, n);
            n = std::min(n, e - b);
            for (std::size_t k = 0; k < n; ++k)
                acc.add(p[k]);
            b += n;
        }
    }

    void scanLevel(std::size_t level, std::size_t b, std::size_t e, Range& acc) const {
        while (b < e) {
            std::size_t n = 0;
            const Range* p = levels[level].run(b, n);
            n = std::min(n, e - b);
            for (std::size_t k = 0; k < n; ++k)
                acc.merge(p[k]);
            b += n;
        }
    }

    /// Climbs the levels: at each one only the ragged ends (< 64 entries each) are read.
    Range query(std::size_t b, std::size_t e) const {
        Range acc;
        auto upper = [](std::size_t x) { return (x + kFan - 1) >> kFanBits; };
        if (e - b < 2 * kFan) {
            scanValues(b, e, acc);
            return acc;
        }
        std::size_t cb = upper(b), ce = e >> kFanBits; // whole level-0 blocks [cb, ce)
        scanValues(b, cb << kFanBits, acc);
        scanValues(ce << kFanBits, e, acc);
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
    const Range r = d_->query(begin, end);
    if (r.empty())
        return false;
    lo = r.lo;
    hi = r.hi;
    return true;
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
    bytes += d_->levels.capacity() * sizeof(d_->levels[0]);
    for (const auto& lv : d_->levels)
        bytes += lv.memoryBytes();
    return bytes;
}

} // namespace tl
