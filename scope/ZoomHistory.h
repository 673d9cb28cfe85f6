#pragma once
// Zoom arithmetic and the zoom history of the main chart, without the chart.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tl {

struct AxisSpan {
    double lower = 0;
    double upper = 0;
    bool operator==(const AxisSpan&) const = default;
};

/// Zooms [a, b] by `percent` about its centre: c = (b - a)(p - 100)/100, result [a + c, b - c];
/// 114 narrows the span to 72 %, 80 widens it to 140 %.
AxisSpan zoomedSpan(AxisSpan span, double percent);

/// What one undo step restores: the four axes (bottom, left, top, right) and whether the chart was
/// already zoomed (if not, its automatic axes take over again).
struct ZoomState {
    std::array<AxisSpan, 4> axes{};
    bool zoomed = false;
    bool operator==(const ZoomState&) const = default;
};

/// Last in, first out; every zoom by key or mouse pushes the state before it. Bounded: the oldest
/// steps are dropped first, so the first undo after many zooms still goes one step back.
class ZoomHistory {
public:
    static constexpr std::size_t kMaxSteps = 256;

    void push(const ZoomState& before);
    std::optional<ZoomState> pop();
    void clear() { steps_.clear(); }
    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }

private:
    std::vector<ZoomState> steps_;
};

} // namespace tl
