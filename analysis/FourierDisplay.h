#pragma once
// What the spectrum window draws and reads out, apart from the widgets.

#include "FourierAnalysis.h"

#include <span>
#include <string>
#include <vector>

namespace tl {

struct SpectrumPoint {
    double frequency;
    double value;
};

/// At most `columns` points for the plot: the largest amplitude of each run of bins, so no peak is lost
/// when bins outnumber pixels; every bin when they do not. Values in dB or linear.
std::vector<SpectrumPoint> spectrumColumns(std::span<const float> amplitudes, double binWidth, int columns,
                                           bool decibels);

/// "50.02 Hz  1.000 (0.00 dB)"; "bin 12.3 ..." without a sample period.
std::string peakText(const FourierPeak& peak, bool haveFrequency);

} // namespace tl
