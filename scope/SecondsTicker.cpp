/*
 * Converts the range to seconds for the base ticker, then maps the positions it returns back in
 * place.
 */
#include "SecondsTicker.h"

namespace tl {

void SecondsTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                             QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) {
    if (!axis_.inSeconds()) {
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        return;
    }
    const QCPRange seconds(axis_.value(range.lower), axis_.value(range.upper));
    QCPAxisTicker::generate(seconds, locale, formatChar, precision, ticks, subTicks, tickLabels);
    // The labels were already written from the seconds values, so only positions change here.
    for (double& t : ticks)
        t = axis_.coordinate(t);
    if (subTicks)
        for (double& t : *subTicks)
            t = axis_.coordinate(t);
}

} // namespace tl
