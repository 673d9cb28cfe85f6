// Description and acknowledgement lines: what is taken, what is rejected, what is ignored.
#include "DeviceLine.h"

#include "Tracelynx_DP.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tl::device;

// Checks the parser for the device's "#TLX" lines in two ways: against a table of hand-written
// lines, and against the text that the device module itself generates. Expected and actual results
// are both turned into short texts by one helper, so a failure reads clearly and one comparison
// serves every kind of line. Those texts round floats, so NaN and very small values get checks of
// their own. The module keeps its descriptions between calls, so the test that fills them clears
// them at the end.
struct Case {
    std::string line;
    // Empty when the parser must return nothing, whether the line is malformed, out of range or of
    // an unknown kind.
    std::optional<DeviceLine> want;
};

// Missing optional fields appear as "-". std::to_string writes six decimals, so -1.00000075e-36
// becomes "-0.000000": equal texts do not prove equal floats.
std::string show(const std::optional<DeviceLine>& m) {
    if (!m)
        return "nothing";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The last branch takes whatever type is left, today NakLine. A new kind of line with
            // an id member would compile and be labelled "nak" unless it gets a branch of its own.
            if constexpr (std::is_same_v<T, ChannelLine>)
                return "ch " + std::to_string(v.channel) + " name " + v.name.value_or("-") + " unit " +
                       v.unit.value_or("-");
            else if constexpr (std::is_same_v<T, PeriodLine>)
                return "period " + std::to_string(v.periodUs);
            else if constexpr (std::is_same_v<T, VariableLine>)
                return "var " + std::to_string(v.id) + " " + v.name + " " +
                       (v.value ? std::to_string(*v.value) : std::string("-"));
            else if constexpr (std::is_same_v<T, AckLine>)
                return "ack " + std::to_string(v.id) + " " + std::to_string(v.value);
            else
                return "nak " + std::to_string(v.id);
        },
        *m);
}

// Exactly 15 bytes, the longest name accepted; the table adds one letter to reach the first length
// refused.
const std::string k15 = "fifteen_bytes_x";

TEST(DeviceLine, Table) {
    // Rows sit on both sides of each limit: channels 1 to 10, variables 1 to 16, periods 1 to
    // 4294967295, where one more is refused and does not wrap to 0. A nak may carry any id from 0
    // to 255. Keys may come in any order and unknown ones are skipped, but one bad known field
    // rejects the whole line.
    const std::vector<Case> cases = {
        {"#TLX ch=1 name=temp unit=degC", ChannelLine{1, "temp", "degC"}},
        {"#TLX ch=1 name=temp unit=degC\r\n", ChannelLine{1, "temp", "degC"}},
        {"#TLX ch=10 unit=m/s^2", ChannelLine{10, std::nullopt, "m/s^2"}},
        {"#TLX ch=3", ChannelLine{3, std::nullopt, std::nullopt}},
        {"#TLX unit=V name=volts ch=2", ChannelLine{2, "volts", "V"}},
        {"#TLX ch=2 name=a colour=red", ChannelLine{2, "a", std::nullopt}}, // unknown keys ignored
        {"#TLX ch=2  name=a", ChannelLine{2, "a", std::nullopt}},
        {"#TLX ch=4 name=" + k15, ChannelLine{4, k15, std::nullopt}},
        {"#TLX ch=4 name=" + k15 + "y", std::nullopt}, // 16 bytes
        {"#TLX ch=4 name=", std::nullopt},
        {"#TLX ch=4 name=a$b", std::nullopt},
        {"#TLX ch=4 name=\xc2\xb0"
         "C",
         std::nullopt},
        {"#TLX ch=4 name=tab\there", std::nullopt},
        {"#TLX ch=0 name=a", std::nullopt},
        {"#TLX ch=11 name=a", std::nullopt},
        {"#TLX ch=x name=a", std::nullopt},
        {"#TLX ch=1x name=a", std::nullopt},
        {"#TLX ch=-1 name=a", std::nullopt},
        {"#TLX period_us=1000", PeriodLine{1000}},
        {"#TLX period_us=4294967295", PeriodLine{4294967295u}},
        {"#TLX period_us=4294967296", std::nullopt},
        {"#TLX period_us=0", std::nullopt},
        {"#TLX period_us=1.5", std::nullopt},
        {"#TLX var=3 name=kp value=1.25", VariableLine{3, "kp", 1.25f}},
        {"#TLX var=16 name=kp", VariableLine{16, "kp", std::nullopt}},
        {"#TLX var=17 name=kp value=1", std::nullopt},
        {"#TLX var=3 value=1", std::nullopt}, // a variable needs a name
        {"#TLX var=3 name=kp value=x", std::nullopt},
        {"#TLX ack var=3 value=1.25", AckLine{3, 1.25f}},
        {"#TLX ack var=3 value=-1.00000075e-36", AckLine{3, -1.00000075e-36f}},
        {"#TLX ack var=3 value=inf", AckLine{3, INFINITY}},
        {"#TLX ack var=3", std::nullopt},
        {"#TLX ack value=1", std::nullopt},
        {"#TLX nak var=9", NakLine{9}},
        {"#TLX nak var=0", NakLine{0}},
        {"#TLX nak var=255", NakLine{255}},
        {"#TLX nak var=256", std::nullopt},
        {"#TLX hello var=3", std::nullopt}, // a kind of line yet unknown
        {"#TLX colour=red", std::nullopt},
        {"#TLX", std::nullopt},
        {"#TLXch=1 name=a", std::nullopt},
        {"TLX ch=1 name=a", std::nullopt},
        {" #TLX ch=1 name=a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(parseDeviceLine(c.line)), show(c.want)) << c.line;
}

TEST(DeviceLine, NanAckKeepsItsKind) {
    const auto m = parseDeviceLine("#TLX ack var=1 value=nan");
    // Asserted first because std::get throws when the variant holds another type.
    ASSERT_TRUE(m && std::holds_alternative<AckLine>(*m));
    // NaN is unequal even to itself, so an ordinary comparison of values could not pass.
    EXPECT_TRUE(std::isnan(std::get<AckLine>(*m).value));
}

// Every line the device module writes is understood, with the same names, units, period and values.
TEST(DeviceLine, ReadsWhatTheDeviceModuleWrites) {
    // Static, so that the pointers handed to the module refer to storage that outlives the
    // function.
    static float kp = 1.25f, tiny = -1.00000075e-36f;
    Tracelynx_Describe_Channel(1, "temp", "degC");
    // The name is 15 punctuation characters, the full length allowed. The null unit is left out of
    // the line and must come back as a missing field, not as an empty one.
    Tracelynx_Describe_Channel(10, "~!#%&*()_+[]{}|", nullptr);
    Tracelynx_Describe_Period_us(4294967295u);
    Tracelynx_Register_Variable(3, "kp", &kp);
    Tracelynx_Register_Variable(16, "tiny", &tiny);
    std::uint8_t buf[TRACELYNX_DESCRIPTOR_MAX];
    // The return value is the number of bytes written and becomes the string's length. Both
    // arguments are evaluated before the constructor copies, so the buffer is filled by then.
    const std::string text(reinterpret_cast<char*>(buf), Tracelynx_Descriptor_Generate(buf, sizeof buf));
    std::vector<std::string> got;
    // Cuts the text after each CRLF and passes the line end along, as it would arrive from the
    // device. The +2 steps over the two end characters; text without a closing CRLF would be
    // dropped.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        got.push_back(show(parseDeviceLine(text.substr(at, end + 2 - at))));
    // The order matters: channels by number, then the period, then variables by id.
    const std::vector<std::string> want = {
        show(ChannelLine{1, "temp", "degC"}), show(ChannelLine{10, "~!#%&*()_+[]{}|", std::nullopt}),
        show(PeriodLine{4294967295u}), show(VariableLine{3, "kp", 1.25f}), show(VariableLine{16, "tiny", tiny})};
    EXPECT_EQ(got, want);
    // Parses the last line again, from "#TLX var=16" to the end of the text, to get at the value
    // before it is rounded for display.
    const auto exact = parseDeviceLine(text.substr(text.rfind("#TLX var=16")));
    ASSERT_TRUE(exact);
    // Equal bits show that the decimal text carries enough digits to restore even this tiny float.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*std::get<VariableLine>(*exact).value), std::bit_cast<std::uint32_t>(tiny));
    // Null names, a zero period and null variables remove the entries, so a later test in the same
    // process starts with an empty module.
    for (std::uint8_t c : {1, 10})
        Tracelynx_Describe_Channel(c, nullptr, nullptr);
    Tracelynx_Describe_Period_us(0);
    Tracelynx_Register_Variable(3, nullptr, nullptr);
    Tracelynx_Register_Variable(16, nullptr, nullptr);
}

} // namespace
