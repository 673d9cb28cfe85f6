#pragma once
// Chooses which window of a channel to show so that a repeating signal stands still. Capture goes on
// while it waits: the engine only reads samples, it never keeps or drops any.

#include "EdgeDetector.h"
#include "TriggerSettings.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tl {

class TraceStore;

/// O(1) and allocation-free per sample. Sample n fed since the last reset is point n of the source
/// trace. A trigger is taken only once the previous triggered window is complete.
class TriggerEngine {
public:
    explicit TriggerEngine(const TriggerSettings& settings = {});

    /// New settings re-arm; the samples seen so far keep their indices.
    void setSettings(const TriggerSettings& settings);
    const TriggerSettings& settings() const { return settings_; }

    void feed(float value);
    void feed(std::span<const float> values);
    /// Feeds the points of `trace` not seen yet; starts over from point 0 when the trace was cleared.
    void catchUp(const TraceStore& trace);

    /// Waits for the next edge again; a held Single capture is let go.
    void rearm();
    /// Forgets every sample: the next one fed is point 0.
    void reset();

    std::uint64_t samplesSeen() const { return seen_; }
    TriggerState state() const;
    /// The window to show now; none in Normal and Single before their first complete triggered window.
    std::optional<TriggerWindow> window() const;
    /// Complete triggered windows so far; a change means window() moved to a new trigger.
    std::uint64_t triggerCount() const { return completed_; }

private:
    TriggerWindow windowAround(std::int64_t triggerPoint) const;

    TriggerSettings settings_;
    EdgeDetector edges_;
    std::uint64_t seen_ = 0;
    std::uint64_t completed_ = 0;
    std::int64_t pendingTrigger_ = -1; ///< trigger whose window is still collecting its post-trigger part
    std::int64_t shownTrigger_ = -1;   ///< trigger of the latest complete window
    std::uint64_t lastTriggerAt_ = 0;  ///< samplesSeen() when the latest trigger came
    bool held_ = false;
    std::uint64_t traceGeneration_ = 0; ///< catchUp(): generation of the trace being followed
};

} // namespace tl
