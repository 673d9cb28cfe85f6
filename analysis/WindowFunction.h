#pragma once
// Window functions for spectra: what each one weighs a block of samples with.

#include <cstddef>
#include <span>
#include <string_view>

namespace tl {

enum class WindowFunction { Rectangular, Hann, Hamming, BlackmanHarris, FlatTop };

/// Fills `out` with the periodic (DFT-even) window of out.size() points: w[i] = sum a_k cos(2 pi k i / n) with
/// alternating signs. Flat-top uses the five-term coefficients whose scalloping loss stays below 0.01 dB.
void fillWindow(WindowFunction f, std::span<float> out);

/// Bins either side of a bin whose main lobe a sine covers: peaks closer than this are one peak.
int mainLobeHalfWidth(WindowFunction f);

std::string_view windowName(WindowFunction f);

} // namespace tl
