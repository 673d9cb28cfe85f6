#pragma once
// Arithmetic and texts of the measurement tools: band edges, edge texts, the mouse readout.

#include <string>
#include <string_view>

namespace tl::measure {

/// Start and end value of a measurement band.
struct BandEdges {
    double start = 0;
    double end = 0;
    bool operator==(const BandEdges&) const = default;
};

/// Bottom-axis band: centre of [min, max] plus and minus 0.2 of the axis maximum (not of the span).
BandEdges horizontalBandEdges(double axisMin, double axisMax);
/// Left-axis band: centre of [min, max] plus and minus 0.2 of |max - min|.
BandEdges verticalBandEdges(double axisMin, double axisMax);

/// v * 100 rounded to the nearest integer, halves to even, divided by 100; never -0.
double roundCents(double v);
/// Pattern "0.00": at least one integer digit, exactly two decimals, no grouping.
std::string formatCents(double v, char decimalPoint = '.');

/// The separator after a label: the designed fullwidth colon; English shows ": " instead.
inline constexpr std::string_view kDesignedColon = "：";

/// "X1：a    X2：b  --> ΔX：d" with a, b the rounded edges and d = b - a ("：" being `colon`).
std::string horizontalMeasureText(const BandEdges& e, char decimalPoint = '.', std::string_view colon = kDesignedColon);
/// "Y1：a    Y2：b  --> ΔY：d".
std::string verticalMeasureText(const BandEdges& e, char decimalPoint = '.', std::string_view colon = kDesignedColon);

/// Fixed notation with two decimals of the value rounded to at most ten significant digits; a value
/// whose integer part needs more than ten digits comes out as d.dddddddddE+xx.
std::string readoutNumber(double v, char decimalPoint = '.');

/// Text of the cross-hair label: "X：" + x + CR LF + "Y：" + y.
std::string crossHairLabel(const std::string& x, const std::string& y, std::string_view colon = kDesignedColon);

} // namespace tl::measure
