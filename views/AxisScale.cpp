/*
 * Picks an axis range, places round labels in it and formats the numbers as text. The functions
 * keep no state: the range from automaticRange can go to axisLabels, and each value from there to
 * a text function.
 */
#include "AxisScale.h"

#include <cmath>
#include <cstdio>

namespace tl {

AxisRange automaticRange(double lo, double hi, bool empty) {
    if (empty || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
        return {0.0, 1.0};
    if (hi - lo > 0.0)
        return {lo, hi};
    // A single value gets a tenth of its size on both sides, 50 giving 45 to 55; zero has no size,
    // so it gets -1 to 1.
    const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    return {lo - pad, hi + pad};
}

std::vector<double> axisLabels(const AxisRange& range, int wanted) {
    std::vector<double> out;
    const double span = range.span();
    if (!(span > 0.0) || !std::isfinite(span) || wanted < 1)
        return out;
    const double raw = span / wanted;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10.0 * mag;
    // A span of 12 with 5 labels wanted gives raw 2.4 and mag 1, so step 5; when 5 is too small as
    // well, step stays at 10 * mag.
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * mag >= raw) {
            step = m * mag;
            break;
        }
    }
    const double first = std::ceil(range.min / step - 1e-9);
    // Multiplying k by step avoids summing rounding errors, and the small tolerance keeps labels
    // at the range ends. The cap also ends the loop where k is too large for adding 1 to change
    // it.
    for (double k = first; k * step <= range.max + step * 1e-9 && out.size() < 1000; k += 1.0)
        out.push_back(k * step == 0.0 ? 0.0 : k * step);
    return out;
}

std::string bottomLabelText(double v) {
    const double r = std::round(v * 10.0) / 10.0;
    if (r == 0.0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s(buf);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.erase(s.size() - 2);
    return s;
}

std::string valueLabelText(double v) {
    // Rounding comes before the zero test, so -0.0004 becomes "0" and not "-0".
    const double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0.0)
        return "0";
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(r));
    std::string digits(buf);
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    std::string s = (r < 0 ? "-" : "") + grouped;
    if (!frac.empty())
        s += "." + frac;
    return s;
}

} // namespace tl
