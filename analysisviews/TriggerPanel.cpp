/*
 * Builds the trigger's controls and runs engine_ over the source trace. A changed control leads to
 * applySettings(), which hands the whole settings to the engine and calls refresh(); the display
 * tick calls refresh() as well. There the engine reads the trace, the texts are renewed, and
 * signals go out when the state or the window differs from the last one announced. Rows of
 * pinList_ serve as indexes into pins_, so the two must change together.
 */
#include "TriggerPanel.h"

#include "Retranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace tl {

TriggerPanel::TriggerPanel(ChannelTraces traces, QWidget* parent)
    : QWidget(parent, Qt::Window), traces_(std::move(traces)) {
    setObjectName("Trigger_Form");
    bindWindowTitle(this, TL_PHRASE("tl::TriggerPanel", "Trigger"));
    Retranslation::instance().onChange(this, [this] { showState(); }); // the state and span texts

    on_ = new QCheckBox(this);
    bindText(on_, TL_PHRASE("tl::TriggerPanel", "Trigger on"));
    on_->setObjectName("Trigger_On");
    source_ = new QComboBox(this);
    source_->setObjectName("Trigger_Source");
    // Items are added in channel order because the item index is used as the trace index: CH1 is
    // 0, CH10 is 9.
    for (int k = 1; k <= 10; ++k)
        source_->addItem(QStringLiteral("CH%1").arg(k));
    edge_ = new QComboBox(this);
    edge_->setObjectName("Trigger_Edge");
    // The order of the items must match the values of TriggerEdge, since settings() casts the
    // index to it.
    bindItems(edge_, {TL_PHRASE("tl::TriggerPanel", "Rising"), TL_PHRASE("tl::TriggerPanel", "Falling"),
                      TL_PHRASE("tl::TriggerPanel", "Either")});
    // settings() narrows level and hysteresis to float, so the boxes stop at the largest float and
    // the cast cannot overflow.
    const double big = std::numeric_limits<float>::max();
    level_ = new QDoubleSpinBox(this);
    level_->setObjectName("Trigger_Level");
    level_->setRange(-big, big);
    level_->setDecimals(4);
    hysteresis_ = new QDoubleSpinBox(this);
    hysteresis_->setObjectName("Trigger_Hysteresis");
    hysteresis_->setRange(0, big);
    hysteresis_->setDecimals(4);
    pre_ = new QSpinBox(this);
    pre_->setObjectName("Trigger_Pre");
    pre_->setRange(0, 100);
    pre_->setValue(50);
    pre_->setSuffix(QStringLiteral(" %"));
    length_ = new QSpinBox(this);
    length_->setObjectName("Trigger_Window");
    length_->setRange(2, 1 << 22);
    length_->setValue(1000);
    mode_ = new QComboBox(this);
    mode_->setObjectName("Trigger_Mode");
    // The same rule as for the edge: an item's index is cast to TriggerMode.
    bindItems(mode_, {TL_PHRASE("tl::TriggerPanel", "Auto"), TL_PHRASE("tl::TriggerPanel", "Normal"),
                      TL_PHRASE("tl::TriggerPanel", "Single")});
    rearm_ = new QPushButton(this);
    bindText(rearm_, TL_PHRASE("tl::TriggerPanel", "Re-arm"));
    rearm_->setObjectName("Trigger_Rearm");
    state_ = new QLabel(this);
    state_->setObjectName("Trigger_State");

    auto* form = new QFormLayout;
    form->addRow(on_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Source"), this, source_), source_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Edge"), this, edge_), edge_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Level"), this, level_), level_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Hysteresis"), this, hysteresis_), hysteresis_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Pre-trigger"), this, pre_), pre_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Window (samples)"), this, length_), length_);
    span_ = new QLabel(this);
    span_->setObjectName("Trigger_Window_Seconds");
    form->addRow(QString(), span_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "Mode"), this, mode_), mode_);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(state_, 1);
    stateRow->addWidget(rearm_);
    form->addRow(boundLabel(TL_PHRASE("tl::TriggerPanel", "State"), this), stateRow);

    pinList_ = new QListWidget(this);
    pinList_->setObjectName("Trigger_Pins");
    bindAccessibleName(pinList_, TL_PHRASE("tl::TriggerPanel", "Pinned windows"));
    auto* pin = new QPushButton(this);
    bindText(pin, TL_PHRASE("tl::TriggerPanel", "Pin"));
    pin->setObjectName("Trigger_Pin");
    auto* view = new QPushButton(this);
    bindText(view, TL_PHRASE("tl::TriggerPanel", "View"));
    view->setObjectName("Trigger_View");
    auto* save = new QPushButton(this);
    bindText(save, TL_PHRASE("tl::TriggerPanel", "Save…"));
    save->setObjectName("Trigger_Save");
    auto* remove = new QPushButton(this);
    bindText(remove, TL_PHRASE("tl::TriggerPanel", "Remove"));
    remove->setObjectName("Trigger_Remove");
    auto* pinButtons = new QHBoxLayout;
    for (auto* b : {pin, view, save, remove})
        pinButtons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(boundLabel(TL_PHRASE("tl::TriggerPanel", "Pinned windows"), this));
    layout->addWidget(pinList_, 1);
    layout->addLayout(pinButtons);

    // The connections come after the starting values, so filling the controls above does not run
    // applySettings() on a half-built panel.
    auto changed = [this] { applySettings(); };
    connect(on_, &QCheckBox::toggled, this, changed);
    connect(source_, &QComboBox::currentIndexChanged, this, changed);
    connect(edge_, &QComboBox::currentIndexChanged, this, changed);
    connect(level_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(hysteresis_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(pre_, &QSpinBox::valueChanged, this, changed);
    connect(length_, &QSpinBox::valueChanged, this, changed);
    connect(mode_, &QComboBox::currentIndexChanged, this, changed);
    // Refreshing at once shows the state after re-arming without waiting for the next tick.
    connect(rearm_, &QPushButton::clicked, this, [this] {
        engine_.rearm();
        refresh();
    });
    connect(pin, &QPushButton::clicked, this, &TriggerPanel::pinCurrent);
    // Gives -1 when no row is current, which the buttons below test before they use it as an
    // index.
    auto selected = [this] { return pinList_->currentRow(); };
    connect(view, &QPushButton::clicked, this, [this, selected] {
        if (selected() >= 0)
            emit viewPinnedRequested(selected());
    });
    connect(pinList_, &QListWidget::itemDoubleClicked, this,
            [this, selected] { emit viewPinnedRequested(selected()); });
    connect(save, &QPushButton::clicked, this, [this, selected] {
        if (selected() >= 0)
            emit savePinnedRequested(selected());
    });
    connect(remove, &QPushButton::clicked, this, [this, selected] {
        // The row is read once, because taking the item out of the list moves the current row.
        const int row = selected();
        if (row < 0)
            return;
        pins_.remove(static_cast<std::size_t>(row));
        // takeItem() gives up ownership of the item, so it has to be deleted here.
        delete pinList_->takeItem(row);
    });
    // No signal has reached the engine yet; this passes it the starting values and fills the state
    // and span texts.
    applySettings();
}

bool TriggerPanel::triggerOn() const {
    return on_->isChecked();
}

// Goes through the check box, so a real change runs applySettings() by way of toggled, and setting
// the same value again does nothing.
void TriggerPanel::setTriggerOn(bool on) {
    on_->setChecked(on);
}

// Reads the controls afresh on each call; the panel keeps no second copy. Whether the trigger is
// on is not part of the settings.
TriggerSettings TriggerPanel::settings() const {
    TriggerSettings s;
    s.channel = source_->currentIndex();
    s.edge = static_cast<TriggerEdge>(edge_->currentIndex());
    s.level = static_cast<float>(level_->value());
    s.hysteresis = static_cast<float>(hysteresis_->value());
    s.preTriggerPercent = pre_->value();
    s.windowLength = static_cast<std::size_t>(length_->value());
    s.mode = static_cast<TriggerMode>(mode_->currentIndex());
    return s;
}

// The controls limit what they take, so settings() may return something else than s: a
// windowLength of 1 becomes 2, and a level of 0.00004 becomes 0 at four decimals. The on/off box
// is left as it is.
void TriggerPanel::setSettings(const TriggerSettings& s) {
    // Without the blockers each control that changes would hand the engine a mix of new and old
    // settings; applySettings() at the end passes them on once, complete.
    const QSignalBlocker blocks[] = {QSignalBlocker(source_),     QSignalBlocker(edge_), QSignalBlocker(level_),
                                     QSignalBlocker(hysteresis_), QSignalBlocker(pre_),  QSignalBlocker(length_),
                                     QSignalBlocker(mode_)};
    source_->setCurrentIndex(s.channel);
    edge_->setCurrentIndex(static_cast<int>(s.edge));
    level_->setValue(double(s.level));
    hysteresis_->setValue(double(s.hysteresis));
    pre_->setValue(static_cast<int>(s.preTriggerPercent));
    length_->setValue(static_cast<int>(s.windowLength));
    mode_->setCurrentIndex(static_cast<int>(s.mode));
    applySettings();
}

void TriggerPanel::applySettings() {
    const TriggerSettings s = settings();
    // The samples seen keep their places; the new settings look at the samples from here on.
    engine_.setSettings(s);
    // Re-arming by hand is offered in Single mode alone.
    rearm_->setEnabled(s.mode == TriggerMode::Single);
    refresh();
}

// The engine must catch up first, since both the texts and window() are read from it. While the
// trigger is off the trace is not read.
void TriggerPanel::refresh() {
    if (traces_.trace && on_->isChecked())
        engine_.catchUp(traces_.trace(source_->currentIndex()));
    showState();
    const auto w = window();
    // Switching off turns a shown window into none, which counts as a change too. Two empty
    // results in a row are equal and emit nothing.
    if (w != lastWindow_) {
        // Stored before the signal, so a slot that calls refresh() again finds no difference and
        // does not emit without end.
        lastWindow_ = w;
        emit windowChanged();
    }
}

QString TriggerPanel::stateText(TriggerState state) {
    switch (state) {
    case TriggerState::Armed:
        return tr("armed");
    case TriggerState::Triggered:
        return tr("triggered");
    case TriggerState::Held:
        return tr("held");
    }
    // Reached by a value outside the cases above. With no default case, a compiler can warn when
    // an enumerator has no word here.
    return QString::fromLatin1(triggerStateName(state));
}

// Also runs on a language change, because these texts are put together at run time.
void TriggerPanel::showState() {
    // With a sample period the window's span also reads in seconds.
    const double period = traces_.samplePeriod();
    // 1000 samples at a period of 0.001 read "= 1 s"; without a positive period the label is
    // empty.
    span_->setText(period > 0 ? tr("= %1 s").arg(double(length_->value()) * period, 0, 'g', 6) : QString());
    // The state comes from the engine even when the label says off, so stateChanged follows the
    // engine and not the check box.
    const TriggerState s = engine_.state();
    state_->setText(on_->isChecked() ? stateText(s) : tr("off"));
    if (s != lastState_) {
        lastState_ = s;
        emit stateChanged(s);
    }
}

// The check box comes first: a window the engine still holds is not given out while the trigger is
// off.
std::optional<TriggerWindow> TriggerPanel::window() const {
    if (!on_->isChecked())
        return std::nullopt;
    return engine_.window();
}

bool TriggerPanel::pinCurrent() {
    const auto w = window();
    if (!w || !traces_.trace)
        return false;
    // Counted up after the checks, so a failed pin uses no number. The counter never goes back:
    // after removing Window 2 the next one is still Window 3.
    const QString label = tr("Window %1").arg(++pinCounter_);
    const QDateTime now = QDateTime::currentDateTime();
    pins_.pin(traces_, *w, label.toStdString(), now.toMSecsSinceEpoch());
    const double period = traces_.samplePeriod();
    // For trigger point 2500 and a period of 0.001 this reads "trigger at 2.5 s (point 2500)".
    const QString place =
        !w->triggered() ? tr("free-running")
        : period > 0
            ? tr("trigger at %1 s (point %2)").arg(double(w->triggerPoint) * period, 0, 'g', 6).arg(w->triggerPoint)
            : tr("trigger at point %1").arg(w->triggerPoint);
    // One arg() call with three strings replaces all places in one pass, so a percent sign in a
    // translated text is not taken for a place.
    pinList_->addItem(QStringLiteral("%1  %2  %3").arg(label, now.toString(QStringLiteral("HH:mm:ss")), place));
    // Makes the new pin current, so View, Save and Remove act on it.
    pinList_->setCurrentRow(pinList_->count() - 1);
    return true;
}

} // namespace tl
