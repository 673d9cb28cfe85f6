/*
 * Stores copies of triggered windows as plain vectors and addresses them by position.
 */
#include "PinnedWindows.h"

#include <algorithm>

namespace tl {

std::size_t PinnedWindows::pin(const ChannelTraces& traces, const TriggerWindow& w, std::string label,
                               std::int64_t wallTimeMs) {
    PinnedWindow p;
    p.label = std::move(label);
    p.wallTimeMs = wallTimeMs;
    p.window = w;
    if (w.triggered() && traces.samplePeriod() > 0)
        p.triggerSeconds = static_cast<double>(w.triggerPoint) * traces.samplePeriod();
    // A window from -200 with length 1000 copies points 0..799, while p.window still says -200.
    const auto begin = static_cast<std::size_t>(std::max<std::int64_t>(w.start, 0));
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(w.end(), 0));
    for (int k = 0; k < PinnedWindow::kChannels; ++k) {
        const TraceStore& t = traces.trace(k);
        const std::size_t to = std::min(end, t.size());
        auto& out = p.channels[static_cast<std::size_t>(k)];
        // A trace that ends before the window leaves this channel empty.
        if (begin >= to)
            continue;
        out.reserve(to - begin);
        for (std::size_t i = begin; i < to; ++i)
            out.push_back(t.value(i));
    }
    pins_.push_back(std::move(p));
    return pins_.size() - 1;
}

// An index past the end is ignored. Later pins move down by one, so indices held by callers shift.
void PinnedWindows::remove(std::size_t index) {
    if (index < pins_.size())
        pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace tl
