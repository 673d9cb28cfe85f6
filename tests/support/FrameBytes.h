#pragma once
// Test frames as a device sends them: 0x24, the values as little-endian floats, trailer 4N + 1.

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<std::uint8_t> makeFrame(const std::vector<float>& values) {
    std::vector<std::uint8_t> f(values.size() * 4 + 2);
    f[0] = 0x24;
    for (std::size_t k = 0; k < values.size(); ++k)
        std::memcpy(&f[1 + 4 * k], &values[k], 4);
    f.back() = static_cast<std::uint8_t>(f.size() - 1);
    return f;
}
