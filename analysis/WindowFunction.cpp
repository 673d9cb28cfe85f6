/*
 * Builds cosine-sum windows from a coefficient table and supplies a lobe width and a name for each
 * kind. An unlisted enum value is treated as rectangular, with an empty name.
 */
#include "WindowFunction.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tl {

namespace {

// Unused higher terms are zero, so fillWindow() can run the same five-term sum for every kind.
std::array<double, 5> coefficients(WindowFunction f) {
    switch (f) {
    case WindowFunction::Rectangular:
        return {1, 0, 0, 0, 0};
    case WindowFunction::Hann:
        return {0.5, 0.5, 0, 0, 0};
    case WindowFunction::Hamming:
        return {0.54, 0.46, 0, 0, 0};
    case WindowFunction::BlackmanHarris:
        return {0.35875, 0.48829, 0.14128, 0.01168, 0};
    case WindowFunction::FlatTop:
        return {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};
    }
    return {1, 0, 0, 0, 0};
}

} // namespace

void fillWindow(WindowFunction f, std::span<float> out) {
    const auto a = coefficients(f);
    const double n = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Dividing by n, not n - 1, makes the window periodic: Hann over 4 points gives 0, 0.5, 1,
        // 0.5.
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / n;
        double w = a[0];
        // The sum is a0 - a1 cos x + a2 cos 2x and so on, so for Hann the terms cancel at i = 0.
        double sign = -1;
        for (std::size_t k = 1; k < a.size(); ++k, sign = -sign)
            w += sign * a[k] * std::cos(static_cast<double>(k) * x);
        out[i] = static_cast<float>(w);
    }
}

// The width equals the number of nonzero coefficients, so the two tables must change together.
int mainLobeHalfWidth(WindowFunction f) {
    switch (f) {
    case WindowFunction::Rectangular:
        return 1;
    case WindowFunction::Hann:
    case WindowFunction::Hamming:
        return 2;
    case WindowFunction::BlackmanHarris:
        return 4;
    case WindowFunction::FlatTop:
        return 5;
    }
    return 1;
}

std::string_view windowName(WindowFunction f) {
    switch (f) {
    case WindowFunction::Rectangular:
        return "Rectangular";
    case WindowFunction::Hann:
        return "Hann";
    case WindowFunction::Hamming:
        return "Hamming";
    case WindowFunction::BlackmanHarris:
        return "Blackman-Harris";
    case WindowFunction::FlatTop:
        return "Flat-top";
    }
    return "";
}

} // namespace tl
