// Number text of the data files, from a table of values and their exact texts.
#include "NumberText.h"
#include "CsvFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace tl {
namespace {

struct Case {
    double value;
    const char* text;
};

constexpr float kF01 = 0.1f;
constexpr float kF00001 = 0.0001f;

const Case kCases[] = {
    {1.5, "1.5"},
    {2, "2"},
    {-0.25, "-0.25"},
    {-3, "-3"},
    {0, "0"},
    {-0.0, "0"},
    {kF01, "0.100000001490116"},
    {100000, "100000"},
    {0.0001, "0.0001"},
    {0.00005, "5E-5"},
    {0.00001, "1E-5"},
    {0.001, "0.001"},
    {0.00123, "0.00123"},
    {1e14, "100000000000000"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E15"},
    {9.999999999999995e14, "1E15"},    // rounds up across the upper boundary
    {9.999999999999995e-05, "0.0001"}, // rounds up into fixed notation
    {99999.99999999999, "100000"},
    {2.5e20, "2.5E20"},
    {-2.5e-20, "-2.5E-20"},
    {kF00001, "9.99999974737875E-5"}, // single-precision 0.0001 lies below the boundary
    {123456.7890625, "123456.7890625"},
    {16777216, "16777216"},
    {std::numeric_limits<float>::max(), "3.40282346638529E38"},
    {-std::numeric_limits<float>::max(), "-3.40282346638529E38"},
    {std::numeric_limits<float>::min(), "1.17549435082229E-38"},
    {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
};

TEST(NumberText, GeneralFormatWithFifteenDigits) {
    for (const Case& c : kCases) {
        char buf[numtext::kMaxChars];
        const std::size_t n = numtext::formatGeneral(c.value, buf);
        EXPECT_EQ(std::string(buf, n), c.text) << "value " << c.value;
    }
}

TEST(NumberText, TextsStayWithinTheBufferBound) {
    for (double v : {-1.23456789012345e-300, -1.23456789012345e300, -std::numeric_limits<double>::denorm_min(),
                     -1.23456789012345e-4, -123456789012345.0})
        EXPECT_LE(numtext::formatGeneral(v).size(), numtext::kMaxChars) << v;
}

// Fifteen digits are more than single precision needs: every float reads back to the same bits,
// except that -0 is written "0".
TEST(NumberText, EverySinglePrecisionValueReadsBackBitExactly) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(bits(rng));
        const std::string text = numtext::formatGeneral(static_cast<double>(f));
        const std::optional<float> back = csv::parseNumber(text);
        ASSERT_TRUE(back.has_value()) << text;
        if (std::isnan(f))
            ASSERT_TRUE(std::isnan(*back)) << text;
        else if (f == 0)
            ASSERT_EQ(*back, 0.0f);
        else
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

} // namespace
} // namespace tl
