#include "ProgramWindows.h"

#include "ChannelPlot.h"
#include "ChannelTitleControl.h"
#include "ConfigTitleStore.h"
#include "ConsoleControl.h"
#include "DeviceLinkControl.h"
#include "ScopeAnalysis.h"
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

namespace tl {

ProgramWindows buildProgramWindows(TForm1& form, ConfigTitleStore& titles) {
    auto* about = new TAbout_Form(form.launchCount(), form.shopAddress(), &form);
    auto* dataInfo = new TData_Info_Form(&form.model(), &form);
    auto* rangeDialog = new TManual_Set_Display_Range_Form(&form);
    auto* dataIn = new TData_In_Form(&form);
    auto* delMe = new TDel_Me_Form(&form);
    auto* cube = new TView_3D_Form(&form);
    auto* resources = new TRes_Updata_Form(form.resources(), form.resourceLinks(), &form);
    auto* messageBox = new TMy_Showmessage_Form(&form);
    auto* titlesDialog = new TSet_Sub_Chart_Labels_Form(&form);                            // 10
    auto* channelView = new TChart_Alone_Form(titlesDialog, &titles, form.chart(), &form); // 11
    auto* chart3D = new T_3D_Chart_Form(&form);                                            // 12
    auto* airForm = new TAir_Form(&form);                                                  // 13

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
    ProgramWindows made;
    made.channelView = channelView;
    // Trigger, spectrum and XY read the model at the display refresh; the time axis puts sample
    // numbers or seconds on the bottom axis, and the trigger panel speaks its seconds.
    made.analysis = new ScopeAnalysis(form);
    made.analysis->followTimeAxis(*new TimeAxisControl(form));
    made.console = new ConsoleControl(form); // the stream's text lines, "控制台" and F7
    // Stream names title the channels unless the user titled them in the channel view.
    const auto userTitle = [channelView](int c) { return channelView->Plot(c)->title(); };
    new ChannelTitleControl(form, userTitle);
    new DeviceLinkControl(form, userTitle); // the device's names, units and period; send and variables panels
    return made;
}

} // namespace tl
