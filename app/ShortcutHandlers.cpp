/*
 * Maps each shortcut command to a small function that runs it on the main window. The lookup
 * itself does nothing: it returns a lambda without captures, and the caller supplies the TForm1
 * when the key is pressed. Most lambdas call the form's own click handlers, so a key takes the
 * same path as that handler. Zooming changes the chart first and then brings the horizontal axis
 * control in line with it.
 */
#include "ShortcutHandlers.h"

#include "HorizontalAxisControl.h"
#include "ScopeChart.h"
#include "TForm1.h"

namespace tl {

namespace {

// The order matters: syncFromChart() is given the chart after the zoom, and called earlier it
// would see the old window.
void zoomChart(TForm1& f, double percent) {
    f.chart()->zoomByPercent(percent);
    f.horizontalAxis()->syncFromChart(*f.chart()); // the fixed modes take the zoomed window from here
}

} // namespace

// To give a key its command, make its case return a lambda calling the TForm1 handler; keys, Alt and
// switches are in scope/ShortcutTable.cpp. A case returning nullptr is a key whose command is not built.
ShortcutHandler shortcutHandler(ShortcutCommand command) {
    using C = ShortcutCommand;
    // There is no default case, so a compiler that checks enum switches can point out a command
    // added without one.
    switch (command) {
    case C::Channel1:
        return [](TForm1& f) { f.CH1_DataClick(); };
    case C::Channel2:
        return [](TForm1& f) { f.CH2_DataClick(); };
    case C::Channel3:
        return [](TForm1& f) { f.CH3_DataClick(); };
    case C::Channel4:
        return [](TForm1& f) { f.CH4_DataClick(); };
    case C::Channel5:
        return [](TForm1& f) { f.CH5_DataClick(); };
    case C::Channel6:
        return [](TForm1& f) { f.CH6_DataClick(); };
    case C::Channel7:
        return [](TForm1& f) { f.CH7_DataClick(); };
    case C::Channel8:
        return [](TForm1& f) { f.CH8_DataClick(); };
    case C::Channel9:
        return [](TForm1& f) { f.CH9_DataClick(); };
    case C::Channel10:
        return [](TForm1& f) { f.CH10_DataClick(); };
    case C::ZoomIn:
        return [](TForm1& f) { zoomChart(f, 114); };
    case C::ZoomOut:
        return [](TForm1& f) { zoomChart(f, 80); };
    case C::UndoZoom:
        return [](TForm1& f) {
            // The axis control is synced only when undoZoom() reports a change; otherwise the
            // chart and the control are left as they were.
            if (f.chart()->undoZoom())
                f.horizontalAxis()->syncFromChart(*f.chart());
        };
    case C::Help:
        return [](TForm1& f) { f.CHeck_Updata_ItemClick(); };
    case C::AllChannels:
        // One key for both directions: it turns everything on only when all channels are off. With
        // some on and some off it shuts them all down, and the next press turns them all on.
        return [](TForm1& f) { f.allChannelsOff() ? f.Turn_ON__All_Display() : f.Shutdown_All_Display(); };
    case C::DigitDisplays:
        return [](TForm1& f) { f.Hide_Digital_Num_ItemClick(); };
    case C::Grid:
        return [](TForm1& f) { f.Hide_Grid_ItemClick(); };
    case C::ClearChart:
        return [](TForm1& f) { f.Clear_Chart_ItemClick(); };
    case C::QuickSave:
        return [](TForm1& f) { f.Quick_Save_Data(); };
    case C::QuickCapture:
        return [](TForm1& f) { f.Quick_Screen_Capture(); };
    case C::FullScreen:
        return [](TForm1& f) { f.Full_Screen_ItemClick(); };
    case C::Pause:
        return [](TForm1& f) { f.Pause_All_ItemClick(); };
    case C::DataInfo:
        return [](TForm1& f) { f.View_Data_Info_ItemClick(); };
    case C::AutoDots:
        // The three dot-spacing modes belong to the horizontal axis control, so these go to it and
        // not to the form.
        return [](TForm1& f) { f.horizontalAxis()->Auto_Dot_Dis_ItemClick(); };
    case C::FixedDotsMove:
        return [](TForm1& f) { f.horizontalAxis()->Fixed_Dot_Dis_ItemClick(); };
    case C::FixedDotsRefresh:
        return [](TForm1& f) { f.horizontalAxis()->Fixed_Dot_Dis_Item2Click(); };
    case C::VerticalBand:
        return [](TForm1& f) { f.Vertical_Axis_Cal_ItemClick(); };
    case C::HorizontalBand:
        return [](TForm1& f) { f.Horizontal_Axis_Cal_ItemClick(); };
    case C::Cross:
        return [](TForm1& f) { f.Cross_Check_Axis_ItemClick(); };
    case C::SaveAs:
        return [](TForm1& f) { f.Menu_Save_ItemClick(); };
    case C::LoadData:
        return [](TForm1& f) { f.Normal_Load_ItemClick(); };
    case C::OnTop:
        return [](TForm1& f) { f.toggleOnTop(); };
    }
    // Reached by a value that matches no case. The result is then empty, so a caller has to test
    // the handler before calling it.
    return nullptr;
}

} // namespace tl
