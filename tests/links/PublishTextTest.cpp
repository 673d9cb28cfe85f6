// The published text: sample lines in the data files' number text, and a status JSON that a
// dashboard can parse whatever the port is called.
#include "PublishText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tl {
namespace {

TEST(PublishText, SampleLines) {
    struct Case {
        std::uint64_t index;
        std::vector<float> values;
        const char* line;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, {1.0f}, "0,1\n"},
        {7, {-2.5f, 0.0f, 1e20f}, "7,-2.5,0,1.00000002004088E20\n"},
        {18446744073709551615u, {0.1f}, "18446744073709551615,0.100000001490116\n"},
        {3, {std::nanf(""), inf, -inf}, "3,NAN,INF,-INF\n"},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "4,1,2,3,4,5,6,7,8,9,10\n"},
    };
    for (const Case& c : cases) {
        std::string out = "x\n";
        appendSampleLine(out, c.index, c.values);
        EXPECT_EQ(out, std::string("x\n") + c.line);
    }
}

TEST(PublishText, StatusJsonEscapesAndKeepsNumbersValid) {
    EXPECT_EQ(statusJson({true, "/dev/ttyACM0 115200", "frames", 1000.04}),
              R"({"connected":true,"port":"/dev/ttyACM0 115200","format":"frames","rate":1000})");
    EXPECT_EQ(statusJson({false, "C:\\a \"b\"\n", "text", std::nan("")}),
              R"({"connected":false,"port":"C:\\a \"b\"\u000a","format":"text","rate":0})");
    EXPECT_EQ(statusJson({true, "", "", 12.25}), R"({"connected":true,"port":"","format":"","rate":12.3})");
}

} // namespace
} // namespace tl
