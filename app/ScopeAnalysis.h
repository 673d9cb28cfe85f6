#pragma once
// The oscilloscope windows of the main window: trigger panel, spectrum and XY, their menu items and
// key, the trigger state in the status bar and the chart aligned on the triggered window.

#include "ChannelTraces.h"
#include "SampleView.h"
#include "TriggerSettings.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class TForm1;

namespace tl {

class HorizontalAxisControl;
class ScopeChart;
class FourierWindow;
class TimeAxisControl;
class StatusPanel;
class TriggerPanel;
class XyWindow;

/// Fed only by the display refresh (no per-sample call). While the trigger is on, the chart's bottom
/// axis shows the triggered window with the trigger point at its fixed place; the horizontal mode is
/// set to automatic spacing meanwhile, since the other modes move the axis every frame, and the
/// automatic axis comes back when the trigger goes off.
class ScopeAnalysis : public QObject, public SampleView {
    Q_OBJECT
public:
    static constexpr int kTriggerKey = Qt::Key_F6;

    /// Reads the window's model; registers itself as a view of the window and hangs its items into its menus.
    explicit ScopeAnalysis(TForm1& form);
    ~ScopeAnalysis() override;

    TriggerPanel* triggerPanel() const { return trigger_; }
    FourierWindow* spectrumWindow() const { return spectrum_; }
    XyWindow* xyWindow() const { return xy_; }
    StatusPanel* triggerStatus() const { return status_; }
    QAction* triggerAction() const { return triggerItem_; }
    QAction* spectrumAction() const { return spectrumItem_; }
    QAction* xyAction() const { return xyItem_; }
    /// The trigger panel and its pinned windows speak seconds with the period the time axis uses
    /// (the arrival estimate included) instead of the model's alone.
    void followTimeAxis(const TimeAxisControl& axis);

    // SampleView
    bool viewShowing() const override { return false; } // no per-sample feed: the model is read at the tick
    void takeSample(std::int32_t, const std::array<float, 10>&) override {}
    void refreshView() override;

private:
    void showWindow(QWidget* w);
    void alignChart();
    void showTriggerState();

    /// Seconds per sample for the trigger panel, shared with its traces (the panel may outlive this object).
    std::shared_ptr<std::function<double()>> triggerPeriod_;
    ScopeChart* chart_;
    HorizontalAxisControl* horizontal_;
    TriggerPanel* trigger_;
    FourierWindow* spectrum_;
    XyWindow* xy_;
    StatusPanel* status_;
    QAction* triggerItem_;
    QAction* spectrumItem_;
    QAction* xyItem_;
    QAction* chartTriggerItem_;
    QAction* chartSpectrumItem_;
    QAction* chartXyItem_;
    std::optional<TriggerWindow> aligned_; ///< the window the chart was last set to
};

} // namespace tl
