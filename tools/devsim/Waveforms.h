#pragma once
// Channel values of the simulated device, frame after frame.

#include "demo_signals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl {

class Waveforms {
public:
    enum class Set { Demo, Sine, Counter, Hostile };
    using Values = std::array<float, 10>;

    static std::optional<Set> parseSet(std::string_view name);

    explicit Waveforms(Set set);

    /// Values of the next frame for all ten channels; the sequence depends only on the set.
    Values next();

private:
    Set set_;
    std::uint32_t frame_ = 0;
    demo_state demo_{};
};

} // namespace tl
