#pragma once
// The bottom axis in sample numbers or in seconds: values, readout and band texts of either mode.

#include "MeasureText.h"

#include <optional>
#include <string>
#include <string_view>

namespace tl {

/// Chart x coordinates stay sample numbers in both modes; seconds are x * period. Without a period
/// (0, negative or not finite) the seconds mode falls back to sample numbers.
class TimeAxis {
public:
    enum class Mode { SampleIndex, Seconds };

    TimeAxis() = default;
    TimeAxis(Mode mode, double period) : mode_(mode), period_(period) {}

    Mode mode() const { return mode_; }
    double period() const { return period_; }
    /// The mode in force: Seconds only with a usable period.
    bool inSeconds() const;

    /// Axis value of sample coordinate x (x itself, or x * period).
    double value(double x) const;
    /// Sample coordinate of an axis value.
    double coordinate(double value) const;

    /// The status readout of x: readoutNumber() of the sample number, or seconds with six significant digits.
    std::string readout(double x, char decimalPoint = '.') const;
    /// The horizontal band: horizontalMeasureText() in sample numbers; in seconds
    /// "X1：a s    X2：b s  --> ΔX：d s    1/ΔX：f Hz" (f omitted as "-" when ΔX is 0; "：" being `colon`).
    std::string bandText(const measure::BandEdges& e, char decimalPoint = '.',
                         std::string_view colon = measure::kDesignedColon) const;

private:
    Mode mode_ = Mode::SampleIndex;
    double period_ = 0;
};

/// Seconds between samples from what a user typed: a number of seconds with an optional unit "s",
/// "ms", "us" or "µs", or a rate with "Hz", "kHz" or "MHz" (case ignored, spaces allowed, '.' or ','
/// as the decimal point). Empty for anything else and for values that are not finite and positive.
std::optional<double> parsePeriodText(std::string_view text);

/// Six significant digits, no exponent between 1e-4 and 1e6 ("%g"), decimal point replaced.
std::string secondsNumber(double v, char decimalPoint = '.');

} // namespace tl
