// tracelynx-capture's options: what runs, what is refused with the usage, and the help.
#include "CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

using Args = std::vector<std::string>;

TEST(CaptureOptions, AGoodCommandLineIsRead) {
    const CaptureOptions o = parseCaptureOptions(
        {"--port", "/dev/ttyUSB0", "--baud", "921600", "--format", "frames", "--frames", "500", "--out", "a.csv"});
    ASSERT_EQ(o.action, CaptureOptions::Action::Run) << o.text;
    EXPECT_EQ(o.port, "/dev/ttyUSB0");
    EXPECT_EQ(o.baud, 921600);
    EXPECT_EQ(o.format, "frames");
    EXPECT_EQ(o.frames, 500);
    EXPECT_EQ(o.seconds, 0.0);
    EXPECT_EQ(o.out, "a.csv");
    EXPECT_FALSE(o.echoText);

    const CaptureOptions s = parseCaptureOptions({"--seconds", "2.5", "--out", "b.csv", "--port", "p", "--echo-text"});
    ASSERT_EQ(s.action, CaptureOptions::Action::Run) << s.text;
    EXPECT_EQ(s.seconds, 2.5);
    EXPECT_EQ(s.baud, 115200);
    EXPECT_TRUE(s.echoText);
}

TEST(CaptureOptions, BadCommandLinesAreRefusedWithTheUsage) {
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{}, "--port"},
        {{"--out", "a.csv", "--frames", "3"}, "--port"},
        {{"--port", "p", "--frames", "3"}, "--out"},
        {{"--port", "p", "--out", "a.csv"}, "either"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--seconds", "1"}, "either"},
        {{"--port", "p", "--out", "a.csv", "--frames", "0"}, "--frames"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3x"}, "--frames"},
        {{"--port", "p", "--out", "a.csv", "--seconds", "-1"}, "--seconds"},
        {{"--port", "p", "--out", "a.csv", "--seconds", "nan"}, "--seconds"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--baud", "fast"}, "--baud"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--format", "morse"}, "morse"},
        {{"--port", "p", "--out", "a.csv", "--frames"}, "needs a value"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--colour"}, "--colour"},
    };
    for (const auto& c : cases) {
        const CaptureOptions o = parseCaptureOptions(c.args);
        EXPECT_EQ(o.action, CaptureOptions::Action::Error) << c.says;
        EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
        EXPECT_NE(o.text.find("Usage: tracelynx-capture"), std::string::npos) << c.says;
    }
}

TEST(CaptureOptions, NetworkLinksAndPublishing) {
    const struct {
        Args args;
        const char* kind; ///< nullptr: refused
        const char* port;
    } cases[] = {
        {{"--tcp", "127.0.0.1:5000"}, "tcp", "127.0.0.1:5000"},
        {{"--udp", "5001"}, "udp", "5001"},
        {{"--mqtt", "mqtt://u:pw@host/lab/#"}, "mqtt", "mqtt://u:pw@host/lab/#"},
        {{"--port", "/dev/ttyACM0", "--tcp", "h:1"}, nullptr, nullptr},
        {{"--tcp", "h:1", "--publish", "mqtt://host/lab/#"}, nullptr, nullptr},
        {{"--tcp", "h:1", "--publish", "http://host/lab"}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Args args = c.args;
        args.insert(args.end(), {"--frames", "3", "--out", "a.csv"});
        const CaptureOptions o = parseCaptureOptions(args);
        if (!c.kind) {
            EXPECT_EQ(o.action, CaptureOptions::Action::Error) << args[1];
            continue;
        }
        ASSERT_EQ(o.action, CaptureOptions::Action::Run) << o.text;
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.port, c.port);
    }
    const CaptureOptions p = parseCaptureOptions(
        {"--mqtt", "mqtt://u:pw@host/t", "--publish", "mqtt://h/lab/b1", "--frames", "1", "--out", "a"});
    EXPECT_EQ(p.publish, "mqtt://h/lab/b1");
    EXPECT_EQ(p.shownAddress(), "mqtt://u@host:1883/t") << "the password is never shown";
}

TEST(CaptureOptions, HelpWinsAndNamesEveryOption) {
    const CaptureOptions o = parseCaptureOptions({"--frames", "nonsense", "--help"});
    EXPECT_EQ(o.action, CaptureOptions::Action::Error) << "an error before --help is reported";
    const CaptureOptions h = parseCaptureOptions({"--help"});
    ASSERT_EQ(h.action, CaptureOptions::Action::Help);
    for (const char* option : {"--port", "--tcp", "--udp", "--mqtt", "--publish", "--baud", "--format", "--frames",
                               "--seconds", "--out", "--echo-text"})
        EXPECT_NE(h.text.find(option), std::string::npos) << option;
}

} // namespace
} // namespace tl
