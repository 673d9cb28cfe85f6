#pragma once
// The chart menu's time axis: sample numbers or seconds, the capture's sample period, and the
// period measured from the link's block arrival times when none is known.

#include "ArrivalPeriod.h"
#include "SampleView.h"
#include "TimeAxis.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class QAction;
class TForm1;

namespace tl {

class ByteLink;
class SecondsTicker;

/// The period in force is the model's (set here or by the device); without one, the arrival
/// estimate. The mode and the period set here are remembered in the settings at once. The chart's
/// x coordinates stay sample numbers, so the trigger, spectrum and zoom code sees no difference.
class TimeAxisControl : public QObject, public SampleView {
    Q_OBJECT
public:
    static inline const QLatin1String kModeSetting{"TimeAxisMode"};   ///< integer: 0 samples, 1 seconds
    static inline const QLatin1String kPeriodSetting{"SamplePeriod"}; ///< 8-byte double, seconds; 0 none

    /// Reads the remembered mode and period, hangs its items into the chart menu and follows the model.
    explicit TimeAxisControl(TForm1& form);
    ~TimeAxisControl() override;

    QAction* sampleIndexAction() const { return indexItem_; }
    QAction* secondsAction() const { return secondsItem_; }
    QAction* periodAction() const { return periodItem_; }

    void setMode(TimeAxis::Mode mode);
    /// Seconds between samples for this capture; 0 forgets it (the device's or the arrival estimate then).
    void setSamplePeriod(double seconds);
    /// The axis as the chart, readout and bands speak it now.
    const TimeAxis& timeAxis() const { return applied_; }
    /// Seconds per sample as the axis takes them, in either mode: the model's period, else the arrival
    /// estimate (followed by whole percents); 0 while neither is known. The estimate stays out of the model.
    double periodInForce() const;
    /// The dialog of "采样周期…": seconds, or a rate in Hz.
    void askSamplePeriod();

    // SampleView: no per-sample feed; the period is looked at on the display refresh.
    bool viewShowing() const override { return false; }
    void takeSample(std::int32_t, const std::array<float, 10>&) override {}
    void refreshView() override;
    void mainChartCleared() override;

private:
    void apply();
    void remember();
    void followLink();
    void followArrival();

    TForm1& form_;
    QSharedPointer<SecondsTicker> ticker_;
    QAction* indexItem_;
    QAction* secondsItem_;
    QAction* periodItem_;
    TimeAxis::Mode mode_ = TimeAxis::Mode::SampleIndex;
    double ownPeriod_ = 0; ///< the period set here; a device's or a loaded file's is not remembered
    TimeAxis applied_;
    ArrivalPeriod arrival_;
    double arrivalInUse_ = 0;        ///< the estimate as the axis uses it: moved only by whole percents
    QPointer<ByteLink> watchedLink_; ///< the capture's link whose arrival times are observed
};

} // namespace tl
