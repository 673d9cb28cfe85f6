// Program entry: one running copy, every window created once in its order, then the event loop.
#include "CommandLine.h"
#include "ConfigTitleStore.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "MessageSeam.h"
#include "ProgramWindows.h"
#include "SingleInstanceGuard.h"
#include "TForm1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Options are read before any window system is touched, so --help works without a display.
    const tl::CommandLine cmd = tl::parseCommandLine(argc, argv);
    if (cmd.action != tl::CommandLine::Action::Run) {
        std::fputs(cmd.text.c_str(), cmd.action == tl::CommandLine::Action::Error ? stderr : stdout);
        return tl::exitStatus(cmd);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tracelynx"));
    // The language comes first so every window is built in it: --language for this run, else the
    // stored choice, else the designed Chinese interface.
    auto* languages = new tl::LanguageSwitch(&app);
    languages->apply(tl::languageFromCode(cmd.language).value_or(tl::storedLanguage().value_or(tl::Language::Chinese)));

    tl::SingleInstanceGuard guard;
    if (!guard.tryAcquire()) {
        tl::showPlainMessage(nullptr, tl::kAlreadyRunningText.text());
        return 0;
    }

    tl::ConfigTitleStore titleStore; // outlives every window below
    TForm1 form;
    if (!form.started())
        return 1;
    tl::buildProgramWindows(form, titleStore); // the secondary windows, then the controls beside them

    form.show();
    return QApplication::exec();
}
