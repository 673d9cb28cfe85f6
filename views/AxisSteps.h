#pragma once
// One coordinate of a run of 3D points as 16-bit steps, when that loses nothing.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tl {

/// How a run of one coordinate's values is kept in a vertex buffer: as whole steps q (0 ... 65535) with
/// value = offset + q · step exactly, step a power of two (ADC counts, set points, constants), or as the
/// floats themselves. offset + q · step is exact in single precision, with or without a fused multiply-add,
/// so a picture drawn from steps is the picture drawn from the floats.
struct AxisSteps {
    bool steps = false;
    float offset = 0;
    float step = 1;
};

/// The steps that keep every value of `values` (all finite) exactly, or steps == false.
AxisSteps axisSteps(std::span<const float> values);
/// The same for `count` values `stride` floats apart from `first` (one coordinate of packed points).
AxisSteps axisSteps(const float* first, std::size_t count, std::size_t stride);

/// values as the steps of `a` (a.steps must hold for them) into out, which holds values.size().
void toSteps(std::span<const float> values, const AxisSteps& a, std::span<std::uint16_t> out);
/// The same for out.size() values `stride` floats apart from `first`.
void toSteps(const float* first, std::size_t stride, const AxisSteps& a, std::span<std::uint16_t> out);

} // namespace tl
