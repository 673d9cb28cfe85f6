/*
 * Switches the chart's horizontal axis between sample numbers and seconds, and settles how many
 * seconds one sample lasts. Menu commands change the mode or period, store both, and then call
 * apply(), which hands the resulting axis to the ticker and the measurement tools. Block arrivals
 * only update an estimate; the display refresh carries it to the axis, along with a period changed
 * in the model or a newly opened link.
 */
#include "TimeAxisControl.h"

#include "ByteLink.h"
#include "Capture.h"
#include "ConfigurationKey.h"
#include "MainMenus.h"
#include "MeasurementTools.h"
#include "Retranslation.h"
#include "ScopeChart.h"
#include "SecondsTicker.h"
#include "SettingsStore.h"
#include "TForm1.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

#include <cmath>

namespace tl {

namespace {

QAction* menuItem(QMenu* menu, const char* name, Phrase caption, bool checkable) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    bindText(a, caption);
    return a;
}

} // namespace

TimeAxisControl::TimeAxisControl(TForm1& form)
    : QObject(&form), form_(form), ticker_(QSharedPointer<SecondsTicker>::create()) {
    QMenu* menu = form.mainMenus()->Chart_Menu;
    menu->addSeparator();
    indexItem_ = menuItem(menu, "Sample_Index_Axis_Item", TL_PHRASE("tl::TimeAxisControl", "样本序号"), true);
    secondsItem_ = menuItem(menu, "Seconds_Axis_Item", TL_PHRASE("tl::TimeAxisControl", "时间 (秒)"), true);
    periodItem_ = menuItem(menu, "Sample_Period_Item", TL_PHRASE("tl::TimeAxisControl", "采样周期…"), false);
    // The group is exclusive, so choosing one item unchecks the other. The setChecked() calls
    // elsewhere don't emit triggered, so they can't re-enter setMode().
    auto* group = new QActionGroup(this);
    group->addAction(indexItem_);
    group->addAction(secondsItem_);
    indexItem_->setChecked(true);
    connect(indexItem_, &QAction::triggered, this, [this] { setMode(TimeAxis::Mode::SampleIndex); });
    connect(secondsItem_, &QAction::triggered, this, [this] { setMode(TimeAxis::Mode::Seconds); });
    connect(periodItem_, &QAction::triggered, this, &TimeAxisControl::askSamplePeriod);

    // The axis shares this ticker object, so apply() only has to update it and never sets it
    // again.
    form.chart()->xAxis->setTicker(ticker_);
    SettingsStore store;
    if (store.openKey(config::kKey, false)) {
        if (store.readInteger(kModeSetting).value_or(0) == 1)
            mode_ = TimeAxis::Mode::Seconds;
        const double period = store.readFloat(kPeriodSetting).value_or(0);
        // The comparison rejects zero, negatives and NaN; isfinite() rejects infinity. The value
        // goes straight to the model because setSamplePeriod() would write the settings back.
        if (period > 0 && std::isfinite(period)) {
            ownPeriod_ = period;
            form.model().setSamplePeriod(period);
        }
        store.closeKey();
    }
    secondsItem_->setChecked(mode_ == TimeAxis::Mode::Seconds);
    indexItem_->setChecked(mode_ == TimeAxis::Mode::SampleIndex);
    apply();
    form.addSampleView(this);
}

TimeAxisControl::~TimeAxisControl() = default;

void TimeAxisControl::setMode(TimeAxis::Mode mode) {
    mode_ = mode;
    secondsItem_->setChecked(mode == TimeAxis::Mode::Seconds);
    indexItem_->setChecked(mode == TimeAxis::Mode::SampleIndex);
    remember();
    apply();
}

void TimeAxisControl::setSamplePeriod(double seconds) {
    // An unusable value such as -1 or NaN becomes 0, and periodInForce() then falls back to the
    // arrival estimate.
    ownPeriod_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    form_.model().setSamplePeriod(ownPeriod_);
    remember();
    apply();
}

// The field starts with the model's period, whatever its source. Cancelling or entering text that
// does not parse changes nothing, while blank text clears the period.
void TimeAxisControl::askSamplePeriod() {
    const double period = form_.model().samplePeriod();
    bool ok = false;
    const QString typed = QInputDialog::getText(
        &form_, TL_PHRASE("tl::TimeAxisControl", "采样周期").text(),
        TL_PHRASE("tl::TimeAxisControl", "两个样本之间的时间（如 0.001、1 ms）或采样率（如 1000 Hz）；留空则不设：")
            .text(),
        QLineEdit::Normal, period > 0 ? QString::fromStdString(secondsNumber(period)) : QString(), &ok);
    if (!ok)
        return;
    if (typed.trimmed().isEmpty()) {
        setSamplePeriod(0);
        return;
    }
    if (const auto p = parsePeriodText(typed.toStdString()))
        setSamplePeriod(*p);
}

void TimeAxisControl::remember() {
    SettingsStore store;
    if (!store.openKey(config::kKey, true))
        return;
    store.writeInteger(kModeSetting, mode_ == TimeAxis::Mode::Seconds ? 1 : 0);
    store.writeFloat(kPeriodSetting, ownPeriod_);
    store.closeKey();
}

// Runs at each refresh; the early return keeps it to one connection per link. A new link starts
// its estimate from nothing.
void TimeAxisControl::followLink() {
    ByteLink* link = form_.capture().link();
    if (link == watchedLink_)
        return;
    watchedLink_ = link;
    arrival_.reset();
    arrivalInUse_ = 0;
    if (!link)
        return;
    // Connected after the capture's own slot: the block's samples are in the model when this runs.
    connect(link, &ByteLink::blockReceived, this, [this](const QByteArray&, qint64 arrivalUs) {
        arrival_.observe(arrivalUs, form_.model().longestTrace());
        followArrival();
    });
}

void TimeAxisControl::followArrival() {
    // The estimate wanders with the link's timing: what shows seconds follows it by whole percents only.
    constexpr double kArrivalStep = 0.01;
    const double estimate = arrival_.period();
    // The comparison is with the value in use, so slow drift adds up until it counts: at 0.01 s,
    // 0.01005 is ignored and 0.0102 is taken. A first estimate, or the loss of one, is taken at
    // once.
    if (estimate <= 0 || arrivalInUse_ <= 0 || std::abs(estimate - arrivalInUse_) >= kArrivalStep * arrivalInUse_)
        arrivalInUse_ = estimate;
}

void TimeAxisControl::mainChartCleared() {
    arrival_.reset();
    arrivalInUse_ = 0;
}

double TimeAxisControl::periodInForce() const {
    const double own = form_.model().samplePeriod();
    return own > 0 ? own : arrivalInUse_;
}

void TimeAxisControl::refreshView() {
    followLink();
    apply();
}

// Runs at every refresh, so an unchanged axis must return early or the chart would be marked dirty
// each time.
void TimeAxisControl::apply() {
    const TimeAxis axis(mode_, periodInForce());
    if (axis.mode() == applied_.mode() && axis.period() == applied_.period())
        return;
    applied_ = axis;
    ticker_->setTimeAxis(axis);
    form_.measurementTools()->setTimeAxis(axis);
    form_.chart()->markDirty();
}

} // namespace tl
