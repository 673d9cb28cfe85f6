/*
 * Stores a growing 3D series as runs, each a stretch of consecutive points read either from own_
 * or from three traces. append() and take() leave out non-finite points, extend or open a run,
 * then call taken(), which counts the point, widens the bounds and feeds the coarser levels.
 * Readers go through Drawable, which turns a drawable index into a run and an offset. The run must
 * be recorded before taken() is called, because a level that starts there reads the points back
 * through drawable().
 */
#include "PointTrail3D.h"

#include "TraceStore.h"
#include "TrailLevel.h"

#include <algorithm>
#include <cmath>

namespace tl {

PointTrail3D::PointTrail3D() = default;
PointTrail3D::~PointTrail3D() = default;

float PointTrail3D::readAxis(const Segment& s, std::size_t k, std::size_t offset) const {
    return traces_[k]->value(s.at[k] + offset);
}

Point3f PointTrail3D::readPoint(const Segment& s, std::size_t offset) const {
    if (s.own)
        return own_[s.at[0] + offset];
    return {readAxis(s, 0, offset), readAxis(s, 1, offset), readAxis(s, 2, offset)};
}

// The run holding drawable index i is the one before the first run that starts beyond i: with
// starts 0, 100 and 250, i = 100 finds the third run and steps back to the second. There must be
// at least one run, or the subtraction wraps.
std::size_t PointTrail3D::segmentOf(std::size_t i) const {
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), i,
                                        [](std::size_t v, const Segment& s) { return v < s.first; });
    return static_cast<std::size_t>(after - segments_.begin()) - 1;
}

Point3f PointTrail3D::Drawable::operator[](std::size_t i) const {
    const Segment& s = trail_.segments_[trail_.segmentOf(i)];
    return trail_.readPoint(s, i - s.first);
}

// Reads go one trace at a time: a packed trace unpacks a chunk whole only for reads that walk it
// without reads of other traces in between.
void PointTrail3D::Drawable::copy(std::size_t begin, std::span<Point3f> out) const {
    if (out.empty())
        return;
    std::size_t k = trail_.segmentOf(begin);
    for (std::size_t done = 0; done < out.size(); ++k) {
        const Segment& s = trail_.segments_[k];
        const std::size_t from = begin + done - s.first;
        // A copy can cross runs: with 100 points in the first run, begin = 90 and 30 wanted, this
        // pass takes 10 from offset 90 and the next takes 20 from offset 0.
        const std::size_t n = std::min(s.count - from, out.size() - done);
        if (s.own) {
            for (std::size_t j = 0; j < n; ++j)
                out[done + j] = trail_.own_[s.at[0] + from + j];
        } else {
            for (std::size_t j = 0; j < n; ++j)
                out[done + j].x = trail_.readAxis(s, 0, from + j);
            for (std::size_t j = 0; j < n; ++j)
                out[done + j].y = trail_.readAxis(s, 1, from + j);
            for (std::size_t j = 0; j < n; ++j)
                out[done + j].z = trail_.readAxis(s, 2, from + j);
        }
        done += n;
    }
}

// Makes one pass per axis to keep the reads of one trace together. Within a pass k only moves
// forward, so an index lower than the one before could lie ahead of its run and make offset wrap.
void PointTrail3D::Drawable::pick(std::span<const std::uint32_t> which, std::span<Point3f> out) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::size_t k = which.empty() ? 0 : trail_.segmentOf(which[0]);
        for (std::size_t j = 0; j < which.size(); ++j) {
            while (k + 1 < trail_.segments_.size() && trail_.segments_[k + 1].first <= which[j])
                ++k;
            const Segment& s = trail_.segments_[k];
            const std::size_t offset = which[j] - s.first;
            float& v = axis == 0 ? out[j].x : axis == 1 ? out[j].y : out[j].z;
            if (s.own) {
                const Point3f& p = trail_.own_[s.at[0] + offset];
                v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            } else {
                v = trail_.readAxis(s, axis, offset);
            }
        }
    }
}

Point3f PointTrail3D::levelPoint(std::size_t l, std::size_t i) const {
    return drawable()[levels_[l]->indexOf(i)];
}

// Relies on taken() having counted p already, so its index is one less than the count.
void PointTrail3D::feedLevels(const Point3f& p) {
    // A point goes into level 0; a group that closes hands what it kept on to the next level.
    const std::size_t index = drawableCount_ - 1;
    if (index >= TrailLevel::kMaxIndex)
        return; // beyond what a level can name: drawn from the full resolution
    Point3f in[TrailLevel::kMaxKept] = {p};
    std::size_t inIndex[TrailLevel::kMaxKept] = {index};
    int n = 1;
    std::size_t covers = drawableCount_;
    for (std::size_t l = 0; n > 0; ++l) {
        if (l == levels_.size()) {
            // A new level starts once the one below holds enough to be worth thinning; it first
            // catches up with what that level already holds.
            const std::size_t below = l == 0 ? drawableCount_ : levels_[l - 1]->size();
            if (below < 4 * TrailLevel::kGroup)
                return;
            levels_.push_back(std::make_unique<TrailLevel>());
            const Drawable all = drawable();
            for (std::size_t i = 0; i < below; ++i) {
                const std::size_t at = l == 0 ? i : levels_[l - 1]->indexOf(i);
                levels_[l]->feed(all[at], at, l == 0 ? i + 1 : levels_[l - 1]->coversOf(i));
            }
            // Catching up included the newest point, so nothing is left to feed. What the new
            // level kept is not handed on; a further level reads it when it starts.
            return;
        }
        TrailLevel& level = *levels_[l];
        int out = 0;
        for (int k = 0; k < n; ++k)
            out += level.feed(in[k], inIndex[k], covers);
        // At most one group closes per call (n < kGroup), so its points are the newest ones.
        for (int k = 0; k < out; ++k) {
            in[k] = level.lastKept(k);
            inIndex[k] = level.indexOf(level.size() - static_cast<std::size_t>(out) + static_cast<std::size_t>(k));
        }
        covers = level.covered();
        n = out;
    }
}

void PointTrail3D::taken(const Point3f& p) {
    ++drawableCount_;
    if (bounds_.empty) {
        bounds_ = {false, p, p};
    } else {
        bounds_.lo = {std::min(bounds_.lo.x, p.x), std::min(bounds_.lo.y, p.y), std::min(bounds_.lo.z, p.z)};
        bounds_.hi = {std::max(bounds_.hi.x, p.x), std::max(bounds_.hi.y, p.y), std::max(bounds_.hi.z, p.z)};
    }
    feedLevels(p);
}

void PointTrail3D::append(float x, float y, float z) {
    ++count_;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    // An own run can grow only while it ends at the end of own_. Once keepOwnCopy() has put an
    // earlier trace run behind it, that no longer holds and a new run is needed.
    if (!segments_.empty() && segments_.back().own && segments_.back().at[0] + segments_.back().count == own_.size())
        ++segments_.back().count;
    else
        segments_.push_back({drawableCount_, 1, {own_.size(), 0, 0}, true});
    own_.push_back({x, y, z});
    taken({x, y, z});
}

void PointTrail3D::take(const std::array<const TraceStore*, 3>& traces, const std::array<std::size_t, 3>& index,
                        Point3f p) {
    ++count_;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    const bool sameTraces = traces == traces_;
    if (!sameTraces) {
        // Runs do not record which traces they read, so the old ones must be copied while traces_
        // still names them.
        keepOwnCopy(); // one set of traces at a time
        traces_ = traces;
    }
    // A run continues only if all three indices are the next ones: a run at {5, 7, 9} with 3
    // points takes {8, 10, 12}, and anything else starts a new run.
    Segment* last = segments_.empty() || segments_.back().own ? nullptr : &segments_.back();
    if (last && last->at[0] + last->count == index[0] && last->at[1] + last->count == index[1] &&
        last->at[2] + last->count == index[2])
        ++last->count;
    else
        segments_.push_back({drawableCount_, 1, index, false});
    taken(p);
}

void PointTrail3D::keepOwnCopy() {
    for (Segment& s : segments_) {
        if (s.own)
            continue;
        const std::size_t at = own_.size();
        own_.resize(at + s.count);
        for (std::size_t j = 0; j < s.count; ++j)
            own_[at + j] = readPoint(s, j);
        // first and count stay the same, so drawable indices, bounds and levels remain valid; only
        // the place the points are read from changes.
        s = {s.first, s.count, {at, 0, 0}, true};
    }
    traces_ = {};
}

void PointTrail3D::clear() {
    segments_.clear();
    // Clearing a vector keeps its capacity, so this asks for the memory back.
    segments_.shrink_to_fit();
    own_.clear();
    own_.shrink_to_fit();
    traces_ = {};
    drawableCount_ = 0;
    levels_.clear();
    bounds_ = {};
    count_ = 0;
    ++generation_;
}

std::size_t PointTrail3D::memoryBytes() const {
    std::size_t bytes = segments_.capacity() * sizeof(Segment) + own_.capacity() * sizeof(Point3f) +
                        levels_.capacity() * sizeof(levels_[0]);
    for (const auto& level : levels_)
        bytes += sizeof(TrailLevel) + level->memoryBytes();
    return bytes;
}

} // namespace tl
