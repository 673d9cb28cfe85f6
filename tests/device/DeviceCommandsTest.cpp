// Bytes the program sends: set commands, typed text and hex, and --set assignments.
#include "AckTracker.h"
#include "Assignment.h"
#include "DeviceDescription.h"
#include "SendText.h"
#include "SetCommand.h"

#include "Tracelynx_DP.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using namespace tl::device;

// Checks the bytes that go out to the device and the bookkeeping around them. A set command is
// seven bytes: 0x40, the id, the float's four bytes with the lowest first, and 0x29; the encoded
// commands are also fed to the device module to show that both ends agree. Typed values, text, hex
// and assignments go through parsers that refuse bad input as a whole. The description and the
// acknowledgement tracker are tested as plain state, with times passed in as numbers, so no test
// waits.
TEST(SetCommand, Layout) {
    EXPECT_EQ(encodeSetCommand(3, 1.25f), (SetCommand{0x40, 3, 0x00, 0x00, 0xA0, 0x3F, 0x29}));
    EXPECT_EQ(encodeSetCommand(16, -2.0f), (SetCommand{0x40, 16, 0x00, 0x00, 0x00, 0xC0, 0x29}));
    EXPECT_EQ(encodeSetCommand(1, std::bit_cast<float>(0x7FA5A5A5u)),
              (SetCommand{0x40, 1, 0xA5, 0xA5, 0xA5, 0x7F, 0x29})); // a NaN goes as its bits
    for (int bad : {0, 17, -1, 255})
        EXPECT_FALSE(encodeSetCommand(bad, 1.0f)) << bad;
}

// The command the program encodes is the command the device module takes, for every id and many values.
TEST(SetCommand, TheDeviceModuleTakesIt) {
    // Slot 0 is unused so that the index equals the id. The module keeps pointers into this local
    // array, which is why the ids must be released before the test returns.
    float variables[17] = {};
    for (std::uint8_t id = 1; id <= 16; ++id)
        Tracelynx_Register_Variable(id, "v", &variables[id]);
    // Beside 1.25 these are negative zero, the smallest subnormal and infinity, then two patterns
    // made up entirely of the command's own last and first bytes, which must not upset the
    // framing.
    for (std::uint32_t bits : {0x3FA00000u, 0x80000000u, 0x00000001u, 0x7F800000u, 0x29292929u, 0x40404040u}) {
        for (int id = 1; id <= 16; ++id) {
            const auto command = encodeSetCommand(id, std::bit_cast<float>(bits));
            for (auto b : *command)
                Tracelynx_Receive_Byte(b);
            // Bits are compared because negative zero equals zero as a float, which would hide a
            // lost sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(variables[id]), bits) << id;
        }
    }
    std::uint8_t line[TRACELYNX_ACK_MAX];
    // Takes out the acknowledgements still queued, since the module's state outlives this test.
    while (Tracelynx_Ack_Generate(line, sizeof line) != 0) {
    }
    for (std::uint8_t id = 1; id <= 16; ++id)
        Tracelynx_Register_Variable(id, nullptr, nullptr);
}

TEST(ValueText, Table) {
    // Blanks around the number and a plus sign are accepted. 1e39 is beyond the float range and is
    // refused, not turned into infinity, although "inf" may be typed.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"1.25", 1.25f},       {" -3e-4 ", -3e-4f},    {"+2", 2.0f},
        {"inf", INFINITY},     {"1e39", std::nullopt}, {"", std::nullopt},
        {"1,5", std::nullopt}, {"1.5x", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(parseValueText(text), want) << text;
}

TEST(SendText, Table) {
    struct Case {
        const char* input;
        SendMode mode;
        LineEnding ending;
        std::vector<std::uint8_t> bytes;
        // Position of the first bad character counted from 1, with 0 for no error. In "401" the
        // third digit has no partner, giving 3; in "4 01" the 4 stands alone, giving 1; "0x" lacks
        // digits after its prefix, giving 3, just past the end.
        std::size_t badHexAt;
    };
    const Case cases[] = {
        {"AT", SendMode::Text, LineEnding::None, {'A', 'T'}, 0},
        {"AT", SendMode::Text, LineEnding::Cr, {'A', 'T', '\r'}, 0},
        {"AT", SendMode::Text, LineEnding::Lf, {'A', 'T', '\n'}, 0},
        {"AT", SendMode::Text, LineEnding::CrLf, {'A', 'T', '\r', '\n'}, 0},
        {"", SendMode::Text, LineEnding::CrLf, {'\r', '\n'}, 0},
        {"\xc2\xb0", SendMode::Text, LineEnding::None, {0xC2, 0xB0}, 0},
        {"40 01 00 00 a0 3F 29", SendMode::Hex, LineEnding::None, {0x40, 1, 0, 0, 0xA0, 0x3F, 0x29}, 0},
        {"0x40,0x01:ff-00", SendMode::Hex, LineEnding::None, {0x40, 1, 0xFF, 0}, 0},
        {"4001ff", SendMode::Hex, LineEnding::Lf, {0x40, 1, 0xFF, '\n'}, 0},
        {"", SendMode::Hex, LineEnding::None, {}, 0},
        {"401", SendMode::Hex, LineEnding::None, {}, 3},
        {"4 01", SendMode::Hex, LineEnding::None, {}, 1},
        {"zz", SendMode::Hex, LineEnding::CrLf, {}, 1},
        {"0x", SendMode::Hex, LineEnding::None, {}, 3},
    };
    for (const auto& c : cases) {
        const auto got = encodeSendText(c.input, c.mode, c.ending);
        // After a hex error nothing is sent, not even the line ending: "zz" with CrLf gives no
        // bytes, while valid hex does get its ending.
        EXPECT_EQ(got.bytes, c.bytes) << c.input;
        EXPECT_EQ(got.badHexAt, c.badHexAt) << c.input;
    }
}

TEST(Assignment, Table) {
    const auto gain = parseAssignment("gain=2.5");
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->name, "gain");
    EXPECT_EQ(gain->value, 2.5f);
    // "sixteen_bytes_xx" is 16 bytes long, one more than a name may have.
    for (const char* bad : {"gain", "=2", "gain=", "gain=x", "two words=1", "sixteen_bytes_xx=1", "a$=1"})
        EXPECT_FALSE(parseAssignment(bad)) << bad;
}

// apply() returns true only when it changed something, so a repeated line gives false. An
// acknowledgement updates the value of a known variable but does not create one.
TEST(DeviceDescription, KeepsWhatTheDeviceSaid) {
    DeviceDescription d;
    EXPECT_TRUE(d.apply(ChannelLine{2, "volts", "V"}));
    EXPECT_FALSE(d.apply(ChannelLine{2, "volts", "V"}));
    EXPECT_TRUE(d.apply(ChannelLine{2, std::nullopt, "mV"})); // a missing field keeps the earlier one
    EXPECT_EQ(d.channelName(2), "volts");
    EXPECT_EQ(d.channelUnit(2), "mV");
    EXPECT_TRUE(d.apply(PeriodLine{1000}));
    EXPECT_EQ(d.periodUs(), 1000u);
    EXPECT_TRUE(d.apply(VariableLine{3, "kp", 1.25f}));
    EXPECT_EQ(d.variableId("kp"), 3);
    EXPECT_FALSE(d.variableId("ki"));
    EXPECT_TRUE(d.apply(AckLine{3, 2.0f}));
    EXPECT_EQ(d.variables().at(3).value, 2.0f);
    EXPECT_FALSE(d.apply(AckLine{4, 2.0f})); // not described: not invented
    EXPECT_FALSE(d.apply(NakLine{3}));
    EXPECT_EQ(d.variables().size(), 1u);
    d.clear();
    EXPECT_EQ(d.channelName(2), "");
    EXPECT_EQ(d.periodUs(), 0u);
    EXPECT_TRUE(d.variables().empty());
}

TEST(AckTracker, TimesOutOnceAfter500Ms) {
    AckTracker t;
    EXPECT_EQ(t.msUntilNextTimeout(0), -1);
    t.sent(1, 1000);
    t.sent(2, 1200);
    // The earliest deadline counts: id 1, sent at 1000, is due at 1500, which is 400 ms after
    // 1100.
    EXPECT_EQ(t.msUntilNextTimeout(1100), 400);
    EXPECT_TRUE(t.takeOverdue(1499).empty());
    // The limit is inclusive: 1499 is still in time, 1500 is overdue.
    EXPECT_EQ(t.takeOverdue(1500), std::vector<int>{1});
    EXPECT_TRUE(t.takeOverdue(1600).empty()); // reported once
    EXPECT_TRUE(t.answered(2));
    EXPECT_FALSE(t.answered(2));
    EXPECT_TRUE(t.takeOverdue(5000).empty());
    t.sent(3, 0);
    t.sent(3, 400); // sent again: the wait starts over
    // Had the first sending at 0 still counted, it would have been due at 500; the second at 400
    // moves that to 900.
    EXPECT_TRUE(t.takeOverdue(600).empty());
    EXPECT_EQ(t.takeOverdue(900), std::vector<int>{3});
}

} // namespace
