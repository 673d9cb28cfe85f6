#pragma once
// The few options tracelynx takes before it opens any window.

#include <string>

namespace tl {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string text;     ///< what to print: the help, the version line or the error with a hint
    std::string language; ///< --language: "zh" or "en" for this run; empty: the stored choice
};

/// Reads argv: --help / -h, --version / -v, --language zh|en (also --language=en). Anything else is an error (exit
/// status 2). Arguments that Qt itself takes (-platform, -display, …, -style, --reverse) are left to it.
CommandLine parseCommandLine(int argc, const char* const* argv);

/// Exit status for an action that ends the program before the window opens.
int exitStatus(const CommandLine& cmd);

} // namespace tl
