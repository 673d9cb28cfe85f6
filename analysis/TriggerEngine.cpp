/*
 * Follows a sample stream and picks the window to show. Unless a capture is held, fed samples go
 * through the edge detector; an edge becomes the pending trigger, and once the samples after it
 * have arrived it becomes the shown trigger that window() reports. Sample indices match trace
 * points because catchUp() continues at seen_ and resets when the trace restarts.
 */
#include "TriggerEngine.h"

#include "TraceStore.h"

#include <algorithm>

namespace tl {

TriggerEngine::TriggerEngine(const TriggerSettings& settings) {
    setSettings(settings);
}

// The shown trigger is dropped too, since its window could now have another length or pre-trigger
// share. seen_ stays, so catchUp() does not replay old points.
void TriggerEngine::setSettings(const TriggerSettings& settings) {
    settings_ = settings;
    settings_.windowLength = std::max<std::size_t>(settings_.windowLength, 1);
    edges_.configure(settings_.edge, settings_.level, settings_.hysteresis);
    rearm();
    shownTrigger_ = -1;
}

// shownTrigger_ stays, so Normal and Single keep showing the last window until a new one
// completes.
void TriggerEngine::rearm() {
    held_ = false;
    pendingTrigger_ = -1;
    edges_.reset();
}

void TriggerEngine::reset() {
    seen_ = 0;
    completed_ = 0;
    shownTrigger_ = -1;
    lastTriggerAt_ = 0;
    rearm();
}

void TriggerEngine::feed(float value) {
    const auto n = static_cast<std::int64_t>(seen_);
    ++seen_;
    if (held_) // a held capture keeps the edge state too: re-arming asks for a fresh crossing anyway
        return;
    const bool edge = edges_.feed(value);
    // Further edges are passed over while one window is still collecting.
    if (pendingTrigger_ < 0 && edge) {
        pendingTrigger_ = n;
        lastTriggerAt_ = seen_;
    }
    // With length 1000 and 500 samples before the trigger, a trigger at 1000 needs points up to
    // 1499, so it completes when seen_ reaches 1500.
    if (pendingTrigger_ >= 0 && static_cast<std::int64_t>(seen_) >= windowAround(pendingTrigger_).end()) {
        shownTrigger_ = pendingTrigger_;
        pendingTrigger_ = -1;
        ++completed_;
        held_ = settings_.mode == TriggerMode::Single;
    }
}

void TriggerEngine::feed(std::span<const float> values) {
    for (float v : values)
        feed(v);
}

void TriggerEngine::catchUp(const TraceStore& trace) {
    if (trace.generation() != traceGeneration_ || trace.size() < seen_) {
        traceGeneration_ = trace.generation();
        reset();
    }
    for (std::size_t i = seen_, n = trace.size(); i < n; ++i)
        feed(trace.value(i));
}

TriggerWindow TriggerEngine::windowAround(std::int64_t triggerPoint) const {
    TriggerWindow w;
    w.length = settings_.windowLength;
    w.triggerPoint = triggerPoint;
    w.start = triggerPoint - static_cast<std::int64_t>(settings_.preTriggerSamples());
    return w;
}

TriggerState TriggerEngine::state() const {
    if (held_)
        return TriggerState::Held;
    if (pendingTrigger_ >= 0)
        return TriggerState::Triggered;
    // Edges still coming: the latest came within two windows.
    if (completed_ > 0 && seen_ - lastTriggerAt_ <= 2 * settings_.windowLength)
        return TriggerState::Triggered;
    return TriggerState::Armed;
}

std::optional<TriggerWindow> TriggerEngine::window() const {
    const bool haveTriggered = shownTrigger_ >= 0;
    if (settings_.mode == TriggerMode::Auto) {
        // Two windows without a new complete trigger: run free. A signal repeating within a window
        // always triggers again inside that time, so it does not flicker between the two.
        const auto sinceShown =
            static_cast<std::int64_t>(seen_) - (haveTriggered ? windowAround(shownTrigger_).end() : 0);
        // A shown window ending at 1500 with length 1000 stays until seen_ passes 3500.
        if (haveTriggered && sinceShown <= 2 * static_cast<std::int64_t>(settings_.windowLength))
            return windowAround(shownTrigger_);
        TriggerWindow w;
        w.length = settings_.windowLength;
        // Negative while fewer samples than one window exist: 300 of 1000 gives -700.
        w.start = static_cast<std::int64_t>(seen_) - static_cast<std::int64_t>(w.length);
        return w;
    }
    if (!haveTriggered)
        return std::nullopt;
    return windowAround(shownTrigger_);
}

} // namespace tl
