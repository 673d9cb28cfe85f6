#pragma once
// The main window: chart, digit displays, caption bar, status bar, menus and the frame path.

#include "ResourceLinks.h"
#include "SampleModel.h"
#include "StreamDecoder.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QTimer;
class TAbout_Form;
class TAir_Form;
class TChart_Alone_Form;
class TData_In_Form;
class TDel_Me_Form;
class TRes_Updata_Form;
class TData_Info_Form;
class TManual_Set_Display_Range_Form;
class TMy_Showmessage_Form;
class TView_3D_Form;
class T_3D_Chart_Form;

namespace tl {
class CaptionBar;
class ChartTextAnnouncer;
class ChartMenuTrigger;
class MeasurementTools;
class DataFilesControl;
class FormDataHost;
class HorizontalAxisControl;
class MainMenus;
class VerticalAxisControl;
class MainStatusBar;
class LinkHealthTip;
class PortControls;
class PublishControl;
class ReconnectControl;
class RawRecordingControl;
class SampleView;
class ByteLink;
class Capture;
class ScopeChart;
class SevenSegmentDisplay;
class ResourceCatalog;
class Uninstaller;
class ShortcutKeys;
class WindowCommands;
} // namespace tl

namespace tl {
/// The windows the main window works with, created after it and handed over at start.
struct FormWindows {
    TAbout_Form* about = nullptr;
    TManual_Set_Display_Range_Form* rangeDialog = nullptr;
    TMy_Showmessage_Form* messageBox = nullptr;
    TData_In_Form* loadPreview = nullptr;     ///< window 5
    TDel_Me_Form* uninstall = nullptr;        ///< window 6
    TRes_Updata_Form* resources = nullptr;    ///< window 8
    TData_Info_Form* dataInfo = nullptr;      ///< window 3, statistics
    TView_3D_Form* cube = nullptr;            ///< opened by "3D立方体", its context released at close
    TAir_Form* airForm = nullptr;             ///< opened by "地平仪"
    T_3D_Chart_Form* chart3D = nullptr;       ///< opened by "3D图表"
    TChart_Alone_Form* channelView = nullptr; ///< opened by "通道独立", cleared with the main chart
};
} // namespace tl

/// Owns the state every window shares (counters, channel value slots, flags) and delegates the
/// work to the objects behind it. Frames arrive through CommReceiveData; nothing repaints per
/// frame: a display-rate timer refreshes the chart, the digit displays and the counters.
class TForm1 : public QWidget, private tl::DecodeSink {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1194;
    static constexpr int kClientHeight = 572;
    static constexpr int kRefreshIntervalMs = 30; ///< display refresh while data flows (~33 Hz)

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// False when the configuration could not be opened at start: the program must end.
    bool started() const { return started_; }

    /// Hands over the windows created after the main window; null ones are left as they were.
    /// Views are fed by SNMP after the channel loop in the order cube, horizon, 3D chart, channel view.
    void attachWindows(const tl::FormWindows& windows);
    /// Registers a further sample view (trigger, time axis), fed after the attached ones.
    void addSampleView(tl::SampleView* view);
    /// The program's own message box (plain box until the message window exists).
    void My_Showmessage(const QString& caption, const QString& text);

    // ---- frame path
    /// One block as the serial reader delivered it; frames in it (or completed by it) are dispatched.
    void CommReceiveData(const std::uint8_t* buffer, std::uint16_t length);
    /// The frame-facing step: hands the frame in the receive buffer to ingest() as one sample.
    void SNMP(std::uint16_t length);
    /// The one sample path every source takes (frames, loaded files, text formats): values[k] is
    /// channel k + 1; a sample of n < 10 values leaves the other channels' slots as they were.
    void ingest(std::span<const float> values);
    /// The capture's samples, which the chart draws and saving, statistics and the views read.
    const tl::SampleModel& model() const { return model_; }
    tl::SampleModel& model() { return model_; } ///< for the capture's description (period)

    // ---- channels, digit displays, grid, clear
    void Set_Channel_Shown(int channel, bool shown);
    bool channelShown(int channel) const;
    void CH1_DataClick();
    void CH2_DataClick();
    void CH3_DataClick();
    void CH4_DataClick();
    void CH5_DataClick();
    void CH6_DataClick();
    void CH7_DataClick();
    void CH8_DataClick();
    void CH9_DataClick();
    void CH10_DataClick();
    void toggleChannel(int channel);
    void Turn_ON__All_Display();
    void Shutdown_All_Display();
    void Hide_Digital_Num_ItemClick();
    void Hide_Grid_ItemClick();
    void Clear_Chart_ItemClick();

    // ---- counters, pause, timers
    void Rcv_Count_LabelDblClick();
    void Fps_Count_LabelDblClick();
    void Pause_All_ItemClick();
    void Pause_All_ButtonClick() {}
    bool paused() const;
    void TimerxTimer1();
    void TimerxTimer3();

    // ---- serial port
    void Scan_Prt();
    void Chose_COM_Port_BOXDropDown();
    void Open_Port_ButtonClick();
    bool portOpen() const;

    // ---- window commands
    void SYS_ShutDown_ItemClick();
    void Menu_Exit_ItemClick();
    void Close_Form_ItemClick();
    void SYS_Hide_Form_ItemClick();
    void SYS_About_ItemClick();
    void Show_3D_ItemClick();
    /// "卸载": pauses the display, then asks for confirmation; confirming runs Deltete_Me.
    void Del_MeClick();
    /// Deletes the settings and the program file (see tl::Uninstaller) and ends without the close handlers.
    void Deltete_Me();
    tl::Uninstaller& uninstaller() { return *uninstaller_; }
    /// F1: on-top off, pause, close the port, then the online resources window.
    void CHeck_Updata_ItemClick();
    /// Addresses for the online resources window, from the settings or their examples.
    const tl::ResourceLinks& resourceLinks() const { return resourceLinks_; }
    void Show_Air_Form_ItemClick();
    void Channel_Alone_ItemClick();
    void SYS_FullScreen_ItemClick();
    void Full_Screen_ItemClick();
    bool fullScreen() const;
    void OnTop_ButtonClick();
    /// Alt+T: the always-on-top button and the window's stay-on-top style flip together.
    void toggleOnTop();
    /// Puts the always-on-top button up and the window back to the normal style (commands that open
    /// a window of their own do this first).
    void leaveOnTop();

    // ---- keys
    /// Every key released in the window or any of its controls, before the control sees it.
    void FormKeyUp(QKeyEvent* e);
    void Show_3D_Chart_ItemClick();

    // ---- statistics window
    void View_Data_Info_ItemClick();

    // ---- chart mouse and measurement tools (true: a tool took the event, the chart does not see it)
    bool Chart1MouseDown(QMouseEvent* e);
    bool Chart1MouseMove(QMouseEvent* e);
    bool Chart1MouseUp(QMouseEvent* e);
    void Horizontal_Axis_Cal_ItemClick();
    void Vertical_Axis_Cal_ItemClick();
    void Horizontal_Line_Change();
    void Vertical_Line_Change();
    void Cross_Check_Axis_ItemClick();
    void Zoom_Scope_ItemClick();

    // ---- data files and pictures (tl::DataFilesControl)
    void Menu_Save_ItemClick();
    void Quick_Save_Data();
    void Save_Channel_Data();
    void Normal_Load_ItemClick();
    void Quick_Screen_Capture();
    void snapscreen(int left, int top, int right, int bottom);

    /// Pushes counters, displays and the chart to the screen if anything changed.
    void refreshDisplays();

    // ---- state other windows and tests read
    std::int32_t sampleIndex() const { return sampleIndex_; }
    std::int32_t frameRateCount() const { return frameRateCount_; }
    /// Samples dropped since the current pause began (0 when not paused or nothing dropped).
    std::int64_t droppedWhilePaused() const { return droppedWhilePaused_; }
    /// The last value of each channel, as the digit displays and the extension views got it.
    float channelSlot(int channel) const { return channelSlots_[channel - 1]; }
    bool clearingChart() const { return Clearing_Chart; }
    bool digitsHidden() const { return Digits_Hidden; }
    bool allChannelsOff() const { return All_Channels_Off; }
    /// The capture's decoder counters.
    tl::DecodeCounters linkStats() const;
    /// The link health text of the " R：" tooltip: decoder counters and the achievable frame rate.
    QString linkHealthText() const;
    double launchCount() const { return launchCount_; }
    /// Address of the web shop (status bar and about window).
    QString shopAddress() const { return shopAddress_; }
    QString rememberedPortName() const { return rememberedPortName_; }
    /// Channel mask rebuilt from the traces, bit i - 1 set when channel i is shown.
    int channelMaskFromTraces() const;

    // ---- the window's parts, for the windows and controls wired to it and for tests
    tl::ScopeChart* chart() const { return Chart1; }
    const std::array<tl::SevenSegmentDisplay*, 10>& digitDisplays() const { return CH_Data; }
    tl::MainMenus* mainMenus() const { return menus; }
    tl::MainStatusBar* statusBar() const { return StatusBar; }
    tl::CaptionBar* captionBar() const { return SkinForm; }
    QTimer* rateTimer() const { return Timerx1; }
    QTimer* noticeTimer() const { return Timerx3; }
    tl::HorizontalAxisControl* horizontalAxis() const { return horizontalAxis_; }
    tl::VerticalAxisControl* verticalAxis() const { return verticalAxis_; }
    tl::MeasurementTools* measurementTools() const { return measurementTools_; }
    tl::RawRecordingControl* rawRecording() const { return rawRecording_; }
    tl::PublishControl* publishing() const { return publishing_; }
    tl::ReconnectControl* reconnect() const { return reconnect_; }
    tl::LinkHealthTip* linkHealthTip() const { return linkHealthTip_; }
    tl::ResourceCatalog* resources() const { return resources_; }
    tl::ShortcutKeys* shortcuts() const { return shortcuts_; }
    tl::DataFilesControl* dataFiles() const { return dataFiles_; }
    TMy_Showmessage_Form* messageForm() const { return My_Showmessage_Form; }
    /// The link of the last port opening (nullptr before the first); the capture owns it.
    tl::ByteLink* link() const;
    tl::Capture& capture() { return *capture_; }

signals:
    /// A printable line of the stream that is not a sample (any format), with its block's arrival time.
    void textLineReceived(const QString& line, qint64 arrivalUs);
    /// The stream named channel 1..10 (name:value text, a device's description).
    void channelNamed(int channel, const QString& name);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void FormClose();
    void FormDestroy();
    /// False when the configuration key cannot be opened or created; `failure` then says why.
    bool readSettings(QString& failure);
    void writeSettings();
    void buildWindow();
    void connectCommands();
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override;
    bool takesFrames() const override { return true; } ///< frames become samples in SNMP
    void onSample(std::span<const float> values) override { ingest(values); }
    void onTextLine(std::string_view line) override;
    void onChannelName(int channel, std::string_view name) override;
    void onPortLost(const QString& reason);
    /// Puts a serial link under the reconnect switch; network links reconnect by themselves.
    void watchLink();
    /// The lost serial device is open again.
    void onPortBack();

    tl::ScopeChart* Chart1 = nullptr;
    std::array<tl::SevenSegmentDisplay*, 10> CH_Data{}; ///< CH1_Data … CH10_Data
    tl::MainMenus* menus = nullptr;
    tl::MainStatusBar* StatusBar = nullptr;
    tl::CaptionBar* SkinForm = nullptr;
    QTimer* Timerx1 = nullptr;                              ///< timer 1 of Timerx: the rate display, 1000 ms
    QTimer* Timerx3 = nullptr;                              ///< timer 3 of Timerx: notice removal, 2000 ms
    tl::HorizontalAxisControl* horizontalAxis_ = nullptr;   ///< "横轴显示模式" and the per-frame window
    tl::VerticalAxisControl* verticalAxis_ = nullptr;       ///< "纵轴显示模式"
    tl::MeasurementTools* measurementTools_ = nullptr;      ///< readout, cross-hair, bands, magnifier
    tl::RawRecordingControl* rawRecording_ = nullptr;       ///< "记录原始数据"
    tl::PublishControl* publishing_ = nullptr;              ///< "发布到 MQTT" and its settings
    tl::ReconnectControl* reconnect_ = nullptr;             ///< "自动重连"
    tl::LinkHealthTip* linkHealthTip_ = nullptr;            ///< tooltip of " R："
    std::unique_ptr<tl::ChartTextAnnouncer> chartAnnouncer; ///< the chart's title lines for screen readers
    TAbout_Form* About_Form = nullptr;
    TData_Info_Form* Data_Info_Form = nullptr;
    TManual_Set_Display_Range_Form* Manual_Set_Display_Range_Form = nullptr;
    TMy_Showmessage_Form* My_Showmessage_Form = nullptr;
    TView_3D_Form* View_3D_Form = nullptr;
    TDel_Me_Form* Del_Me_Form = nullptr;
    TRes_Updata_Form* Res_Updata_Form = nullptr;
    tl::ResourceCatalog* resources_ = nullptr; ///< Res_List and its state, empty until fetched
    TAir_Form* Air_Form = nullptr;
    tl::ShortcutKeys* shortcuts_ = nullptr; ///< "查看快捷键" and the key preview
    T_3D_Chart_Form* _3D_Chart_Form = nullptr;
    TChart_Alone_Form* Chart_Alone_Form = nullptr;
    TData_In_Form* Data_In_Form = nullptr;
    tl::DataFilesControl* dataFiles_ = nullptr; ///< save, quick save, load, capture and the data folder

    tl::SampleModel model_;                ///< before the chart that draws it
    std::unique_ptr<tl::Capture> capture_; ///< the link, its decoder and the raw recording
    std::vector<tl::SampleView*> sampleViews_;
    std::array<std::uint8_t, 2052> receiveBuffer_{};
    std::array<float, 10> channelSlots_{};
    std::int32_t sampleIndex_ = 0;
    std::int32_t frameRateCount_ = 0;
    bool Clearing_Chart = false;
    bool Digits_Hidden = false;
    bool All_Channels_Off = false;
    bool countersDirty_ = true;
    std::int64_t droppedWhilePaused_ = 0; ///< samples dropped since the pause began
    QTimer* refreshTimer_ = nullptr;
    bool started_ = true;
    bool settingsErased_ = false; //!< the uninstall deleted them: nothing may write them again
    std::unique_ptr<tl::Uninstaller> uninstaller_;
    tl::ResourceLinks resourceLinks_;
    std::unique_ptr<tl::FormDataHost> dataHost_;
    tl::PortControls* portControls_ = nullptr;
    tl::WindowCommands* windowCommands_ = nullptr;
    tl::ChartMenuTrigger* chartMenuTrigger_ = nullptr;
    QString rememberedPortName_;
    QString shopAddress_;
    double launchCount_ = 0.0;
    std::int32_t reserved_ = 0;
    std::uint16_t channelMask_ = 0;
};
