// tracelynx-capture's options: what runs, what is refused with the usage, and the help.
#include "CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

using Args = std::vector<std::string>;

// The two command lines use different option orders and one limit each, so both ways of ending a
// run are covered. The defaults show where an option is left out: seconds is 0.0 when only frames
// is given, baud is 115200, and echoText is false.
TEST(CaptureOptions, AGoodCommandLineIsRead) {
    const CaptureOptions o = parseCaptureOptions(
        {"--port", "/dev/ttyUSB0", "--baud", "921600", "--format", "frames", "--frames", "500", "--out", "a.csv"});
    // An ASSERT, because the fields below are only worth reading once the parser has chosen Run.
    // On failure the streamed text gives the parser's own reason.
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

// The layout follows from the suffix of the --out name and from --columns. The rows fix these
// rules: the case of the suffix does not matter (RUN.H5), only the last suffix counts (a.h5.csv is
// CSV), another suffix such as .txt falls back to CSV, and --columns may stand before or after
// --out.
TEST(CaptureOptions, TheFileLayoutComesFromTheNameAndColumns) {
    using Layout = CaptureOptions::OutLayout;
    const struct {
        // Needs at least two entries, since the failure message below reads extra[1].
        Args extra;
        Layout layout;
    } cases[] = {
        {{"--out", "a.csv"}, Layout::Csv},
        {{"--out", "a.txt"}, Layout::Csv},
        {{"--out", "a.csv", "--columns"}, Layout::ColumnCsv},
        {{"--columns", "--out", "run.CSV"}, Layout::ColumnCsv},
        {{"--out", "/data/run 1.h5"}, Layout::Hdf5},
        {{"--out", "RUN.H5"}, Layout::Hdf5},
        {{"--out", "a.h5.csv"}, Layout::Csv},
        {{"--out", ".h5"}, Layout::Csv}, // a hidden file with no name before the suffix
    };
    for (const auto& c : cases) {
        // A port and one limit complete the command line, so the rows differ only in what decides
        // the layout.
        Args args{"--port", "p", "--frames", "3"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CaptureOptions o = parseCaptureOptions(args);
        ASSERT_EQ(o.action, CaptureOptions::Action::Run) << o.text;
        EXPECT_EQ(o.layout, c.layout) << c.extra[1];
    }
}

// Covers missing options, limits given twice or not at all, values that are not usable numbers,
// and options that do not fit together. A number must use up its whole text, so "3x" is refused,
// and "nan" is refused although common number parsers accept it.
TEST(CaptureOptions, BadCommandLinesAreRefusedWithTheUsage) {
    const struct {
        Args args;
        // A fragment looked for anywhere in the error text, which holds the usage as well as the
        // reason.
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
        {{"--port", "p", "--out", "a.h5", "--frames", "3", "--columns"}, "--columns is for a CSV file"},
    };
    for (const auto& c : cases) {
        const CaptureOptions o = parseCaptureOptions(c.args);
        // EXPECT rather than ASSERT, so one failing row does not stop the rows after it from being
        // checked.
        EXPECT_EQ(o.action, CaptureOptions::Action::Error) << c.says;
        EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
        EXPECT_NE(o.text.find("Usage: tracelynx-capture"), std::string::npos) << c.says;
    }
}

// The link options share two fields: kind says which was used and port holds its address exactly
// as typed, credentials included. Refused are two links at once, a publish topic with the wildcard
// #, which MQTT allows only in subscriptions, and a publish address that is not mqtt.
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
        // The limit and the output file are added to every row, so a refusal comes from the link
        // or publish options and not from something left out.
        args.insert(args.end(), {"--frames", "3", "--out", "a.csv"});
        const CaptureOptions o = parseCaptureOptions(args);
        // A refused row has null in both kind and port, so the continue keeps those pointers out
        // of the comparisons below.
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

// Builds a command line that is complete apart from the trigger, so only the trigger text or the
// window can cause a refusal. The trigger text must stay at index 7, because the test of bad texts
// prints args[7].
Args withTrigger(const std::string& text, const std::string& window = "100") {
    return {"--port", "p", "--out", "a.csv", "--frames", "3", "--trigger", text, "--window", window};
}

// The text is channel:edge:level with an optional fourth part, the pre-trigger percentage.
// Channels count from 1 in the text and from 0 in the settings, so "10:falling:-2.5" gives channel
// 9.
TEST(CaptureOptions, GoodTriggerTextsAreRead) {
    // Taken from default settings rather than written as a number, so the test follows if that
    // default changes.
    const double panelDefault = TriggerSettings{}.preTriggerPercent;
    const struct {
        std::string text;
        int channel; // trace index
        TriggerEdge edge;
        // These levels have exact binary forms, so comparing with == is sound.
        float level;
        double pre;
    } cases[] = {
        {"1:rising:0", 0, TriggerEdge::Rising, 0.f, panelDefault},
        {"10:falling:-2.5", 9, TriggerEdge::Falling, -2.5f, panelDefault},
        {"3:either:1e3:0", 2, TriggerEdge::Either, 1000.f, 0.0},
        {"2:rising:0.25:100", 1, TriggerEdge::Rising, 0.25f, 100.0},
        {"4:falling:7:12.5", 3, TriggerEdge::Falling, 7.f, 12.5},
    };
    for (const auto& c : cases) {
        // 256 differs from the helper's default of 100, so the check shows that the given window
        // arrives.
        const CaptureOptions o = parseCaptureOptions(withTrigger(c.text, "256"));
        ASSERT_EQ(o.action, CaptureOptions::Action::Run) << c.text << o.text;
        ASSERT_TRUE(o.trigger.has_value()) << c.text;
        EXPECT_EQ(o.trigger->channel, c.channel) << c.text;
        EXPECT_EQ(o.trigger->edge, c.edge) << c.text;
        EXPECT_EQ(o.trigger->level, c.level) << c.text;
        EXPECT_EQ(o.trigger->preTriggerPercent, c.pre) << c.text;
        EXPECT_EQ(o.trigger->windowLength, 256u) << c.text;
        // The text has no part for the mode; a trigger from the command line gets Normal.
        EXPECT_EQ(o.trigger->mode, TriggerMode::Normal) << c.text;
    }
    EXPECT_FALSE(parseCaptureOptions({"--port", "p", "--out", "a.csv", "--frames", "3"}).trigger.has_value());
}

// These rows mark the limits from outside: channels 0 and 11 fail where 1 and 10 pass, and
// percentages -1 and 101 fail where 0 and 100 pass. Edge names are case-sensitive, an empty part
// is not read as a default, and 1e39 is beyond the largest float, about 3.4e38.
TEST(CaptureOptions, BadTriggerTextsAreRefusedWithTheUsage) {
    const struct {
        // Each row needs at least eight entries, because the failure message reads args[7].
        Args args;
        const char* says;
    } cases[] = {
        {withTrigger(""), "--trigger"},
        {withTrigger("1:rising"), "--trigger"},
        {withTrigger("0:rising:1"), "--trigger"},
        {withTrigger("11:rising:1"), "--trigger"},
        {withTrigger("x:rising:1"), "--trigger"},
        {withTrigger("1:up:1"), "--trigger"},
        {withTrigger("1:Rising:1"), "--trigger"},
        {withTrigger("1:rising:"), "--trigger"},
        {withTrigger("1:rising:1v"), "--trigger"},
        {withTrigger("1:rising:nan"), "--trigger"},
        {withTrigger("1:rising:inf"), "--trigger"},
        {withTrigger("1:rising:1e39"), "--trigger"},
        {withTrigger("1:rising:1:101"), "--trigger"},
        {withTrigger("1:rising:1:-1"), "--trigger"},
        {withTrigger("1:rising:1:"), "--trigger"},
        {withTrigger("1:rising:1:50:9"), "--trigger"},
        {withTrigger("1:rising:1", "0"), "--window"},
        {withTrigger("1:rising:1", "-5"), "--window"},
        {withTrigger("1:rising:1", "ten"), "--window"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--trigger", "1:rising:0"}, "go together"},
        {{"--port", "p", "--out", "a.csv", "--frames", "3", "--window", "10"}, "go together"},
        {{"--port", "p", "--out", "a.csv", "--trigger", "1:rising:0", "--window", "10"}, "either"},
    };
    for (const auto& c : cases) {
        const CaptureOptions o = parseCaptureOptions(c.args);
        EXPECT_EQ(o.action, CaptureOptions::Action::Error) << c.args[7];
        EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
        EXPECT_NE(o.text.find("Usage: tracelynx-capture"), std::string::npos) << c.says;
    }
}

// Arguments are taken from left to right: a bad value before --help ends in Error. With --help
// alone the result is Help, although the port, file and limit are missing.
TEST(CaptureOptions, HelpWinsAndNamesEveryOption) {
    const CaptureOptions o = parseCaptureOptions({"--frames", "nonsense", "--help"});
    EXPECT_EQ(o.action, CaptureOptions::Action::Error) << "an error before --help is reported";
    const CaptureOptions h = parseCaptureOptions({"--help"});
    ASSERT_EQ(h.action, CaptureOptions::Action::Help);
    for (const char* option :
         {"--port", "--tcp", "--udp", "--mqtt", "--publish", "--baud", "--format", "--frames", "--seconds", "--out",
          "--columns", "FILE.h5", "--echo-text", "--trigger", "--window", "rising|falling|either"})
        EXPECT_NE(h.text.find(option), std::string::npos) << option;
}

} // namespace
} // namespace tl

namespace tl {
namespace {

// A numeric left side fills id and leaves name empty; otherwise name is filled and id is 0. Since
// 0 is refused as an id, it can stand for "by name". For example, "16=7" gives id 16 and "kp_1=0"
// gives the name kp_1 with value 0.
TEST(CaptureOptions, SetsAreReadInOrderByNameOrById) {
    const CaptureOptions o = parseCaptureOptions({"--port", "p", "--out", "a.csv", "--frames", "3", "--set", "gain=2.5",
                                                  "--set", "3=-1e-3", "--set", "kp_1=0", "--set", "16=7"});
    ASSERT_EQ(o.action, CaptureOptions::Action::Run) << o.text;
    // An ASSERT, because the loop below indexes four entries.
    ASSERT_EQ(o.sets.size(), 4u);
    const struct {
        const char* name;
        int id;
        float value;
    } expected[] = {{"gain", 0, 2.5f}, {"", 3, -1e-3f}, {"kp_1", 0, 0.f}, {"", 16, 7.f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o.sets[i].name, expected[i].name) << i;
        EXPECT_EQ(o.sets[i].id, expected[i].id) << i;
        EXPECT_EQ(o.sets[i].value, expected[i].value) << i;
    }
    // The argument is also kept as typed, not rebuilt from the parsed number.
    EXPECT_EQ(o.sets[1].text, "3=-1e-3");
    EXPECT_TRUE(parseCaptureOptions({"--port", "p", "--out", "a.csv", "--frames", "3"}).sets.empty());
}

// Ids run from 1 to 16, so 0 and 17 fail. Names may not be empty, hold a space or $, or be as long
// as the 21 characters tried here. The value must be one whole number with nothing after it.
TEST(CaptureOptions, BadSetsAreRefused) {
    for (const char* bad : {"gain", "gain=", "=1", "gain=1x", "gain=1 2", "0=1", "17=1", "my gain=1", "g$=1",
                            "averyveryverylongname=1", "gain=="}) {
        const CaptureOptions o = parseCaptureOptions({"--port", "p", "--out", "a.csv", "--frames", "3", "--set", bad});
        EXPECT_EQ(o.action, CaptureOptions::Action::Error) << bad;
        EXPECT_NE(o.text.find("--set"), std::string::npos) << bad;
    }
}

} // namespace
} // namespace tl
