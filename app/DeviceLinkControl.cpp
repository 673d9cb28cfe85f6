/*
 * Connects what a device says about itself with the window. Text lines feed the device session,
 * its description sets model titles, and the display refresh carries titles and units from the
 * model to the legend, trace names and tooltips. The refresh also watches the link for opening and
 * closing. Since display code reads from the model, titles from other sources appear the same way.
 */
#include "DeviceLinkControl.h"

#include "ByteLink.h"
#include "ChannelNaming.h"
#include "DeviceControls.h"
#include "LinkHealthTip.h"
#include "MainMenus.h"
#include "RawRecordingControl.h"
#include "Retranslation.h"
#include "SampleModel.h"
#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "TForm1.h"
#include "TimeAxis.h"
#include "TracePlottable.h"

#include <QAction>
#include <QMenu>

namespace tl {

namespace {

QString defaultTitle(int channel) {
    return QStringLiteral("CH%1").arg(channel);
}

QAction* menuItem(QMenu* menu, QAction* before, const char* name, Phrase caption) {
    auto* a = new QAction(menu);
    a->setObjectName(QLatin1String(name));
    bindText(a, caption);
    menu->insertAction(before, a);
    return a;
}

} // namespace

// The device controls get a function rather than a pointer to the link, so they can ask the form
// for its current link each time. The menus, raw recording item, chart and health tip are used
// here and must already exist in the form.
DeviceLinkControl::DeviceLinkControl(TForm1& form, std::function<QString(int)> userTitle)
    : QObject(&form), form_(form), userTitle_(std::move(userTitle)),
      controls_(new device::DeviceControls(
          form.model(), [&form] { return form.link(); }, &form)) {
    // Beside the other link commands; the raw recording switch stays the last item of the menu.
    QMenu* menu = form.mainMenus()->Menu_PopupMenu;
    // Both items go in front of this one, so their order in the menu is the order of the two calls
    // below.
    QAction* before = form.rawRecording()->Raw_Record_Item;
    sendItem_ = menuItem(menu, before, "Send_Panel_Item", TL_PHRASE("tl::DeviceLinkControl", "发送面板"));
    variablesItem_ = menuItem(menu, before, "Device_Variables_Item", TL_PHRASE("tl::DeviceLinkControl", "设备变量"));
    connect(sendItem_, &QAction::triggered, controls_, &device::DeviceControls::showSendPanel);
    connect(variablesItem_, &QAction::triggered, controls_, &device::DeviceControls::showVariablesPanel);

    connect(&form, &TForm1::textLineReceived, this, [this](const QString& line) {
        followLink(); // a device describes itself at once after an open, before the next display tick
        controls_->takeTextLine(line.toStdString());
    });
    connect(controls_, &device::DeviceControls::descriptionChanged, this, &DeviceLinkControl::applyTitles);
    QCPLegend* legend = form.chart()->legend;
    legend->setBrush(QColor(0, 0, 0, 170));
    legend->setBorderPen(QPen(Qt::gray));
    legend->setTextColor(Qt::white);
    // Element 0 of the axis rectangle's inset layout is the legend that QCustomPlot places there
    // by default.
    form.chart()->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    form.linkHealthTip()->addText([this] { return healthText(); });
    form.addSampleView(this);
}

DeviceLinkControl::~DeviceLinkControl() = default;

// An empty user title is treated as the default one, so clearing a title counts the same as never
// having set it. The device's name for the channel goes in as the third choice for the naming rule
// to weigh.
QString DeviceLinkControl::shownTitle(int channel) const {
    const QString user = userTitle_ ? userTitle_(channel) : QString();
    const std::string shown = device::shownTitle((user.isEmpty() ? defaultTitle(channel) : user).toStdString(),
                                                 defaultTitle(channel).toStdString(),
                                                 controls_->session().description().channelName(channel));
    return QString::fromStdString(shown);
}

QString DeviceLinkControl::unit(int channel) const {
    return QString::fromStdString(controls_->session().description().channelUnit(channel));
}

// Returns an empty text when the description holds no name, period or variable. The period
// sentence is added just for a known period: 500 µs is passed on as 0.0005 s along with the
// original 500.
QString DeviceLinkControl::healthText() const {
    const device::DeviceDescription& d = controls_->session().description();
    int named = 0;
    for (int c = 1; c <= device::kChannels; ++c)
        named += d.channelName(c).empty() ? 0 : 1;
    if (named == 0 && d.periodUs() == 0 && d.variables().empty())
        return {};
    QString text = TL_PHRASE("tl::DeviceLinkControl", "设备：%1 个通道已命名，%2 个变量")
                       .text()
                       .arg(named)
                       .arg(d.variables().size());
    if (d.periodUs() != 0)
        text += TL_PHRASE("tl::DeviceLinkControl", "，采样周期 %1 s（%2 µs）")
                    .text()
                    .arg(QString::fromStdString(secondsNumber(d.periodUs() * 1e-6)))
                    .arg(d.periodUs());
    return text;
}

// The order matters: the link state is settled first, then titles are written, and the version is
// compared last, so a title written in this pass can be shown in the same refresh.
void DeviceLinkControl::refreshView() {
    followLink();
    applyTitles(); // the user may have retitled a channel since
    if (form_.model().descriptionVersion() != shownVersion_ || activeTraces() != shownActive_)
        showTitles();
}

// Reports changes, not states. A missing link and a closed one both become null, so repeated calls
// do nothing until the open link differs from the remembered one. That lets both the refresh and
// each text line call it.
void DeviceLinkControl::followLink() {
    ByteLink* link = form_.link();
    ByteLink* open = link && link->isOpen() ? link : nullptr;
    if (open == followed_)
        return;
    followed_ = open;
    if (open)
        controls_->linkOpened();
    else
        controls_->linkClosed();
}

void DeviceLinkControl::applyTitles() {
    SampleModel& model = form_.model();
    for (int c = 1; c <= device::kChannels; ++c) {
        if (controls_->session().description().channelName(c).empty())
            continue; // titles from elsewhere (a loaded file, stream names) stay
        const std::string title = shownTitle(c).toStdString();
        // Writes only a differing title, as this runs at each display refresh.
        if (model.title(c - 1) != title)
            model.setTitle(c - 1, title);
    }
}

void DeviceLinkControl::showTitles() {
    const SampleModel& model = form_.model();
    ScopeChart* chart = form_.chart();
    bool anyTitle = false;
    // The legend is rebuilt from empty, which also drops entries of traces that are no longer
    // active.
    chart->legend->clearItems();
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        const QString title = QString::fromStdString(model.title(k));
        const QString u = QString::fromStdString(model.unit(k));
        // On channel 3, title "Temp" with unit "V" gives "Temp [V]", an empty title with that unit
        // gives "CH3 [V]", and neither leaves the label empty. An empty label means no legend
        // entry and no tooltip, while the trace name still falls back to "CH3".
        const QString label =
            u.isEmpty() ? title : (title.isEmpty() ? defaultTitle(k + 1) : title) + QStringLiteral(" [%1]").arg(u);
        TracePlottable* trace = chart->series(k);
        trace->setName(label.isEmpty() ? defaultTitle(k + 1) : label);
        // The seven segments cannot show a unit: the tooltip names the channel with it.
        form_.digitDisplays()[static_cast<std::size_t>(k)]->setToolTip(label);
        if (!label.isEmpty() && chart->traceActive(k)) {
            trace->addToLegend();
            anyTitle = true;
        }
    }
    // The legend measures its names at every layout update: it is there only while a shown channel is named.
    chart->legend->setVisible(anyTitle);
    chart->markDirty();
    // Remembers what was just drawn; refreshView() compares against both values and skips this
    // work while they hold.
    shownVersion_ = model.descriptionVersion();
    shownActive_ = activeTraces();
}

// Packs the active traces into bits, trace k in bit k: traces 0 and 2 give 1 + 4 = 5. One
// comparison then reveals a trace switched on or off.
unsigned DeviceLinkControl::activeTraces() const {
    unsigned mask = 0;
    for (int k = 0; k < SampleModel::kChannels; ++k)
        mask |= form_.chart()->traceActive(k) ? 1u << k : 0u;
    return mask;
}

} // namespace tl
