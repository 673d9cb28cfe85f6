#pragma once
// Bottom-axis ticks of a TimeAxis: round numbers of seconds while it speaks seconds.

#include "TimeAxis.h"

#include <qcustomplot.h>

namespace tl {

/// The axis range stays in sample numbers; ticks are chosen and labelled on the range in seconds and
/// placed back at their sample coordinates. In sample-number mode it is the default ticker.
class SecondsTicker : public QCPAxisTicker {
public:
    void setTimeAxis(const TimeAxis& axis) { axis_ = axis; }
    const TimeAxis& timeAxis() const { return axis_; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;

private:
    TimeAxis axis_;
};

} // namespace tl
