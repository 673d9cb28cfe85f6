// The module's value text reads back as the same float and is as short as the C++ library's shortest form.
#include "Tracelynx_DP.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

float g_variable;

/// The value text the module acknowledges after a set command carrying `bits`.
std::string valueText(std::uint32_t bits) {
    const std::uint8_t command[7] = {0x40,
                                     1,
                                     static_cast<std::uint8_t>(bits),
                                     static_cast<std::uint8_t>(bits >> 8),
                                     static_cast<std::uint8_t>(bits >> 16),
                                     static_cast<std::uint8_t>(bits >> 24),
                                     0x29};
    for (auto b : command)
        Tracelynx_Receive_Byte(b);
    std::uint8_t line[TRACELYNX_ACK_MAX];
    const std::string text(reinterpret_cast<const char*>(line), Tracelynx_Ack_Generate(line, sizeof line));
    const std::string prefix = "#TLX ack var=1 value=";
    if (text.rfind(prefix, 0) != 0 || !text.ends_with("\r\n"))
        return "bad line: " + text;
    return text.substr(prefix.size(), text.size() - prefix.size() - 2);
}

/// Significant digits of a decimal text.
int significantDigits(const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9')
            digits += c;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

void expectRoundTrip(std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    const std::string text = valueText(bits);
    ASSERT_LE(text.size(), TRACELYNX_VALUE_TEXT_MAX) << text;
    if (std::isnan(value)) {
        ASSERT_EQ(text, "nan");
        return;
    }
    float back = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_TRUE(read.ec == std::errc() && read.ptr == text.data() + text.size()) << std::hex << bits << " " << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << std::hex << bits << " " << text;
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
    ASSERT_EQ(significantDigits(text), significantDigits(std::string(shortest, end)))
        << std::hex << bits << " " << text;
}

class DpValueText : public testing::Test {
protected:
    void SetUp() override { Tracelynx_Register_Variable(1, "x", &g_variable); }
    void TearDown() override { Tracelynx_Register_Variable(1, nullptr, nullptr); }
};

// Powers of two, their neighbours and the ends of every binade: where the gaps below and above differ.
TEST_F(DpValueText, EveryBinadeEdgeRoundTrips) {
    for (std::uint32_t sign : {0u, 0x80000000u})
        for (std::uint32_t field = 0; field < 256; ++field)
            for (std::uint32_t fraction : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu})
                expectRoundTrip(sign | field << 23 | fraction);
}

TEST_F(DpValueText, RandomBitPatternsRoundTrip) {
    std::mt19937 rng(26);
    for (int i = 0; i < 300000; ++i)
        expectRoundTrip(static_cast<std::uint32_t>(rng()));
}

// Short decimals typed by a user (gains, set points) come back as typed.
TEST_F(DpValueText, TypedDecimalsComeBackAsTyped) {
    for (const char* typed : {"1.25", "0.1", "-0.5", "3.14159", "1e-5", "2.5e-7", "100", "12345678", "0.0001",
                              "-273.15", "1e9", "1.5e10", "6.02e23"}) {
        float value = 0;
        std::from_chars(typed, typed + std::char_traits<char>::length(typed), value);
        EXPECT_EQ(valueText(std::bit_cast<std::uint32_t>(value)), typed);
    }
}

} // namespace
