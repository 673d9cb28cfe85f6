// Program entry: one running copy, every window created once in its order, then the event loop.
#include "ChannelPlot.h"
#include "ChannelTitleControl.h"
#include "CommandLine.h"
#include "ConfigTitleStore.h"
#include "ConsoleControl.h"
#include "DeviceLinkControl.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "MessageSeam.h"
#include "ScopeAnalysis.h"
#include "SingleInstanceGuard.h"
#include "TAbout_Form.h"
#include "TAir_Form.h"
#include "TChart_Alone_Form.h"
#include "TData_In_Form.h"
#include "TData_Info_Form.h"
#include "TDel_Me_Form.h"
#include "TForm1.h"
#include "TManual_Set_Display_Range_Form.h"
#include "TMy_Showmessage_Form.h"
#include "TRes_Updata_Form.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"
#include "TimeAxisControl.h"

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
    // Secondary windows live as long as the main window and are only shown and hidden.
    auto* about = new TAbout_Form(form.launchCount(), form.shopAddress(), &form);
    auto* dataInfo = new TData_Info_Form(&form.model(), &form);
    auto* rangeDialog = new TManual_Set_Display_Range_Form(&form);
    auto* dataIn = new TData_In_Form(&form);
    auto* delMe = new TDel_Me_Form(&form);
    auto* cube = new TView_3D_Form(&form);
    auto* resources = new TRes_Updata_Form(form.resources(), form.resourceLinks(), &form);
    auto* messageBox = new TMy_Showmessage_Form(&form);
    auto* titlesDialog = new TSet_Sub_Chart_Labels_Form(&form);                                // 10
    auto* channelView = new TChart_Alone_Form(titlesDialog, &titleStore, form.chart(), &form); // 11
    auto* chart3D = new T_3D_Chart_Form(&form);                                                // 12
    auto* airForm = new TAir_Form(&form);                                                      // 13

    form.attachWindows({.about = about,
                        .rangeDialog = rangeDialog,
                        .messageBox = messageBox,
                        .loadPreview = dataIn,
                        .uninstall = delMe,
                        .resources = resources,
                        .dataInfo = dataInfo,
                        .cube = cube,
                        .airForm = airForm,
                        .chart3D = chart3D,
                        .channelView = channelView});
    // Trigger, spectrum and XY read the model at the display refresh; the time axis puts sample
    // numbers or seconds on the bottom axis, and the trigger panel speaks its seconds.
    auto* analysis = new tl::ScopeAnalysis(form);
    analysis->followTimeAxis(*new tl::TimeAxisControl(form));
    new tl::ConsoleControl(form); // the stream's text lines, "控制台" and F7
    // Stream names title the channels unless the user titled them in the channel view.
    new tl::ChannelTitleControl(form, [channelView](int c) { return channelView->Plot(c)->title(); });
    // the device's names, units and period; the send and variables panels
    new tl::DeviceLinkControl(form, [channelView](int c) { return channelView->Plot(c)->title(); });

    form.show();
    return QApplication::exec();
}
