/*
 * Walks the arguments once from left to right and returns a result for the caller to print or act
 * on; nothing is printed here. Help, version and errors end the walk at once, so the first of them
 * decides: "--foo --help" is an error. Text and language are copied into the result, which
 * therefore does not depend on argv.
 */
#include "CommandLine.h"

#include <array>
#include <string_view>

#ifndef TL_VERSION
// Must be a string literal, because it is joined with the neighbouring literals at compile time.
#define TL_VERSION "0"
#endif

namespace tl {
namespace {

// Options QApplication consumes itself; the first group takes a value.
constexpr std::array<std::string_view, 8> kQtWithValue = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowtitle",       "-display",       "-style"};
constexpr std::array<std::string_view, 4> kQtFlags = {"-reverse", "--reverse", "-nograb", "-dograb"};

std::string helpText(std::string_view program) {
    std::string h = "Usage: " + std::string(program) + " [OPTION]\n";
    h += "Tracelynx " TL_VERSION " — serial-port virtual oscilloscope for microcontroller firmware.\n"
         "Receives channel frames of 1 to 10 floats from a serial port and draws them live.\n\n"
         "  -h, --help     print this text and exit\n"
         "  -v, --version  print the version and exit\n"
         "  --language zh|en  interface language for this run (the menu's choice is remembered)\n\n"
         "Settings: ~/.config/Tracelynx/tracelynx.ini. Data files, pictures and raw recordings:\n"
         "~/Documents/Orbvex/Tracelynx/. Virtual ports: ~/.local/state/tracelynx/ports/.\n"
         "The device simulator tracelynx-devsim streams frames into a pseudo-terminal.\n";
    return h;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cmd;
    // A program may be started with an empty argv, so the name used in messages has a fallback.
    const std::string_view program = argc > 0 && argv[0] ? argv[0] : "tracelynx";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i] ? argv[i] : "";
        if (a == "--help" || a == "-h") {
            return {CommandLine::Action::Help, helpText(program), {}};
        }
        if (a == "--version" || a == "-v") {
            return {CommandLine::Action::Version, "tracelynx " TL_VERSION "\n", {}};
        }
        if (a == "--language" || a.starts_with("--language=")) {
            std::string_view code;
            if (a == "--language") {
                if (i + 1 >= argc || !argv[i + 1])
                    return {CommandLine::Action::Error,
                            std::string(program) + ": option '--language' needs zh or en\n",
                            {}};
                // Steps over the value too, so that the loop does not meet "en" as an argument of
                // its own.
                code = argv[++i];
            } else {
                code = a.substr(std::string_view("--language=").size());
            }
            // Also catches "--language=" with nothing behind it, which yields an empty code.
            if (code != "zh" && code != "en")
                return {CommandLine::Action::Error,
                        std::string(program) + ": unknown language '" + std::string(code) + "' (zh or en)\nTry '" +
                            std::string(program) + " --help' for the options.\n",
                        {}};
            // The walk goes on, so a later --language replaces this one.
            cmd.language = std::string(code);
            continue;
        }
        bool qt = false;
        // Accepts both "-style fusion" and "-style=fusion". The length test asks for at least one
        // character after the equals sign: "-style=" has 7 characters, not more than 6 + 1, and
        // ends as an unknown option.
        for (std::string_view q : kQtWithValue)
            if (a == q || (a.size() > q.size() + 1 && a.substr(0, q.size() + 1) == std::string(q) + "=")) {
                qt = true;
                if (a == q)
                    ++i; // its value
            }
        for (std::string_view q : kQtFlags)
            qt = qt || a == q;
        if (qt)
            continue;
        cmd.action = CommandLine::Action::Error;
        cmd.text = std::string(program) + ": " + (a.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                   std::string(a) + "'\nTry '" + std::string(program) + " --help' for the options.\n";
        return cmd;
    }
    return cmd;
}

// Status 2 is the usual one for wrong usage; help and version count as success.
int exitStatus(const CommandLine& cmd) {
    return cmd.action == CommandLine::Action::Error ? 2 : 0;
}

} // namespace tl
