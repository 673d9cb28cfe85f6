#pragma once
// The capture's samples: ten channel traces, their titles and units, the sample period and the
// places where samples were lost. Every window, file writer and the headless capture read it.

#include "TraceStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tl {

/// Written on one thread only (the window thread, or the capture command's loop). Channel c
/// (1..10) is trace c - 1. A sample of n values appends to the first n traces only, so traces can
/// differ in length; every other reader goes through the traces' own read functions.
class SampleModel {
public:
    static constexpr int kChannels = 10;

    SampleModel() = default;
    SampleModel(const SampleModel&) = delete;
    SampleModel& operator=(const SampleModel&) = delete;

    /// Appends values[k] to trace k for every k < min(values.size(), 10), each labelled `label`.
    void append(std::span<const float> values, std::int32_t label);
    /// Empties every trace and forgets the gap marks; titles, units and period stay.
    void clear();

    TraceStore& trace(int k) { return traces_[static_cast<std::size_t>(k)]; }
    const TraceStore& trace(int k) const { return traces_[static_cast<std::size_t>(k)]; }
    /// Points of the longest trace.
    std::size_t longestTrace() const;

    /// Changes with every clear() (and so with every generation change of a trace).
    std::uint64_t generation() const { return generation_; }
    /// Changes whenever a title, a unit or the period changes.
    std::uint64_t descriptionVersion() const { return descriptionVersion_; }

    /// Titles and units as the source named them (UTF-8; empty: none named).
    const std::string& title(int k) const { return titles_[static_cast<std::size_t>(k)]; }
    void setTitle(int k, std::string title);
    const std::string& unit(int k) const { return units_[static_cast<std::size_t>(k)]; }
    void setUnit(int k, std::string unit);

    /// Seconds between samples; 0 when unknown.
    double samplePeriod() const { return period_; }
    void setSamplePeriod(double seconds);

    /// A gap mark: samples were lost just before point `index` of the longest trace.
    void markGap();
    /// A gap mark before point `index` (a file's marks on load); kept in order, each place once.
    void markGapAt(std::size_t index);
    const std::vector<std::size_t>& gaps() const { return gaps_; }

private:
    std::array<TraceStore, kChannels> traces_;
    std::array<std::string, kChannels> titles_;
    std::array<std::string, kChannels> units_;
    std::vector<std::size_t> gaps_;
    double period_ = 0.0;
    std::uint64_t generation_ = 0;
    std::uint64_t descriptionVersion_ = 0;
};

} // namespace tl
