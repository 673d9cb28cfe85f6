#pragma once
// Triggered windows kept by the user: a copy of every channel over the window, so clearing or
// overwriting the capture does not change what was kept.

#include "ChannelTraces.h"
#include "TriggerSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tl {

struct PinnedWindow {
    static constexpr int kChannels = 10;
    std::string label;
    std::int64_t wallTimeMs = 0;  ///< when it was pinned, milliseconds since 1970 UTC
    double triggerSeconds = -1.0; ///< trigger point times the sample period; -1 when no period is set
    TriggerWindow window;         ///< where it lay in the capture
    /// Channel k's points of the window that existed (the part before point 0 is left out).
    std::array<std::vector<float>, kChannels> channels;
};

class PinnedWindows {
public:
    /// Copies window `w` of every trace; returns the new pin's index.
    std::size_t pin(const ChannelTraces& traces, const TriggerWindow& w, std::string label, std::int64_t wallTimeMs);
    std::size_t pin(const SampleModel& model, const TriggerWindow& w, std::string label, std::int64_t wallTimeMs) {
        return pin(ChannelTraces::of(model), w, std::move(label), wallTimeMs);
    }
    void remove(std::size_t index);
    void clear() { pins_.clear(); }
    std::size_t size() const { return pins_.size(); }
    const PinnedWindow& at(std::size_t index) const { return pins_.at(index); }
    void setLabel(std::size_t index, std::string label) { pins_.at(index).label = std::move(label); }

private:
    std::vector<PinnedWindow> pins_;
};

} // namespace tl
