// The options tracelynx reads before it opens a window.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = tl::CommandLine::Action;

// Puts the program name in front as argv[0], so the cases list only real arguments. The list is
// taken by value and can be changed freely. Unlike the argv of main it has no null pointer at its
// end, so parsing has to go by the count.
tl::CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tracelynx");
    return tl::parseCommandLine(static_cast<int>(args.size()), args.data());
}

// Errors expect status 2, the other actions 0. Arguments count in order: --version followed by an
// unknown option still prints the version, while an unknown option after "-style fusion" is an
// error.
TEST(CommandLine, ActionsAndExitStatuses) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        int status;
        // A part of the expected text. An empty string is found in every text, so the Run rows
        // check only action and status.
        const char* textHas;
    } cases[] = {
        {{}, Action::Run, 0, ""},
        {{"--help"}, Action::Help, 0, "--version"},
        {{"-h"}, Action::Help, 0, "Usage: tracelynx"},
        {{"--version"}, Action::Version, 0, "tracelynx 3.5.0\n"},
        {{"-v"}, Action::Version, 0, "tracelynx 3.5.0"},
        {{"--bogus"}, Action::Error, 2, "unknown option '--bogus'"},
        {{"file.csv"}, Action::Error, 2, "unexpected argument 'file.csv'"},
        {{"-platform", "offscreen"}, Action::Run, 0, ""}, // Qt's own
        {{"-platform=offscreen", "--reverse"}, Action::Run, 0, ""},
        {{"-style", "fusion", "--bogus"}, Action::Error, 2, "--help"},
        {{"--version", "--bogus"}, Action::Version, 0, "3.5.0"},
        {{"--language", "en"}, Action::Run, 0, ""},
        {{"--language=zh"}, Action::Run, 0, ""},
        {{"--language"}, Action::Error, 2, "needs zh or en"},
        {{"--language", "fr"}, Action::Error, 2, "unknown language 'fr'"},
        {{"--help"}, Action::Help, 0, "--language zh|en"},
    };
    for (const Case& c : cases) {
        const tl::CommandLine cmd = parse(c.args);
        // Only the first argument labels a failure, so rows that begin alike, such as those with
        // --language, have to be told apart by the values shown.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cmd.action, c.action) << what;
        EXPECT_EQ(tl::exitStatus(cmd), c.status) << what;
        EXPECT_NE(cmd.text.find(c.textHas), std::string::npos) << what << ": " << cmd.text;
    }
}

TEST(CommandLine, LanguageForOneRun) {
    // Without the option the language stays empty, which keeps "not given" distinct from either
    // choice.
    EXPECT_EQ(parse({}).language, "");
    EXPECT_EQ(parse({"--language", "en"}).language, "en");
    // A Qt option with a separate value comes first here, to show that skipping it does not lose
    // the language after it.
    EXPECT_EQ(parse({"-platform", "offscreen", "--language=zh"}).language, "zh");
}

} // namespace
