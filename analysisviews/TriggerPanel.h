#pragma once
// The trigger panel: the trigger's settings, its state, re-arming and the pinned windows.

#include "ChannelTraces.h"
#include "PinnedWindows.h"
#include "TriggerEngine.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tl {

/// Follows the source trace on the display tick (the engine is O(1) per sample), so capture goes on
/// untouched while the trigger waits; the main chart asks window() what to show.
class TriggerPanel : public QWidget {
    Q_OBJECT
public:
    explicit TriggerPanel(ChannelTraces traces, QWidget* parent = nullptr);

    /// The trigger is in use: the chart shows its windows.
    bool triggerOn() const;
    void setTriggerOn(bool on);
    void setSettings(const TriggerSettings& s);
    TriggerSettings settings() const;

    /// Display tick: reads the new samples of the source trace.
    void refresh();
    /// The window to show now, or none (trigger off, or nothing triggered yet in Normal and Single).
    std::optional<TriggerWindow> window() const;
    TriggerState state() const { return engine_.state(); }
    const TriggerEngine& engine() const { return engine_; }
    /// The state's word in the interface language ("armed", "triggered", "held").
    static QString stateText(TriggerState state);

    const PinnedWindows& pins() const { return pins_; }
    /// Keeps the window shown now under the next label; false when there is none.
    bool pinCurrent();
    QListWidget* pinList() const { return pinList_; }

signals:
    void stateChanged(tl::TriggerState state);
    /// window() changed: a new trigger, or the trigger switched on or off.
    void windowChanged();
    void viewPinnedRequested(int index);
    void savePinnedRequested(int index);

private:
    void applySettings();
    void showState();

    ChannelTraces traces_;
    TriggerEngine engine_;
    PinnedWindows pins_;
    std::optional<TriggerWindow> lastWindow_;
    TriggerState lastState_ = TriggerState::Armed;
    int pinCounter_ = 0;

    QCheckBox* on_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* edge_ = nullptr;
    QDoubleSpinBox* level_ = nullptr;
    QDoubleSpinBox* hysteresis_ = nullptr;
    QSpinBox* pre_ = nullptr;
    QSpinBox* length_ = nullptr;
    QComboBox* mode_ = nullptr;
    QPushButton* rearm_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* span_ = nullptr; ///< the window length in seconds, when a sample period is known
    QListWidget* pinList_ = nullptr;
};

} // namespace tl
