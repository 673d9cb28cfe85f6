/*
 * Computes band edges and builds the measurement texts as functions without stored state. An axis
 * range becomes BandEdges, which edgeText rounds, subtracts and prints through formatCents; single
 * values go through readoutNumber instead, and crossHairLabel joins texts that are already
 * formatted. Numbers are printed with '.' first and withPoint swaps it last, so the "-0.00" checks
 * must come before the swap.
 */
#include "MeasureText.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tl::measure {

namespace {

constexpr int kReadoutPrecision = 10; // significant digits of the readout
constexpr double kBandShare = 0.2;

std::string withPoint(std::string s, char decimalPoint) {
    if (decimalPoint != '.')
        for (char& c : s)
            if (c == '.')
                c = decimalPoint;
    return s;
}

std::string nonFinite(double v) {
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

std::string edgeText(const char* a, const char* b, const char* d, const BandEdges& e, char decimalPoint,
                     std::string_view colon) {
    // Rounding comes before the subtraction so the difference fits the edges shown: 1.004 and
    // 2.006 print as 1.00 and 2.01 with 1.01, where the raw difference would print 1.00.
    const double ra = roundCents(e.start);
    const double rb = roundCents(e.end);
    return std::string(a).append(colon) + formatCents(ra, decimalPoint) + "    " + std::string(b).append(colon) +
           formatCents(rb, decimalPoint) + "  --> " + std::string(d).append(colon) + formatCents(rb - ra, decimalPoint);
}

} // namespace

// [100, 200] has centre 150 and offset 0.2 * 200 = 40, giving 110 and 190.
BandEdges horizontalBandEdges(double axisMin, double axisMax) {
    const double mid = (axisMin + axisMax) / 2;
    return {mid - kBandShare * axisMax, mid + kBandShare * axisMax};
}

// [-5, 5] gives -2 and 2; the absolute span keeps start below end on swapped limits.
BandEdges verticalBandEdges(double axisMin, double axisMax) {
    const double mid = (axisMin + axisMax) / 2;
    const double span = std::abs(axisMax - axisMin);
    return {mid - kBandShare * span, mid + kBandShare * span};
}

double roundCents(double v) {
    if (!std::isfinite(v))
        return v;
    // nearbyint follows the current rounding mode, which is to-nearest-even unless someone changed it.
    const int saved = std::fegetround();
    // Forced for this one call and then restored, so the caller's mode survives. 0.125 becomes
    // 12.5, then 12, then 0.12.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v * 100.0) / 100.0;
    std::fesetround(saved);
    return r + 0.0; // -0 becomes +0
}

std::string formatCents(double v, char decimalPoint) {
    if (!std::isfinite(v))
        return nonFinite(v);
    // Large enough for the biggest double, which has 309 integer digits in %.2f.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    if (s == "-0.00")
        s = "0.00";
    return withPoint(s, decimalPoint);
}

std::string horizontalMeasureText(const BandEdges& e, char decimalPoint, std::string_view colon) {
    return edgeText("X1", "X2", "ΔX", e, decimalPoint, colon);
}

std::string verticalMeasureText(const BandEdges& e, char decimalPoint, std::string_view colon) {
    return edgeText("Y1", "Y2", "ΔY", e, decimalPoint, colon);
}

std::string readoutNumber(double v, char decimalPoint) {
    if (!std::isfinite(v))
        return nonFinite(v);
    // Round to the precision first; its decimal exponent decides between fixed and exponent form.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*E", kReadoutPrecision - 1, v);
    const char* e = std::strchr(buf, 'E');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // 9999999999.96 rounds to 1.000000000E+10 and so takes the exponent form, although it has only
    // ten integer digits.
    if (exponent >= kReadoutPrecision)
        return withPoint(buf, decimalPoint);
    // Printing the rounded value drops digits beyond the tenth: 123456789.06 comes out as
    // 123456789.10.
    const double rounded = std::strtod(buf, nullptr);
    std::snprintf(buf, sizeof buf, "%.2f", rounded);
    std::string s(buf);
    if (s == "-0.00")
        s = "0.00";
    return withPoint(s, decimalPoint);
}

std::string crossHairLabel(const std::string& x, const std::string& y, std::string_view colon) {
    return std::string("X").append(colon) + x + "\r\nY" + std::string(colon) + y;
}

} // namespace tl::measure
