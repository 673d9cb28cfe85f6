/*
 * Turns raw pitch, roll and course into what the instrument can draw: drawnAttitude checks and
 * wraps the angles, then pitchLadder and courseTape list the scale marks around the results as
 * offsets from the centre.
 */
#include "AttitudeGeometry.h"

#include <algorithm>
#include <cmath>

namespace tl {

double wrap180(double degrees) {
    double w = std::fmod(degrees + 180.0, 360.0);
    if (w < 0)
        w += 360.0;
    w -= 180.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would give 180 here;
    // it is folded to -180 to keep the upper end open.
    return w >= 180.0 ? w - 360.0 : w;
}

double wrap360(double degrees) {
    double w = std::fmod(degrees, 360.0);
    if (w < 0)
        w += 360.0;
    return w >= 360.0 ? 0.0 : w;
}

DrawnAttitude drawnAttitude(double pitch, double roll, double course) {
    DrawnAttitude a;
    a.attitudeValid = std::isfinite(pitch) && std::isfinite(roll);
    if (a.attitudeValid) {
        a.pitch = std::clamp(wrap180(pitch), -90.0, 90.0);
        // Negating before and after moves the open end from +180 to -180.
        a.roll = -wrap180(-roll); // (-180, 180]: +180 stays +180
    }
    a.courseValid = std::isfinite(course);
    if (a.courseValid)
        a.course = wrap360(course);
    return a;
}

std::vector<ScaleMark> pitchLadder(double pitch, double halfSpan, int step) {
    std::vector<ScaleMark> marks;
    const double lo = std::max(-90.0, pitch - halfSpan), hi = std::min(90.0, pitch + halfSpan);
    for (double m = std::ceil(lo / step) * step; m <= hi; m += step)
        if (m != 0.0) // zero is the horizon line itself
            marks.push_back({m - pitch, m, true});
    return marks;
}

std::vector<ScaleMark> courseTape(double course, double halfSpan, int step) {
    std::vector<ScaleMark> marks;
    const double lo = course - halfSpan, hi = course + halfSpan;
    // Course 5, half span 40 and step 10 start at -30, labelled 330; k = -3 is odd, so that tick
    // has no label.
    for (double m = std::ceil(lo / step) * step; m <= hi; m += step) {
        const long long k = std::llround(m / step);
        marks.push_back({m - course, wrap360(m), k % 2 == 0});
    }
    return marks;
}

} // namespace tl
