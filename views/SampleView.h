#pragma once
// The one interface the main window's per-frame step uses to feed an extension view.

#include <array>
#include <cstdint>

namespace tl {

/// An extension view fed by the main window's dispatch. The main window calls takeSample() once
/// per counted frame (and per loaded sample) while viewShowing() is true, in the order the views
/// were added, and refreshView() from its display refresh; a view repaints only from there.
class SampleView {
public:
    virtual ~SampleView() = default;

    /// The view's open flag: set by its show event, cleared by its close event.
    virtual bool viewShowing() const = 0;
    /// Sample n with the ten channel value slots (slot c at index c - 1); O(1), no repaint.
    virtual void takeSample(std::int32_t n, const std::array<float, 10>& slots) = 0;
    /// Display refresh tick (about 33 Hz): repaint if anything changed since the last one.
    virtual void refreshView() {}
    /// The main chart is about to clear the data model: views that read it and keep their points past
    /// a clear copy them here.
    virtual void mainChartClearing() {}
    /// The main chart was cleared; views whose data follows the main chart's clear drop it here.
    virtual void mainChartCleared() {}
    /// The main window is closing: release what must not outlive it (rendering contexts).
    virtual void mainWindowClosing() {}
};

} // namespace tl
