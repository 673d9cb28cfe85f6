/*
 * Produces ten channel values per frame from the chosen signal set. A frame counter drives the
 * computed sets, while the demo set keeps its own state between calls, so values come in sequence
 * and cannot be skipped to.
 */
#include "Waveforms.h"

#include <bit>
#include <cmath>

namespace tl {
namespace {

constexpr std::array<std::uint32_t, 14> kHostile = {
    0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu, 0x7F800000u, 0xFF800000u, 0x7FC00000u,
    0x7F800001u, 0xFFFFFFFFu, 0x7FA5A5A5u, 0x24242424u, 0x29211D05u, 0x0D0A1113u, 0x3F800000u,
};

} // namespace

std::optional<Waveforms::Set> Waveforms::parseSet(std::string_view name) {
    if (name == "demo") {
        return Set::Demo;
    }
    if (name == "sine") {
        return Set::Sine;
    }
    if (name == "counter") {
        return Set::Counter;
    }
    if (name == "hostile") {
        return Set::Hostile;
    }
    return std::nullopt;
}

Waveforms::Waveforms(Set set) : set_(set) {
    demo_init(&demo_);
}

Waveforms::Values Waveforms::next() {
    Values v{};
    const std::uint32_t f = frame_++;
    switch (set_) {
    case Set::Demo:
        demo_next(&demo_, v.data());
        break;
    case Set::Sine:
        for (int c = 1; c <= 10; ++c) {
            const double period = 50.0 * c;
            // Channel c swings between -c and c and repeats after 50 * c frames: channel 2 peaks
            // at 2 in frame 25.
            v[c - 1] = static_cast<float>(c * std::sin(2.0 * M_PI * std::fmod(f, period) / period));
        }
        break;
    case Set::Counter:
        for (int c = 1; c <= 10; ++c) {
            // Frame 0 gives 1 to 10 and frame 1 gives 11 to 20. The 24-bit mask keeps each count
            // exactly representable in a float.
            v[c - 1] = static_cast<float>((10u * f + static_cast<std::uint32_t>(c)) & 0xFFFFFFu);
        }
        break;
    case Set::Hostile:
        for (std::size_t c = 0; c < v.size(); ++c) {
            // Neighbouring channels sit three entries apart and wrap: in frame 0, channel index 5
            // reads entry 15 % 14 = 1.
            v[c] = std::bit_cast<float>(kHostile[(f + c * 3) % kHostile.size()]);
        }
        break;
    }
    return v;
}

} // namespace tl
