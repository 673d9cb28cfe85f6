/*
 * Converts between sample numbers and seconds on the bottom axis, formats either as text, and
 * parses a typed sampling period. The axis methods consult inSeconds() first; when it is false,
 * coordinates pass through unchanged and the texts come from the measure functions.
 * parsePeriodText() uses no axis state, and any period it returns meets the finite and positive
 * test of inSeconds().
 */
#include "TimeAxis.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tl {

bool TimeAxis::inSeconds() const {
    // The positive check also keeps coordinate() from dividing by zero.
    return mode_ == Mode::Seconds && std::isfinite(period_) && period_ > 0;
}

double TimeAxis::value(double x) const {
    return inSeconds() ? x * period_ : x;
}

double TimeAxis::coordinate(double value) const {
    return inSeconds() ? value / period_ : value;
}

std::string secondsNumber(double v, char decimalPoint) {
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
    char buf[64];
    // Larger magnitudes switch to an exponent: 1234567 gives 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", v == 0 ? 0.0 : v); // never "-0"
    std::string s(buf);
    if (decimalPoint != '.')
        for (char& c : s)
            if (c == '.')
                c = decimalPoint;
    return s;
}

std::string TimeAxis::readout(double x, char decimalPoint) const {
    return inSeconds() ? secondsNumber(value(x), decimalPoint) : measure::readoutNumber(x, decimalPoint);
}

std::string TimeAxis::bandText(const measure::BandEdges& e, char decimalPoint, std::string_view colon) const {
    if (!inSeconds())
        return measure::horizontalMeasureText(e, decimalPoint, colon);
    const double a = value(e.start);
    const double b = value(e.end);
    // The difference of the sample coordinates, so both edges' rounding does not enter it.
    const double d = (e.end - e.start) * period_;
    // Edges 100 and 350 at period 0.001 give d = 0.25 and 4 Hz; reversed edges make d negative but
    // leave the frequency positive.
    const std::string f = d != 0 ? secondsNumber(1.0 / std::abs(d), decimalPoint) : std::string("-");
    const std::string c(colon);
    return "X1" + c + secondsNumber(a, decimalPoint) + " s    X2" + c + secondsNumber(b, decimalPoint) + " s  --> ΔX" +
           c + secondsNumber(d, decimalPoint) + " s    1/ΔX" + c + f + " Hz";
}

std::optional<double> parsePeriodText(std::string_view text) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t.push_back(c == ',' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    double v = 0;
    // Parsing stops at the first character outside the number, so the remainder is the unit. It
    // also accepts "inf" and "nan", hence the finite check below.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr == t.data())
        return std::nullopt;
    const std::string_view unit(r.ptr, static_cast<std::size_t>(t.data() + t.size() - r.ptr));
    struct Unit {
        std::string_view name;
        double factor;
        bool rate;
    };
    static constexpr Unit kUnits[] = {{"", 1, false},      {"s", 1, false}, {"ms", 1e-3, false}, {"us", 1e-6, false},
                                      {"µs", 1e-6, false}, {"hz", 1, true}, {"khz", 1e3, true},  {"mhz", 1e6, true}};
    const auto u = std::find_if(std::begin(kUnits), std::end(kUnits), [&](const Unit& k) { return k.name == unit; });
    if (u == std::end(kUnits) || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    // "2 kHz" gives 1 / (2 * 1000) = 0.0005 s.
    const double period = u->rate ? 1.0 / (v * u->factor) : v * u->factor;
    // Scaling can still overflow or underflow: "1e308 MHz" makes the rate infinite and the period
    // 0.
    if (!std::isfinite(period) || period <= 0)
        return std::nullopt;
    return period;
}

} // namespace tl
