// tracelynx-capture: the capture pipeline without a window, for test rigs.
#include "CaptureCommand.h"
#include "CaptureOptions.h"
#include "Language.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
extern "C" void onStopSignal(int) {
    tl::CaptureCommand::requestStop();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The tool speaks English like its help; the links' Chinese messages come translated.
    tl::LanguageSwitch language;
    language.apply(tl::Language::English);
    const tl::CaptureOptions options = tl::parseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.action == tl::CaptureOptions::Action::Help) {
        std::fputs(options.text.c_str(), stdout);
        return 0;
    }
    if (options.action == tl::CaptureOptions::Action::Error) {
        std::fputs(options.text.c_str(), stderr);
        return 2;
    }
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    tl::CaptureCommand command(options, stderr);
    if (!command.start())
        return command.exitStatus();
    QCoreApplication::exec();
    return command.exitStatus();
}
