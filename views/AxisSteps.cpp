#include "AxisSteps.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

constexpr double kMaxStep = 65535;
constexpr int kFinestStep = -100; // far from the denormals a graphics card may flush to zero

} // namespace

AxisSteps axisSteps(std::span<const float> values) {
    return axisSteps(values.data(), values.size(), 1);
}

AxisSteps axisSteps(const float* first, std::size_t count, std::size_t stride) {
    if (count == 0)
        return {};
    float lo = first[0], hi = first[0];
    for (std::size_t i = 0; i < count; ++i) {
        lo = std::min(lo, first[i * stride]);
        hi = std::max(hi, first[i * stride]);
    }
    const double range = double(hi) - double(lo);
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
    const AxisSteps a{true, lo, float(std::ldexp(1.0, e))};
    for (std::size_t i = 0; i < count; ++i) {
        const float v = first[i * stride];
        const double q = (double(v) - double(lo)) / a.step;
        // q · step is exact in single precision (16 bits times a power of two), so the sum below rounds once,
        // as it does where the sum is fused.
        const float product = float(q) * a.step;
        if (q != std::floor(q) || q > kMaxStep || a.offset + product != v)
            return {};
    }
    return a;
}

void toSteps(std::span<const float> values, const AxisSteps& a, std::span<std::uint16_t> out) {
    toSteps(values.data(), 1, a, out.first(values.size()));
}

void toSteps(const float* first, std::size_t stride, const AxisSteps& a, std::span<std::uint16_t> out) {
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint16_t>((double(first[i * stride]) - double(a.offset)) / a.step);
}

} // namespace tl
