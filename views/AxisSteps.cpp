#include "AxisSteps.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

constexpr double kMaxStep = 65535;
constexpr int kFinestStep = -100; // far from the denormals a graphics card may flush to zero

} // namespace

AxisSteps axisSteps(std::span<const float> values) {
    if (values.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double range = double(*hi) - double(*lo);
    if (!std::isfinite(range))
        return {};
    // The finest power of two that spans the range in 65,535 steps; every value must sit on it exactly.
    int e = 0;
    if (range > 0) {
        e = int(std::ceil(std::log2(range / kMaxStep)));
        while (range / std::ldexp(1.0, e) > kMaxStep)
            ++e;
        if (e < kFinestStep)
            return {};
    }
    const AxisSteps a{true, *lo, float(std::ldexp(1.0, e))};
    for (float v : values) {
        const double q = (double(v) - double(*lo)) / a.step;
        // q · step is exact in single precision (16 bits times a power of two), so the sum below rounds once,
        // as it does where the sum is fused.
        const float product = float(q) * a.step;
        if (q != std::floor(q) || q > kMaxStep || a.offset + product != v)
            return {};
    }
    return a;
}

void toSteps(std::span<const float> values, const AxisSteps& a, std::span<std::uint16_t> out) {
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<std::uint16_t>((double(values[i]) - double(a.offset)) / a.step);
}

} // namespace tl
