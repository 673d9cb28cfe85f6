#include "ScopeAnalysis.h"

#include "Retranslation.h"

#include "ChannelSource.h"
#include "DataFilesControl.h"
#include "FourierWindow.h"
#include "HorizontalAxisControl.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "PinnedWindowView.h"
#include "ScopeChart.h"
#include "StatusPanel.h"
#include "TForm1.h"
#include "TimeAxisControl.h"
#include "TriggerPanel.h"
#include "XyWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

namespace tl {

namespace {

ChannelTraces withPeriod(const SampleModel& model, std::shared_ptr<std::function<double()>> period) {
    ChannelTraces traces = ChannelTraces::of(model);
    traces.samplePeriod = [period = std::move(period)] { return (*period)(); };
    return traces;
}

} // namespace

ScopeAnalysis::ScopeAnalysis(TForm1& form)
    : QObject(&form),
      triggerPeriod_(std::make_shared<std::function<double()>>(ChannelTraces::of(form.model()).samplePeriod)),
      chart_(form.chart()), horizontal_(form.horizontalAxis()),
      trigger_(new TriggerPanel(withPeriod(form.model(), triggerPeriod_), &form)),
      spectrum_(new FourierWindow(ChannelTraces::of(form.model()), &form)),
      xy_(new XyWindow(ChannelTraces::of(form.model()), &form)),
      status_(new StatusPanel(tr(" Trigger: off"), tr(" Trigger: triggered "), form.statusBar())) {
    status_->setObjectName("Trigger_Status_Label");
    status_->setGrowsToFit(true); // its width was measured in the language of the start
    // After the frame-rate panel: the other counters of the capture sit there.
    if (auto* row = qobject_cast<QHBoxLayout*>(form.statusBar()->layout()))
        row->insertWidget(row->indexOf(form.statusBar()->Fps_Count_Label) + 1, status_);
    status_->hide();
    Retranslation::instance().onChange(status_, [this] { showTriggerState(); });

    auto makeItems = [this](QMenu* menu, QAction*& triggerItem, QAction*& spectrumItem, QAction*& xyItem,
                            const char* suffix) {
        menu->addSeparator();
        triggerItem = menu->addAction(QString());
        bindText(triggerItem, TL_PHRASE("tl::ScopeAnalysis", "Trigger…"));
        triggerItem->setObjectName(QStringLiteral("Trigger_Item%1").arg(QLatin1String(suffix)));
        spectrumItem = menu->addAction(QString());
        bindText(spectrumItem, TL_PHRASE("tl::ScopeAnalysis", "Spectrum…"));
        spectrumItem->setObjectName(QStringLiteral("Spectrum_Item%1").arg(QLatin1String(suffix)));
        xyItem = menu->addAction(QString());
        bindText(xyItem, TL_PHRASE("tl::ScopeAnalysis", "XY…"));
        xyItem->setObjectName(QStringLiteral("XY_Item%1").arg(QLatin1String(suffix)));
        connect(triggerItem, &QAction::triggered, this, [this] { showWindow(trigger_); });
        connect(spectrumItem, &QAction::triggered, this, [this] { showWindow(spectrum_); });
        connect(xyItem, &QAction::triggered, this, [this] { showWindow(xy_); });
    };
    makeItems(form.mainMenus()->Extensions_Menu, triggerItem_, spectrumItem_, xyItem_, "");
    makeItems(form.mainMenus()->Chart_Menu, chartTriggerItem_, chartSpectrumItem_, chartXyItem_, "_Chart");
    // The key works in the main window whatever has the focus there; the menu item shows it.
    triggerItem_->setShortcut(QKeySequence(kTriggerKey));
    triggerItem_->setShortcutContext(Qt::WindowShortcut);
    form.addAction(triggerItem_);
    chartTriggerItem_->setShortcut(QKeySequence(kTriggerKey));
    chartTriggerItem_->setShortcutContext(Qt::WidgetShortcut); // shown only; the main window's item acts

    // The spectrum's "shown window" is the triggered window while there is one, else the chart's range.
    spectrum_->setShownWindow([this]() -> std::optional<std::pair<std::size_t, std::size_t>> {
        if (const auto w = trigger_->window()) {
            const auto begin = static_cast<std::size_t>(std::max<std::int64_t>(w->start, 0));
            return std::pair{begin, static_cast<std::size_t>(std::max<std::int64_t>(w->end(), 0)) - begin};
        }
        const QCPRange r = chart_->xAxis->range();
        const auto begin = static_cast<std::size_t>(std::max(r.lower, 0.0));
        const auto end = static_cast<std::size_t>(std::max(r.upper + 1, 0.0));
        return std::pair{begin, end > begin ? end - begin : 0};
    });

    connect(trigger_, &TriggerPanel::viewPinnedRequested, this, [this, &form](int index) {
        auto* view = new PinnedWindowView(trigger_->pins().at(static_cast<std::size_t>(index)), &form);
        view->show();
    });
    // Saved through the program's save dialog: the data layouts from the pin's copy, the pictures
    // of the pin drawn as its view draws it.
    connect(trigger_, &TriggerPanel::savePinnedRequested, this, [this, &form](int index) {
        const PinnedWindow& pin = trigger_->pins().at(static_cast<std::size_t>(index));
        VectorChannelSource source;
        for (int k = 0; k < PinnedWindow::kChannels; ++k)
            source.channels[static_cast<std::size_t>(k)] = pin.channels[static_cast<std::size_t>(k)];
        source.period = form.model().samplePeriod();
        PinnedWindowView picture(pin);
        form.dataFiles()->saveChannels(source, *picture.plot());
    });
    connect(trigger_, &TriggerPanel::windowChanged, this, &ScopeAnalysis::alignChart);
    form.addSampleView(this);
}

ScopeAnalysis::~ScopeAnalysis() = default;

void ScopeAnalysis::followTimeAxis(const TimeAxisControl& axis) {
    *triggerPeriod_ = [axis = QPointer<const TimeAxisControl>(&axis), fallback = *triggerPeriod_] {
        return axis ? axis->periodInForce() : fallback();
    };
}

void ScopeAnalysis::showWindow(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void ScopeAnalysis::refreshView() {
    trigger_->refresh();
    alignChart(); // also when the trigger went off with no window shown, which changes no window
    spectrum_->refresh();
    xy_->refresh();
    showTriggerState();
}

void ScopeAnalysis::showTriggerState() {
    // Shown only while the trigger is on: the status bar has no room to spare in its usual layout.
    status_->setVisible(trigger_->triggerOn());
    status_->setText(trigger_->triggerOn() ? tr(" Trigger: %1").arg(TriggerPanel::stateText(trigger_->state()))
                                           : tr(" Trigger: off"));
}

void ScopeAnalysis::alignChart() {
    const auto w = trigger_->window();
    if (w == aligned_)
        return;
    if (w) {
        if (!aligned_)
            horizontal_->Auto_Dot_Dis_ItemClick();
        chart_->setBottomAutomatic(false);
        chart_->setBottomRange(static_cast<double>(w->start), static_cast<double>(w->end() - 1));
    } else if (!trigger_->triggerOn()) {
        chart_->setBottomAutomatic(true);
    } else {
        return; // re-armed with nothing triggered yet: the last window stays on screen
    }
    chart_->markDirty();
    aligned_ = w;
}

} // namespace tl
