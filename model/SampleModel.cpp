/*
 * Fills and describes the ten traces, and keeps two counters that tell readers of change: clear()
 * moves one, a changed title, unit or period the other, append() neither.
 */
#include "SampleModel.h"

#include <algorithm>
#include <utility>

namespace tl {

void SampleModel::append(std::span<const float> values, std::int32_t label) {
    const std::size_t n = std::min<std::size_t>(values.size(), kChannels);
    for (std::size_t k = 0; k < n; ++k)
        traces_[k].append(values[k], label);
}

void SampleModel::clear() {
    for (TraceStore& t : traces_)
        t.clear();
    gaps_.clear();
    ++generation_;
}

std::size_t SampleModel::longestTrace() const {
    std::size_t n = 0;
    for (const TraceStore& t : traces_)
        n = std::max(n, t.size());
    return n;
}

void SampleModel::setTitle(int k, std::string title) {
    auto& slot = titles_[static_cast<std::size_t>(k)];
    // Setting the same title again leaves the version alone, so readers see no change.
    if (slot == title)
        return;
    slot = std::move(title);
    ++descriptionVersion_;
}

void SampleModel::setUnit(int k, std::string unit) {
    auto& slot = units_[static_cast<std::size_t>(k)];
    if (slot == unit)
        return;
    slot = std::move(unit);
    ++descriptionVersion_;
}

void SampleModel::setSamplePeriod(double seconds) {
    if (period_ == seconds)
        return;
    period_ = seconds;
    ++descriptionVersion_;
}

void SampleModel::markGap() {
    // With 100 points in the longest trace the mark is 100, the index its next point will take.
    markGapAt(longestTrace());
}

void SampleModel::markGapAt(std::size_t index) {
    // The search needs gaps_ sorted, and inserting here keeps it so: 20 goes between 10 and 30.
    const auto at = std::lower_bound(gaps_.begin(), gaps_.end(), index);
    if (at == gaps_.end() || *at != index)
        gaps_.insert(at, index);
}

} // namespace tl
