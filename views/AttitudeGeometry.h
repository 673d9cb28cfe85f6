#pragma once
// What the attitude indicator draws for a given pitch, roll and course: the plain rules behind Air_Show.

#include <vector>

namespace tl {

/// Pitch is wrapped into [-180, 180) and then held at +-90 (the ball shows all sky or all ground with
/// the ladder's end there; the read-out keeps the true value). Roll is wrapped into (-180, 180]; past 90
/// the ball simply turns further and shows the ground on top. Course is wrapped into [0, 360).
/// A NaN or infinite pitch or roll makes the attitude invalid, a non-finite course the course invalid:
/// the instrument then shows its failure flag instead of drawing from the value.
struct DrawnAttitude {
    bool attitudeValid = true;
    double pitch = 0;
    double roll = 0;
    bool courseValid = true;
    double course = 0;
};

DrawnAttitude drawnAttitude(double pitch, double roll, double course);

double wrap180(double degrees); ///< into [-180, 180); finite input only
double wrap360(double degrees); ///< into [0, 360); finite input only

/// A mark of a scale: where it sits relative to the centre (degrees) and the value it is labelled with.
struct ScaleMark {
    double offset;
    double value;
    bool labelled;
};

/// Pitch ladder lines at multiples of `step` inside [-90, 90] within `halfSpan` degrees of `pitch`;
/// every one is labelled.
std::vector<ScaleMark> pitchLadder(double pitch, double halfSpan, int step);

/// Course tape ticks at multiples of `step` within `halfSpan` of `course`, values wrapped into [0, 360);
/// every second tick (the multiples of 2 * step) is labelled.
std::vector<ScaleMark> courseTape(double course, double halfSpan, int step);

} // namespace tl
