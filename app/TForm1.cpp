/*
 * Runs the main window of a live data scope: it builds the widgets, wires the commands, restores
 * and saves the settings and carries received samples into the chart. Received bytes go to the
 * capture, whose decoder calls back onFrame, onTextLine and onChannelName on the form; SNMP
 * unpacks a frame and ingest stores its values in the model and the channel slots. Chart and
 * counters are repainted from a timer by refreshDisplays and not per frame, so the two paths meet
 * in shared members such as model_, sampleIndex_ and countersDirty_. The constructor's order
 * counts: buildWindow creates the objects, connectCommands wires them, FormCreate loads settings
 * into them. Optional windows come in later through attachWindows, and closing the window writes
 * the settings back.
 */
#include "TForm1.h"

#include "AccessibleWidgets.h"
#include "AppIcon.h"
#include "CaptionBar.h"
#include "Capture.h"
#include "ChartMenuTrigger.h"
#include "ChartMouseHook.h"
#include "ConfigurationKey.h"
#include "DataFilesControl.h"
#include "DataFolder.h"
#include "FormDataHost.h"
#include "FrameFormat.h"
#include "HorizontalAxisControl.h"
#include "LanguageMenu.h"
#include "LinkHealth.h"
#include "LinkHealthTip.h"
#include "LoadControl.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "MeasurementTools.h"
#include "MessageSeam.h"
#include "NetworkLinks.h"
#include "PortControls.h"
#include "PublishControl.h"
#include "RawRecordingControl.h"
#include "ReconnectControl.h"
#include "ResourceCatalog.h"
#include "Retranslation.h"
#include "SampleView.h"
#include "ScopeChart.h"
#include "SerialLink.h"
#include "ServiceLinks.h"
#include "SettingsEraser.h"
#include "SettingsStore.h"
#include "SevenSegmentDisplay.h"
#include "ShortcutKeys.h"
#include "StartupSettings.h"
#include "StatusPanel.h"
#include "TAbout_Form.h"
#include "TAir_Form.h"
#include "TChart_Alone_Form.h"
#include "TData_In_Form.h"
#include "TData_Info_Form.h"
#include "TDel_Me_Form.h"
#include "TManual_Set_Display_Range_Form.h"
#include "TMy_Showmessage_Form.h"
#include "TRes_Updata_Form.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"
#include "Uninstaller.h"
#include "UserGuide.h"
#include "VerticalAxisControl.h"
#include "WindowCommands.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Looked up at each call and not stored, so that the language handler in buildWindow gets the text
// for the language in force at that moment.
QString rcvPrefix() {
    return TL_PHRASE("TForm1", " R：").text();
}
QString fpsPrefix() {
    return TL_PHRASE("TForm1", " FPS：").text();
}
QString pausedDropPrefix() {
    return TL_PHRASE("TForm1", " 暂停丢弃：").text();
}

/// Shows prefix + value, the prefix in the interface language now and after a switch.
void showPrefixed(tl::StatusPanel* panel, tl::Phrase prefix, const QString& value) {
    // The lambda holds its own copy of value, so the text can be put together again with a new
    // prefix long after the caller's string is gone.
    tl::Retranslation::instance().bind(
        panel, prefix, [panel, value](const QString& p) { panel->setText(p + value); }, "text");
}
// Used by buildWindow at first and again by readSettings when the store holds no maker address.
const QString kDefaultMakerUrl = QStringLiteral("https://www.orbvex.example/");

/// The sample index wraps like the 32-bit counter it is instead of overflowing.
std::int32_t nextCount(std::int32_t n) {
    // Unsigned addition wraps by definition, while overflow of a signed integer is undefined
    // behaviour. 2147483647 becomes 2147483648 as unsigned and -2147483648 after the cast back, so
    // the index goes on from the negative end.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    tl::installAccessibleWidgets(); // before any widget is asked for its interface
    buildWindow();
    connectCommands();
    // Runs before anyone can call attachWindows, so the chart clearing inside it finds no sample
    // views yet.
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormDestroy() {
    // The serial component goes first (its reader thread ends and the port closes), then the
    // application is asked to end.
    reconnect_->unwatch(); // it holds the link
    // The port controls and the raw recording were given this object as a plain pointer, so
    // nothing may reach the capture through them after this line.
    capture_.reset();
    QCoreApplication::quit();
}

// Objects are created in the order in which they need each other: the menus before the caption bar
// that takes them, the chart before the tools and axis controls, the capture before the port
// controls and the raw recording. Moving a block up would hand on a pointer that is not set yet.
void TForm1::buildWindow() {
    setWindowTitle(QStringLiteral("Quillmarsh V3.5"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    menus = new tl::MainMenus(this);
    // The language switch is found by its type among the application's children, so it has to be
    // created there before this form; otherwise findChild gives null.
    new tl::LanguageMenu(menus->Menu_PopupMenu, menus->Menu_Exit_Item, qApp->findChild<tl::LanguageSwitch*>());

    auto* column = new QVBoxLayout(this);
    // The free pixel at the left, right and bottom lets the form's background colour show as a
    // thin frame. The window size given to WindowCommands counts these pixels: 1 + 1 in the width,
    // 0 + 1 in the height.
    column->setContentsMargins(1, 0, 1, 1);
    column->setSpacing(0);
    SkinForm = new tl::CaptionBar(windowTitle(), menus->Menu_PopupMenu, menus->SYS_PopupMenu, this);
    column->addWidget(SkinForm);

    Chart1 = new tl::ScopeChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setModel(model_);
    column->addWidget(Chart1);
    for (int k = 0; k < 10; ++k) {
        // The displays belong to the chart; the form keeps pointers to them. Index k stands for
        // channel k + 1, so CH_Data[0] is named CH1_Data.
        CH_Data[k] = Chart1->display(k);
        CH_Data[k]->setObjectName(QStringLiteral("CH%1_Data").arg(k + 1));
        CH_Data[k]->setAccessibleName(QStringLiteral("CH%1").arg(k + 1));
    }

    shopAddress_ = tl::kDefaultShopUrl; // until the settings name another one
    StatusBar = new tl::MainStatusBar(shopAddress_, kDefaultMakerUrl, this);
    column->addWidget(StatusBar);

    // The first size is the client area less the status bar, the second adds the caption bar and
    // the margin pixels. A change to the column's margins or to the bars' heights has to be
    // followed here.
    windowCommands_ =
        new tl::WindowCommands({this, column, Chart1, StatusBar, menus->Full_Screen_Item, StatusBar->OnTop_Button,
                                QSize(kClientWidth, kClientHeight - tl::MainStatusBar::kHeight),
                                QSize(kClientWidth + 2, tl::CaptionBar::kHeight + kClientHeight + 1)},
                               this);
    windowCommands_->fixSizes();
    setStyleSheet(QStringLiteral("TForm1{background:#1c2a38;}"));
    // A subclass of QWidget does not paint a style sheet background by itself; without this
    // attribute the colour set above would not appear.
    setAttribute(Qt::WA_StyledBackground);

    Timerx1 = new QTimer(this);
    // One second, so that the frames counted between two timeouts are the frames per second
    // without any division.
    Timerx1->setInterval(1000);
    Timerx3 = new QTimer(this);
    Timerx3->setInterval(2000);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(kRefreshIntervalMs);

    setWindowIcon(tl::appIcon());
    SkinForm->setIcon(tl::appIcon());

    chartMenuTrigger_ = new tl::ChartMenuTrigger(menus->Chart_Menu, this);
    measurementTools_ = new tl::MeasurementTools(Chart1, this);
    new tl::ChartMouseHook(
        Chart1, [this](QMouseEvent* e) { return Chart1MouseDown(e); },
        [this](QMouseEvent* e) { return Chart1MouseMove(e); }, [this](QMouseEvent* e) { return Chart1MouseUp(e); },
        this);
    // The form itself receives the decoder's callbacks, so the capture must end while the form is
    // still a whole TForm1. FormDestroy sees to that from the destructor's body, before members
    // and base class go.
    capture_ = std::make_unique<tl::Capture>(static_cast<tl::DecodeSink&>(*this));
    portControls_ = new tl::PortControls(StatusBar, capture_.get(), this);
    resources_ = new tl::ResourceCatalog(this);
    uninstaller_ = std::make_unique<tl::Uninstaller>(
        &tl::eraseAllSettings, [this](const QString& text) { My_Showmessage(QStringLiteral("Tracelynx"), text); });
    publishing_ = new tl::PublishControl(menus->Menu_PopupMenu, this, this);
    reconnect_ = new tl::ReconnectControl(menus->Menu_PopupMenu, QStringLiteral("/dev/serial/by-id"), this);
    // Raw recordings go to the data folder, beside quick saves and captures; the switch ends the menu.
    rawRecording_ = new tl::RawRecordingControl(menus->Menu_PopupMenu, capture_.get(), tl::defaultDataFolder(), this);
    chartAnnouncer = std::make_unique<tl::ChartTextAnnouncer>(Chart1);
    // The counter panels are filled by setCount and not through showPrefixed. Without this handler
    // they would keep the old language's prefix until their next setCount, which may be long in
    // coming when no frames arrive. Each panel keeps the count it shows.
    tl::Retranslation::instance().onChange(this, [this] {
        for (auto [panel, prefix] :
             {std::pair{StatusBar->Rcv_Count_Label, rcvPrefix()}, std::pair{StatusBar->Fps_Count_Label, fpsPrefix()},
              std::pair{StatusBar->Paused_Drop_Label, pausedDropPrefix()}})
            panel->setCount(prefix, panel->count());
    });
    linkHealthTip_ = new tl::LinkHealthTip(
        StatusBar->Rcv_Count_Label, [this] { return linkHealthText(); }, this);
    horizontalAxis_ = new tl::HorizontalAxisControl(Chart1, this);
    menus->Chart_Menu->insertMenu(menus->Chart_Axis_Anchor, horizontalAxis_->menu());
    shortcuts_ = new tl::ShortcutKeys(this, menus->Shortcut_Menu);
    dataHost_ = std::make_unique<tl::FormDataHost>(*this);
    dataFiles_ = new tl::DataFilesControl(*dataHost_, this);

    // Subtracting the centre of the form's own rectangle turns the screen's centre into a top left
    // corner, so the size must be settled before. On a free area of 1920 x 1080 at 0,0 a form of
    // 1000 x 600 gets 959 - 499 = 460 and 539 - 299 = 240. Without a screen the form stays where
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::connectCommands() {
    // The chart counts its displays from 0 to 9, the form's channel methods count from 1 to 10.
    connect(Chart1, &tl::ScopeChart::displayClicked, this, [this](int k) { toggleChannel(k + 1); });
    connect(menus->Pause_All_Item, &QAction::triggered, this, &TForm1::Pause_All_ItemClick);
    connect(menus->Clear_Chart_Item, &QAction::triggered, this, &TForm1::Clear_Chart_ItemClick);
    connect(menus->Hide_Digital_Num_Item, &QAction::triggered, this, &TForm1::Hide_Digital_Num_ItemClick);
    connect(menus->Hide_Grid_Item, &QAction::triggered, this, &TForm1::Hide_Grid_ItemClick);
    connect(menus->Close_Form_Item, &QAction::triggered, this, &TForm1::Close_Form_ItemClick);
    connect(menus->Menu_Exit_Item, &QAction::triggered, this, &TForm1::Menu_Exit_ItemClick);
    connect(menus->SYS_ShutDown_Item, &QAction::triggered, this, &TForm1::SYS_ShutDown_ItemClick);
    connect(menus->SYS_Hide_Form_Item, &QAction::triggered, this, &TForm1::SYS_Hide_Form_ItemClick);
    connect(SkinForm, &tl::CaptionBar::minimizeRequested, this, &TForm1::SYS_Hide_Form_ItemClick);
    connect(SkinForm, &tl::CaptionBar::closeRequested, this, &TForm1::SYS_ShutDown_ItemClick);
    connect(StatusBar->Rcv_Count_Label, &tl::StatusPanel::doubleClicked, this, &TForm1::Rcv_Count_LabelDblClick);
    connect(StatusBar->Fps_Count_Label, &tl::StatusPanel::doubleClicked, this, &TForm1::Fps_Count_LabelDblClick);
    connect(StatusBar->Pause_All_Button, &QToolButton::clicked, this, &TForm1::Pause_All_ButtonClick);
    connect(Timerx1, &QTimer::timeout, this, &TForm1::TimerxTimer1);
    connect(Timerx3, &QTimer::timeout, this, &TForm1::TimerxTimer3);
    connect(refreshTimer_, &QTimer::timeout, this, &TForm1::refreshDisplays);
    connect(StatusBar->Open_Port_Button, &QPushButton::clicked, this, &TForm1::Open_Port_ButtonClick);
    connect(StatusBar, &tl::MainStatusBar::portListAboutToOpen, this, &TForm1::Chose_COM_Port_BOXDropDown);
    connect(capture_.get(), &tl::Capture::linkLost, this, &TForm1::onPortLost);
    connect(capture_.get(), &tl::Capture::streamBroken, this, [this] { model_.markGap(); });
    connect(reconnect_, &tl::ReconnectControl::reconnected, this, &TForm1::onPortBack);
    connect(rawRecording_, &tl::RawRecordingControl::failed, this, &TForm1::My_Showmessage);
    connect(publishing_, &tl::PublishControl::failed, this, &TForm1::My_Showmessage);
    // Starting a timer that already runs begins its interval anew, so a second notice also gets
    // its full two seconds.
    connect(rawRecording_, &tl::RawRecordingControl::finished, this, [this](const QString& notice) {
        SkinForm->showNotice(notice);
        Timerx3->start();
    });
    connect(menus->SYS_About_Item, &QAction::triggered, this, &TForm1::SYS_About_ItemClick);
    connect(menus->Del_Me, &QAction::triggered, this, &TForm1::Del_MeClick);
    connect(menus->Show_Air_Form_Item, &QAction::triggered, this, &TForm1::Show_Air_Form_ItemClick);
    connect(menus->Channel_Alone_Item, &QAction::triggered, this, &TForm1::Channel_Alone_ItemClick);
    connect(menus->View_Data_Info_Item, &QAction::triggered, this, &TForm1::View_Data_Info_ItemClick);
    connect(menus->SYS_FullScreen_Item, &QAction::triggered, this, &TForm1::SYS_FullScreen_ItemClick);
    connect(menus->Full_Screen_Item, &QAction::triggered, this, &TForm1::Full_Screen_ItemClick);
    connect(StatusBar->OnTop_Button, &QToolButton::clicked, this, &TForm1::OnTop_ButtonClick);
    connect(menus->Horizontal_Axis_Cal_Item, &QAction::triggered, this, &TForm1::Horizontal_Axis_Cal_ItemClick);
    connect(menus->Vertical_Axis_Cal_Item, &QAction::triggered, this, &TForm1::Vertical_Axis_Cal_ItemClick);
    connect(menus->Cross_Check_Axis_Item, &QAction::triggered, this, &TForm1::Cross_Check_Axis_ItemClick);
    connect(menus->Zoom_Scope_Item, &QAction::triggered, this, &TForm1::Zoom_Scope_ItemClick);
    connect(menus->Menu_Save_Item, &QAction::triggered, this, &TForm1::Menu_Save_ItemClick);
    connect(menus->Normal_Load_Item, &QAction::triggered, this, &TForm1::Normal_Load_ItemClick);
    // The guide is made on first use as a child of the form; later calls find that child and bring
    // it to the front instead of opening another.
    connect(menus->User_Guide_Item, &QAction::triggered, this, [this] {
        auto* guide = findChild<tl::UserGuideWindow*>();
        if (!guide)
            guide = new tl::UserGuideWindow(this);
        guide->show();
        guide->raise();
    });
    // A zoom or pan by mouse moves the bottom window; the fixed modes take it from there.
    auto syncBottom = [this] { horizontalAxis_->syncFromChart(*Chart1); };
    connect(Chart1, &QCustomPlot::mouseRelease, this, syncBottom);
    connect(Chart1, &QCustomPlot::mouseWheel, this, syncBottom);
}

// Hands the form the windows that are built outside it. A null member is skipped and leaves the
// earlier pointer in place, so the windows may come in several calls. Commands that depend on a
// window are enabled here, once there is something for them to show.
void TForm1::attachWindows(const tl::FormWindows& w) {
    if (w.about)
        About_Form = w.about;
    if (w.messageBox)
        My_Showmessage_Form = w.messageBox;
    if (w.rangeDialog) {
        Manual_Set_Display_Range_Form = w.rangeDialog;
        // The vertical axis control needs the range dialog and therefore cannot be made in
        // buildWindow. The test keeps a later call from putting its menu into the chart menu a
        // second time.
        if (!verticalAxis_) {
            verticalAxis_ = new tl::VerticalAxisControl(Chart1, w.rangeDialog, this);
            menus->Chart_Menu->insertMenu(menus->Chart_Axis_Anchor, verticalAxis_->menu());
        }
    }
    if (w.loadPreview) {
        Data_In_Form = w.loadPreview;
        dataFiles_->loader()->attachPreview(w.loadPreview);
    }
    if (w.uninstall) {
        Del_Me_Form = w.uninstall;
        // UniqueConnection makes a repeated attach harmless: one confirmation still runs
        // Deltete_Me once. It works because the slot is a member function; Qt cannot compare
        // lambdas.
        connect(w.uninstall, &TDel_Me_Form::removalConfirmed, this, &TForm1::Deltete_Me, Qt::UniqueConnection);
    }
    if (w.resources)
        Res_Updata_Form = w.resources;
    if (w.dataInfo)
        Data_Info_Form = w.dataInfo;
    if (w.cube) {
        View_3D_Form = w.cube;
        addSampleView(w.cube);
        menus->Show_3D_Item->setEnabled(true);
        connect(menus->Show_3D_Item, &QAction::triggered, this, &TForm1::Show_3D_ItemClick, Qt::UniqueConnection);
    }
    if (w.airForm) {
        Air_Form = w.airForm;
        addSampleView(w.airForm);
        menus->Show_Air_Form_Item->setEnabled(true);
    }
    if (w.chart3D) {
        _3D_Chart_Form = w.chart3D;
        w.chart3D->readModel(&model_);
        addSampleView(w.chart3D);
        menus->Show_3D_Chart_Item->setEnabled(true);
        connect(menus->Show_3D_Chart_Item, &QAction::triggered, this, &TForm1::Show_3D_Chart_ItemClick,
                Qt::UniqueConnection);
    }
    if (w.channelView) {
        Chart_Alone_Form = w.channelView;
        addSampleView(w.channelView);
        menus->Channel_Alone_Item->setEnabled(true);
    }
}

// Views are told about samples and clearings in the order in which they were added. The list does
// not look for duplicates, so a view must be added once, or it would get each sample twice. The
// form does not take it out again, so it has to live as long as it is listed.
void TForm1::addSampleView(tl::SampleView* view) {
    if (view)
        sampleViews_.push_back(view);
}

void TForm1::View_Data_Info_ItemClick() {
    if (Data_Info_Form)
        Data_Info_Form->showInfo();
}

// Until attachWindows has supplied the message window, the text goes into a plain message box and
// the caption is dropped.
void TForm1::My_Showmessage(const QString& caption, const QString& text) {
    if (My_Showmessage_Form)
        My_Showmessage_Form->My_Showmessage(caption, text);
    else
        tl::showPlainMessage(this, text);
}

void TForm1::FormCreate() {
    // 1. initial state
    sampleIndex_ = 0;
    frameRateCount_ = 0;
    channelSlots_.fill(0.0f);
    Clearing_Chart = false;
    Digits_Hidden = false;
    All_Channels_Off = false;
    channelMask_ = 0;
    Timerx1->stop();

    // 2. settings; without a configuration key the program cannot start
    if (QString failure; !readSettings(failure)) {
        // Ends the start here: the port scan, the data folder and the refresh timer below are left
        // out, and FormClose sees from the flag that there is nothing to save.
        started_ = false;
#ifdef Q_OS_WIN
        tl::showPlainMessage(nullptr, tl::kConfigurationFailedText);
#else
        tl::showPlainMessage(nullptr, tl::configurationFailedText(tl::SettingsStore::iniFilePath(), failure));
#endif
        return;
    }

    // 3. port list and the remembered port
    Scan_Prt();
    portControls_->restoreSelection(rememberedPortName_);

    // 4. data folder
    dataFiles_->setUpDataFolder();

    // 7. channel mask
    for (int i = 1; i <= 10; ++i)
        Set_Channel_Shown(i, (channelMask_ >> (i - 1)) & 1u);

    // 8. clear the chart
    Clear_Chart_ItemClick();

    // 9. the bands' resize events rewrite their texts
    connect(measurementTools_, &tl::MeasurementTools::horizontalBandResized, this, &TForm1::Horizontal_Line_Change,
            Qt::UniqueConnection);
    connect(measurementTools_, &tl::MeasurementTools::verticalBandResized, this, &TForm1::Vertical_Line_Change,
            Qt::UniqueConnection);
    // 10. the title line starts empty and visible; the cross-hair label is placed in pixels and hidden
    Chart1->setTitleText(QString());

    // Reached only after the settings were read, with the channels set and the chart cleared, so
    // the first tick finds a complete window.
    refreshTimer_->start();
}

void TForm1::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TForm1::FormClose() {
    dataFiles_->loader()->abort();
    // Rendering contexts go before the windows they belong to.
    for (tl::SampleView* view : sampleViews_)
        view->mainWindowClosing();
    // After a failed start the widgets do not hold the stored values, so saving would overwrite
    // these with defaults. After Deltete_Me has succeeded, saving would bring the erased settings
    // back.
    if (started_ && !settingsErased_)
        writeSettings();
}

// Returns false and fills failure when the startup values cannot be read; no widget has been
// touched by then. On success the values go straight into the controls. The link addresses in the
// second part are optional: if their key does not open, the defaults from buildWindow stay and the
// result is still true.
bool TForm1::readSettings(QString& failure) {
    tl::SettingsStore store;
    const std::optional<tl::StartupValues> v = tl::readStartupSettings(store);
    if (!v) {
        failure = store.failureReason();
        return false;
    }
    rememberedPortName_ = v->rememberedPortName;
    // The stored index is checked against the list as it is now, since Qt clears the selection for
    // an index out of range. With six rates 0 to 5 are applied, while 6, or the -1 that
    // writeSettings stores when nothing is selected, leaves the box as it is.
    if (v->baudIndex && *v->baudIndex >= 0 && *v->baudIndex < StatusBar->Baud_ComboBox->count())
        StatusBar->Baud_ComboBox->setCurrentIndex(*v->baudIndex);
    launchCount_ = v->launchCount;
    reserved_ = v->reserved;
    horizontalAxis_->applyStoredMode(v->horizontalMode);
    if (v->pointsPerPage)
        horizontalAxis_->applyStoredPointsPerPage(*v->pointsPerPage);
    channelMask_ = v->channelMask;
    portControls_->selectFormat(v->inputFormat);
    menus->Keep_Receiving_Item->setChecked(v->keepReceiving);
    // Optional link addresses, for builds that point the status bar elsewhere.
    if (store.openKey(tl::config::kKey, false)) {
        const QString shop = store.readString(tl::config::kShopAddress).value_or(tl::kDefaultShopUrl);
        const QString maker = store.readString(tl::config::kMakerAddress).value_or(kDefaultMakerUrl);
        StatusBar->setLinks(shop, maker);
        shopAddress_ = shop;
        resourceLinks_ = tl::readResourceLinks(store, shop);
        publishing_->readSettings(store);
        reconnect_->readSettings(store);
        portControls_->readAddresses(store);
        store.closeKey();
    }
    return true;
}

// Collects the values from the controls themselves, so it must run while they still exist;
// FormClose calls it before the window goes.
void TForm1::writeSettings() {
    tl::ShutdownValues v;
    v.baudIndex = StatusBar->Baud_ComboBox->currentIndex();
    v.portListText = StatusBar->Chose_COM_Port_BOX->currentText();
    if (const tl::NetworkKindInfo* k = tl::networkKindForEntry(v.portListText))
        v.portListText = k->listEntry; // remembered in Chinese whatever the interface language
    // Passed back as it was read, so that a save keeps what the store held.
    v.reserved = reserved_;
    v.horizontalMode = horizontalAxis_->storedMode();
    v.pointsPerPage = horizontalAxis_->storedPointsPerPage();
    v.channelMask = channelMaskFromTraces();
    v.inputFormat = portControls_->formatKey();
    v.keepReceiving = menus->Keep_Receiving_Item->isChecked();
    tl::SettingsStore store;
    tl::writeShutdownSettings(store, v);
    if (store.openKey(tl::config::kKey, true)) {
        publishing_->writeSettings(store);
        reconnect_->writeSettings(store);
        portControls_->writeAddresses(store);
        store.closeKey();
    }
}

// Bit k stands for trace k, which is channel k + 1. With channels 1 and 3 active the result is 1 |
// 4 = 5; FormCreate takes it apart again by shifting right by i - 1 and testing the lowest bit.
int TForm1::channelMaskFromTraces() const {
    int mask = 0;
    for (int k = 0; k < 10; ++k)
        if (Chart1->traceActive(k))
            mask |= 1 << k;
    return mask;
}

// ---------------------------------------------------------------- frame path

void TForm1::CommReceiveData(const std::uint8_t* buffer, std::uint16_t length) {
    // Blocks are fed whole to the decoder, which also completes frames split over blocks and
    // separates frames that arrived together; each accepted frame is dispatched on its own.
    capture_->feed(buffer, length);
}

// The view points into memory of the decoder and is good for this call only; fromUtf8 makes a
// copy, which the signal's receivers may keep. The same holds for onChannelName.
void TForm1::onTextLine(std::string_view line) {
    // Device text is not trusted to be UTF-8; invalid bytes become replacement characters.
    emit textLineReceived(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())),
                          capture_->blockArrivalUs());
}

void TForm1::onChannelName(int channel, std::string_view name) {
    emit channelNamed(channel, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void TForm1::onFrame(const std::uint8_t* frame, std::uint16_t length) {
    // The length must not exceed the size of receiveBuffer_. SNMP reads from this copy, so it does
    // not depend on how long the decoder keeps the frame.
    std::memcpy(receiveBuffer_.data(), frame, length);
    SNMP(length);
}

// Checks the frame in receiveBuffer_, turns it into channel values and passes these to ingest.
// Bytes that fail the check are dropped before any counter moves.
void TForm1::SNMP(std::uint16_t length) {
    if (!tl::frame::isFrame(receiveBuffer_.data(), length))
        return;
    // An 8-bit count of 0 stands for 256 rounds; at most ten channels are handled.
    const int channels = static_cast<std::uint8_t>(tl::frame::channelsFor(length));
    // A count of 3 gives three values and a count of 12 gives ten. A count of 256 is cut to 0 by
    // the cast above, read as 256 here, and so ends at ten as well.
    const int rounds = channels == 0 ? 256 : channels;
    const int handled = rounds < 10 ? rounds : 10;
    std::array<float, 10> values{};
    for (int k = 0; k < handled; ++k)
        values[std::size_t(k)] = tl::frame::channelValue(receiveBuffer_.data(), k);
    ingest(std::span<const float>(values.data(), std::size_t(handled)));
}

// Counts one sample and decides how far it goes. Paused without Keep_Receiving_Item, it only
// raises the drop counter. Paused with it, the sample is counted, stored and published, but
// displays and views are left alone. Otherwise it goes all the way: window, slots, model,
// publishing, displays and the views that are showing.
void TForm1::ingest(std::span<const float> values) {
    const bool still = paused();
    if (still && !menus->Keep_Receiving_Item->isChecked()) {
        ++droppedWhilePaused_; // dropped as designed, but counted where the user sees it
        countersDirty_ = true;
        return;
    }

    ++frameRateCount_;
    sampleIndex_ = nextCount(sampleIndex_);
    const std::int32_t n = sampleIndex_;
    countersDirty_ = true;
    // A sample that comes in while Clear_Chart_ItemClick is at work is counted but not stored,
    // since the model is being emptied; the clearing ends by setting both counters to 0.
    if (Clearing_Chart)
        return;

    // During a pause the window keeps its place even though samples are stored. The first live
    // sample afterwards moves it with the index reached by then.
    if (!still)
        horizontalAxis_->Update_Horizontal_Window(n);

    // More values than slots are cut off; fewer leave the other slots as they were. A sample of
    // three values renews slots 0 to 2, while 3 to 9 keep the last values they got, and the views
    // below are handed all ten.
    const std::size_t handled = std::min<std::size_t>(values.size(), channelSlots_.size());
    std::copy_n(values.begin(), handled, channelSlots_.begin());
    model_.append(values.first(handled), n);
    publishing_->addSample(values.first(handled));
    if (still)
        return; // kept in the traces; the displays and views stand still until the pause ends
    if (!menus->Hide_Digital_Num_Item->isChecked())
        for (std::size_t k = 0; k < handled; ++k)
            CH_Data[k]->setValue(channelSlots_[k]);

    // Extension views read the slots, also those a short sample did not carry.
    for (tl::SampleView* view : sampleViews_)
        if (view->viewShowing())
            view->takeSample(n, channelSlots_);
}

// ---------------------------------------------------------------- serial port

void TForm1::Scan_Prt() {
    portControls_->scan();
}

void TForm1::Chose_COM_Port_BOXDropDown() {
    Scan_Prt();
}

// One click opens or closes. What follows asks portOpen() and does not rely on the wish behind the
// click, so a failed open ends like a close: rate timer off, raw recording told, and an empty
// source for publishing.
void TForm1::Open_Port_ButtonClick() {
    reconnect_->unwatch(); // a close or a new open by the user ends any wait for the old device
    if (const QString error = portControls_->toggle(); !error.isEmpty())
        tl::showPlainMessage(this, error);
    if (portControls_->portOpen())
        watchLink();
    if (portControls_->portOpen())
        Timerx1->start();
    else
        Timerx1->stop();
    rawRecording_->portStateChanged(portControls_->portOpen());
    publishing_->setSource(portControls_->portOpen() ? StatusBar->Chose_COM_Port_BOX->currentText() : QString(),
                           QStringLiteral("frames"));
}

bool TForm1::portOpen() const {
    return portControls_->portOpen();
}

void TForm1::onPortLost(const QString& reason) {
    // The link has already closed the port; show it as closed and say why. While the device is
    // awaited the status bar says so instead of a box, so the frames after its return are not held up.
    portControls_->showState(false);
    Timerx1->stop();
    rawRecording_->portStateChanged(false);
    // A link that watchLink passed over, such as a network link, is not being watched, so its loss
    // is reported in a message.
    if (reconnect_->watching()) {
        showPrefixed(StatusBar->Port_Status_Label, TL_PHRASE("TForm1", " 端口已断开，等待设备重新连接…"), {});
        return;
    }
    My_Showmessage(QStringLiteral("Tracelynx"), reason);
}

void TForm1::watchLink() {
    tl::ByteLink* link = capture_->link();
    auto* serial = qobject_cast<tl::SerialLink*>(link);
    if (!serial)
        return; // network links come back by themselves
    // The callback keeps a plain pointer to the serial link, so the watch must end before the link
    // does; FormDestroy and Open_Port_ButtonClick call unwatch first for this. A device may come
    // back under another path, hence only the path is replaced and the baud rate kept.
    reconnect_->watch(*link, serial->portName(),
                      [serial](const QString& path) { serial->setPort(path, serial->baudRate()); });
}

// Undoes what onPortLost did to the port state, the rate timer and the raw recording. Publishing
// is told of neither event, so its source stays the same across the break.
void TForm1::onPortBack() {
    capture_->restartStream(); // the gap mark goes where the samples were lost
    portControls_->showState(true);
    Timerx1->start();
    rawRecording_->portStateChanged(true);
}

// ---------------------------------------------------------------- channels and chart

void TForm1::Set_Channel_Shown(int channel, bool shown) {
    // channel runs from 1 to 10 and is not checked. Display and trace are switched together
    // because they are read apart: toggleChannel looks at the display, channelMaskFromTraces at
    // the trace. Switching just one of them would save a state the user does not see.
    CH_Data[channel - 1]->setPowered(shown);
    Chart1->setTraceActive(channel - 1, shown);
    Chart1->markDirty();
}

bool TForm1::channelShown(int channel) const {
    return Chart1->traceActive(channel - 1);
}

void TForm1::toggleChannel(int channel) {
    // The toggle looks only at the display's power state, never at the trace.
    Set_Channel_Shown(channel, !CH_Data[channel - 1]->powered());
}

// A click on a display in the chart reaches toggleChannel through displayClicked; these methods
// offer the same step for one fixed channel each.
void TForm1::CH1_DataClick() {
    toggleChannel(1);
}
void TForm1::CH2_DataClick() {
    toggleChannel(2);
}
void TForm1::CH3_DataClick() {
    toggleChannel(3);
}
void TForm1::CH4_DataClick() {
    toggleChannel(4);
}
void TForm1::CH5_DataClick() {
    toggleChannel(5);
}
void TForm1::CH6_DataClick() {
    toggleChannel(6);
}
void TForm1::CH7_DataClick() {
    toggleChannel(7);
}
void TForm1::CH8_DataClick() {
    toggleChannel(8);
}
void TForm1::CH9_DataClick() {
    toggleChannel(9);
}
void TForm1::CH10_DataClick() {
    toggleChannel(10);
}

void TForm1::Turn_ON__All_Display() {
    for (int i = 1; i <= 10; ++i)
        Set_Channel_Shown(i, true);
    // The flag tells which of the two methods for all channels ran last. Toggling a single channel
    // does not change it, so it is no measure of what the traces show.
    All_Channels_Off = false;
}

void TForm1::Shutdown_All_Display() {
    for (int i = 1; i <= 10; ++i)
        Set_Channel_Shown(i, false);
    All_Channels_Off = true;
}

void TForm1::Hide_Digital_Num_ItemClick() {
    // The menu item's check was already flipped when it was triggered from the menu.
    QAction* item = menus->Hide_Digital_Num_Item;
    // Gives the state before the command, whichever way it came. With the digits visible, a menu
    // click has already checked the item, so !true gives false; a direct call finds it unchecked
    // and gets false too. Both then check the item and hide the displays.
    const bool wasHidden = sender() == item ? !item->isChecked() : item->isChecked();
    item->setChecked(!wasHidden);
    for (tl::SevenSegmentDisplay* d : CH_Data)
        d->setVisible(wasHidden);
    Digits_Hidden = !wasHidden;
    // Hidden displays give up their column, and the plot gets the wider area.
    Chart1->setRightMargin(wasHidden ? tl::ScopeChart::kDisplayColumnMargin : tl::ScopeChart::kNarrowMargin);
    Chart1->markDirty();
}

void TForm1::Hide_Grid_ItemClick() {
    QAction* item = menus->Hide_Grid_Item;
    // As in Hide_Digital_Num_ItemClick this is the state before the command. It was "hidden", so
    // the same value serves as the new visibility: true shows the grid and clears the check.
    const bool c = sender() == item ? !item->isChecked() : item->isChecked();
    Chart1->setGridVisible(c);
    item->setChecked(!c);
    Chart1->markDirty();
}

// Views are told before the model is emptied and again afterwards, so that one that reads from the
// model can prepare for the change. The flag set first keeps new samples out in between.
void TForm1::Clear_Chart_ItemClick() {
    Clearing_Chart = true;
    try {
        horizontalAxis_->clearStep();
        for (tl::SampleView* view : sampleViews_)
            view->mainChartClearing();
        model_.clear();
        for (tl::SevenSegmentDisplay* d : CH_Data)
            d->setValue(0.0);
        for (tl::SampleView* view : sampleViews_)
            view->mainChartCleared();
    } catch (...) {
        // a failed step skips the rest of the block; the counters below are reset regardless
    }
    frameRateCount_ = 0;
    StatusBar->Fps_Count_Label->setCount(fpsPrefix(), 0);
    sampleIndex_ = 0;
    StatusBar->Rcv_Count_Label->setCount(rcvPrefix(), 0);
    // Must be reached even after an exception above; if the flag stayed set, ingest would discard
    // all later samples.
    Clearing_Chart = false;
    Chart1->markDirty();
}

// ---------------------------------------------------------------- counters, pause, timers

void TForm1::Rcv_Count_LabelDblClick() {
    sampleIndex_ = 0;
    // Written at once, because refreshDisplays rewrites this panel only when a new sample has set
    // countersDirty_.
    StatusBar->Rcv_Count_Label->setCount(rcvPrefix(), 0);
}

void TForm1::Fps_Count_LabelDblClick() {
    frameRateCount_ = 0;
    StatusBar->Fps_Count_Label->setCount(fpsPrefix(), 0);
}

// The button's check state is the one record of the pause; the menu item's check merely follows
// it.
bool TForm1::paused() const {
    return StatusBar->Pause_All_Button->isChecked();
}

// Turns the pause over, whoever calls it, so a caller that wants a certain state has to ask
// paused() first. setChecked does not emit clicked, so the button's own handler does not run from
// here.
void TForm1::Pause_All_ItemClick() {
    const bool now = !paused();
    QToolButton* button = StatusBar->Pause_All_Button;
    // The latching group refuses to release its only button; releasing goes around it.
    if (QButtonGroup* g = button->group(); g && !now) {
        g->setExclusive(false);
        button->setChecked(false);
        g->setExclusive(true);
    } else {
        button->setChecked(now);
    }
    menus->Pause_All_Item->setChecked(now);
    if (now)
        droppedWhilePaused_ = 0; // each pause counts its own
}

void TForm1::TimerxTimer1() {
    StatusBar->Fps_Count_Label->setCount(fpsPrefix(), frameRateCount_);
    frameRateCount_ = 0;
}

// The timer repeats by nature; stopping it here makes each notice a single run.
void TForm1::TimerxTimer3() {
    Timerx3->stop();
    SkinForm->hideNotice();
}

// Work per tick does not grow with the frame rate: however many samples came in since the last
// tick, the counter panel is set once and the chart redrawn at most once.
void TForm1::refreshDisplays() {
    if (countersDirty_) {
        StatusBar->Rcv_Count_Label->setCount(rcvPrefix(), sampleIndex_);
        countersDirty_ = false;
    }
    const bool still = paused();
    QWidget* dropped = StatusBar->Paused_Drop_Label;
    if (still && droppedWhilePaused_ > 0)
        StatusBar->Paused_Drop_Label->setCount(pausedDropPrefix(), droppedWhilePaused_);
    // The two sides are equal just when the label is in the wrong state: hidden but wanted (true,
    // true) or shown but not wanted (false, false). In the other cases nothing is touched, which
    // spares a new layout at each tick. isHidden() asks about the label itself, whereas
    // isVisible() would also be false while the window is not shown.
    if (const bool show = still && droppedWhilePaused_ > 0; dropped->isHidden() == show)
        dropped->setVisible(show);
    if (still && menus->Keep_Receiving_Item->isChecked())
        return; // the traces grow behind a display that stands still
    // The window is pushed before the redraw, so that the chart is painted with the range that
    // belongs to the newest samples.
    horizontalAxis_->pushToChart(*Chart1);
    Chart1->refreshIfDirty();
    for (tl::SampleView* view : sampleViews_)
        view->refreshView();
    linkHealthTip_->refresh();
    chartAnnouncer->refresh();
    publishing_->tick();
}

tl::DecodeCounters TForm1::linkStats() const {
    return capture_->counters();
}

tl::ByteLink* TForm1::link() const {
    return capture_->link();
}

// Puts together the text for the tip on the receive counter: the link's own state first, then a
// line each for reconnecting and publishing if they have something to say. Text in the baud box
// that is no number is passed on as 0.
QString TForm1::linkHealthText() const {
    QString text = capture_->healthText(StatusBar->Baud_ComboBox->currentText().toInt());
    if (const QString reopened = reconnect_->healthText(); !reopened.isEmpty())
        text += QLatin1Char('\n') + reopened;
    if (const QString published = publishing_->healthText(); !published.isEmpty())
        text += QLatin1Char('\n') + published;
    return text;
}

// ---------------------------------------------------------------- window commands

void TForm1::SYS_ShutDown_ItemClick() {
    // Closing leads through closeEvent to FormClose, which is where the settings are saved;
    // quitting in another way would skip that.
    close();
}
void TForm1::Menu_Exit_ItemClick() {
    close();
}
void TForm1::Close_Form_ItemClick() {
    close();
}
void TForm1::SYS_Hide_Form_ItemClick() {
    showMinimized();
}

void TForm1::Show_3D_ItemClick() {
    if (!View_3D_Form)
        return;
    View_3D_Form->show();
    View_3D_Form->raise();
}

void TForm1::SYS_FullScreen_ItemClick() {
    Full_Screen_ItemClick();
}

void TForm1::Full_Screen_ItemClick() {
    windowCommands_->toggleFullScreen();
}

bool TForm1::fullScreen() const {
    return windowCommands_->fullScreen();
}

void TForm1::OnTop_ButtonClick() {
    // The button's down state has already flipped; the window follows it.
    windowCommands_->setOnTop(StatusBar->OnTop_Button->isChecked());
}

void TForm1::toggleOnTop() {
    // No click has flipped the button here, so the wanted state is the opposite of what it shows,
    // unlike in OnTop_ButtonClick.
    windowCommands_->setOnTop(!StatusBar->OnTop_Button->isChecked());
}

void TForm1::leaveOnTop() {
    windowCommands_->setOnTop(false);
}

void TForm1::FormKeyUp(QKeyEvent* e) {
    shortcuts_->keyUp(*e);
}

void TForm1::Show_3D_Chart_ItemClick() {
    if (!_3D_Chart_Form)
        return;
    _3D_Chart_Form->show();
    _3D_Chart_Form->raise();
}

void TForm1::SYS_About_ItemClick() {
    // The about window pauses the display, whatever its state, and does not resume it.
    if (!paused())
        Pause_All_ItemClick();
    // Needed when the display was paused already and Pause_All_ItemClick was not called, so that
    // the menu agrees with the button.
    menus->Pause_All_Item->setChecked(true);
    if (About_Form)
        tl::MessageSeam::exec(*About_Form);
}

// ---------------------------------------------------------------- data files and pictures

void TForm1::Menu_Save_ItemClick() {
    dataFiles_->Menu_Save_ItemClick();
}
void TForm1::Quick_Save_Data() {
    dataFiles_->Quick_Save_Data();
}
void TForm1::Save_Channel_Data() {
    dataFiles_->Save_Channel_Data();
}
void TForm1::Normal_Load_ItemClick() {
    dataFiles_->loader()->Normal_Load_ItemClick();
}
void TForm1::Quick_Screen_Capture() {
    dataFiles_->Quick_Screen_Capture();
}
void TForm1::snapscreen(int left, int top, int right, int bottom) {
    dataFiles_->snapscreen(left, top, right, bottom);
}

void TForm1::Del_MeClick() {
    // Asked first because Pause_All_ItemClick toggles; without the test a paused display would
    // start to run again behind the dialog.
    if (!paused())
        Pause_All_ItemClick();
    if (Del_Me_Form)
        tl::MessageSeam::exec(*Del_Me_Form);
}

// Runs when the dialog confirms the removal. The flag is set only on success, so after a failed
// removal the settings are saved at closing as usual.
void TForm1::Deltete_Me() {
    if (uninstaller_->Deltete_Me())
        settingsErased_ = true;
}

void TForm1::Show_Air_Form_ItemClick() {
    if (Air_Form)
        Air_Form->showView();
}

// ---------------------------------------------------------------- chart mouse and measurement tools

bool TForm1::Chart1MouseDown(QMouseEvent* e) {
    // The menu trigger gets each press, even one the measurement tools go on to take; the result
    // comes from the tools alone.
    chartMenuTrigger_->mouseDown(e);
    return measurementTools_->mouseDown(e);
}

bool TForm1::Chart1MouseMove(QMouseEvent* e) {
    chartMenuTrigger_->mouseMove();
    const bool taken = measurementTools_->mouseMove(e);
    // Read after mouseMove has handled the event, so that the figures belong to the present
    // position of the pointer.
    showPrefixed(StatusBar->Current_X_data_Show, TL_PHRASE("TForm1", " X："), measurementTools_->readoutX());
    showPrefixed(StatusBar->Current_Y_data_Show, TL_PHRASE("TForm1", " Y："), measurementTools_->readoutY());
    return taken;
}

bool TForm1::Chart1MouseUp(QMouseEvent* e) {
    // On release the tools come first, the reverse of the press, and their answer is kept until
    // the menu trigger has had the event too.
    const bool taken = measurementTools_->mouseUp(e);
    chartMenuTrigger_->mouseUp(e);
    return taken;
}

void TForm1::Horizontal_Axis_Cal_ItemClick() {
    // The toggle returns the new state, and the item is set to it. This overwrites the check Qt
    // flipped on a menu click, so item and band agree however the command was given. The other
    // three tool commands work in the same way.
    menus->Horizontal_Axis_Cal_Item->setChecked(measurementTools_->toggleHorizontalBand());
}

void TForm1::Vertical_Axis_Cal_ItemClick() {
    menus->Vertical_Axis_Cal_Item->setChecked(measurementTools_->toggleVerticalBand());
}

void TForm1::Horizontal_Line_Change() {
    measurementTools_->Horizontal_Line_Change();
}

void TForm1::Vertical_Line_Change() {
    measurementTools_->Vertical_Line_Change();
}

void TForm1::Cross_Check_Axis_ItemClick() {
    menus->Cross_Check_Axis_Item->setChecked(measurementTools_->toggleCrossHair());
}

void TForm1::Zoom_Scope_ItemClick() {
    menus->Zoom_Scope_Item->setChecked(measurementTools_->toggleMagnifier());
}

void TForm1::CHeck_Updata_ItemClick() {
    leaveOnTop(); // the window on top would cover the modal window
    if (!paused())
        Pause_All_ItemClick();
    // Open_Port_ButtonClick toggles, so it may be called only while the port is open. Going
    // through it also ends the reconnect watch, stops the rate timer and informs recording and
    // publishing, which closing the link directly would leave out.
    if (portOpen())
        Open_Port_ButtonClick();
    if (Res_Updata_Form)
        tl::MessageSeam::exec(*Res_Updata_Form);
}

void TForm1::Channel_Alone_ItemClick() {
    if (Chart_Alone_Form)
        Chart_Alone_Form->showView();
}
