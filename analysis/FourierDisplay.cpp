/*
 * Prepares spectrum data for display: thins amplitude bins down to about the plot's width and
 * formats one peak as text. Both functions use the decibel conversion of FourierAnalysis and keep
 * no state.
 */
#include "FourierDisplay.h"

#include <algorithm>
#include <cstdio>

namespace tl {

std::vector<SpectrumPoint> spectrumColumns(std::span<const float> amplitudes, double binWidth, int columns,
                                           bool decibels) {
    std::vector<SpectrumPoint> out;
    const std::size_t n = amplitudes.size();
    const std::size_t c = static_cast<std::size_t>(std::max(columns, 1));
    auto value = [&](float a) { return decibels ? static_cast<double>(FourierAnalysis::toDecibels(a)) : double{a}; };
    // Up to two bins per column go out unreduced: with 100 columns, 200 bins give 200 points.
    if (n <= 2 * c) {
        out.reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            out.push_back({static_cast<double>(k) * binWidth, value(amplitudes[k])});
        return out;
    }
    out.reserve(c);
    for (std::size_t i = 0; i < c; ++i) {
        // Integer division tiles 0..n without gap or overlap: n = 1000 and c = 300 give 0..3,
        // 3..6, 6..10. As n > 2c here, no run is empty and top can be dereferenced.
        const std::size_t b = i * n / c, e = (i + 1) * n / c;
        const auto top = std::max_element(amplitudes.begin() + static_cast<std::ptrdiff_t>(b),
                                          amplitudes.begin() + static_cast<std::ptrdiff_t>(e));
        // The point keeps the frequency of the winning bin, not of the run's start.
        const auto k = static_cast<std::size_t>(top - amplitudes.begin());
        out.push_back({static_cast<double>(k) * binWidth, value(*top)});
    }
    return out;
}

std::string peakText(const FourierPeak& peak, bool haveFrequency) {
    char buf[96];
    if (haveFrequency)
        std::snprintf(buf, sizeof buf, "%.6g Hz  %.4g (%.2f dB)", peak.frequency, static_cast<double>(peak.amplitude),
                      static_cast<double>(FourierAnalysis::toDecibels(peak.amplitude)));
    else
        std::snprintf(buf, sizeof buf, "bin %.2f  %.4g (%.2f dB)", peak.frequency, static_cast<double>(peak.amplitude),
                      static_cast<double>(FourierAnalysis::toDecibels(peak.amplitude)));
    return buf;
}

} // namespace tl
