/*
 * Checks the arithmetic that turns raw pitch, roll and course into what the horizon can draw,
 * without painting anything. One table covers wrapping, holding at the ladder's end and the
 * validity flags, and a separate test tries very large finite values. The last two tests check
 * which marks the pitch ladder and the course tape produce around a given value, and how far each
 * mark lies from it.
 */
#include "AttitudeGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Inputs come first, then the expected result. The drawn values are placeholders where the
// matching flag is false.
struct AttitudeCase {
    double pitch, roll, course;
    bool attitudeValid;
    double drawnPitch, drawnRoll;
    bool courseValid;
    double drawnCourse;
};

class Drawn : public ::testing::TestWithParam<AttitudeCase> {};

TEST_P(Drawn, FollowsTheRules) {
    const AttitudeCase& c = GetParam();
    const tl::DrawnAttitude a = tl::drawnAttitude(c.pitch, c.roll, c.course);
    EXPECT_EQ(a.attitudeValid, c.attitudeValid);
    EXPECT_EQ(a.courseValid, c.courseValid);
    // Values behind a false flag are left unchecked; the drawing rules promise nothing about them.
    if (c.attitudeValid) {
        EXPECT_DOUBLE_EQ(a.pitch, c.drawnPitch);
        EXPECT_DOUBLE_EQ(a.roll, c.drawnRoll);
    }
    if (c.courseValid) {
        EXPECT_DOUBLE_EQ(a.course, c.drawnCourse);
    }
}

// Pitch is wrapped before it is held: 370 becomes 10, whereas holding first would give 90. Roll
// keeps +180 and turns -180 into it, so upside down has a single value, and 270 becomes 270 - 360
// = -90. Attitude and course fail independently of each other.
INSTANTIATE_TEST_SUITE_P(
    Attitudes, Drawn,
    ::testing::Values(AttitudeCase{0, 0, 0, true, 0, 0, true, 0},             // level
                      AttitudeCase{12.5, -30, 90, true, 12.5, -30, true, 90}, // ordinary
                      AttitudeCase{95, 0, 0, true, 90, 0, true, 0},           // beyond the ladder: held at 90
                      AttitudeCase{-120, 0, 0, true, -90, 0, true, 0},        // and at -90
                      AttitudeCase{370, 0, 0, true, 10, 0, true, 0},          // a full turn is wrapped first
                      AttitudeCase{0, 135, 0, true, 0, 135, true, 0},         // past 90: the ball keeps turning
                      AttitudeCase{0, 180, 0, true, 0, 180, true, 0},         // upside down
                      AttitudeCase{0, -180, 0, true, 0, 180, true, 0},        // the same attitude
                      AttitudeCase{0, 270, 0, true, 0, -90, true, 0},         // wrapped into (-180, 180]
                      AttitudeCase{0, 0, -10, true, 0, 0, true, 350},         // course wrapped into [0, 360)
                      AttitudeCase{0, 0, 720, true, 0, 0, true, 0},           //
                      AttitudeCase{kNan, 0, 10, false, 0, 0, true, 10},       // failure flag, course still drawn
                      AttitudeCase{0, kInf, 10, false, 0, 0, true, 10},       //
                      AttitudeCase{5, 5, kNan, true, 5, 5, false, 0}));       // course flag only

TEST(Drawn, HugeFiniteValuesStayOnTheInstrument) {
    // 3.4e38 is close to the largest float. Only the ranges are checked, because at this size the
    // exact angle carries no meaning.
    for (double v : {1e30, -1e30, 3.4e38, -3.4e38}) {
        const tl::DrawnAttitude a = tl::drawnAttitude(v, v, v);
        ASSERT_TRUE(a.attitudeValid && a.courseValid) << v;
        EXPECT_TRUE(a.pitch >= -90 && a.pitch <= 90) << v;
        EXPECT_TRUE(a.roll > -180 && a.roll <= 180) << v;
        EXPECT_TRUE(a.course >= 0 && a.course < 360) << v;
    }
}

TEST(PitchLadder, MarksEveryStepInsideTheSpanAndTheScale) {
    const auto marks = tl::pitchLadder(2, 25, 5);
    std::vector<double> values;
    for (const auto& m : marks) {
        values.push_back(m.value);
        EXPECT_DOUBLE_EQ(m.offset, m.value - 2);
    }
    // 2 ± 25 spans -23 to 27, which holds the multiples of 5 from -20 to 25. Zero is missing on
    // purpose: the ladder yields no mark there.
    EXPECT_EQ(values, (std::vector<double>{-20, -15, -10, -5, 5, 10, 15, 20, 25}));
    // at the end of the scale nothing is drawn beyond 90
    const auto top = tl::pitchLadder(90, 25, 5);
    ASSERT_FALSE(top.empty());
    EXPECT_DOUBLE_EQ(top.back().value, 90);
    // The span would reach from 65 to 115, but the scale cuts it at 90.
    EXPECT_DOUBLE_EQ(top.front().value, 65);
}

TEST(CourseTape, WrapsItsLabelsAroundNorth) {
    const auto marks = tl::courseTape(355, 12, 5);
    std::vector<double> values;
    std::vector<bool> labelled;
    for (const auto& m : marks) {
        values.push_back(m.value);
        labelled.push_back(m.labelled);
    }
    // 355 ± 12 spans 343 to 367, so 360 and 365 come out as 0 and 5. Only multiples of 10 are
    // labelled.
    EXPECT_EQ(values, (std::vector<double>{345, 350, 355, 0, 5}));
    EXPECT_EQ(labelled, (std::vector<bool>{false, true, false, true, false}));
    // The offset is measured before wrapping: 360 - 355 = 5, not 0 - 355.
    EXPECT_DOUBLE_EQ(marks[3].offset, 5);
}

} // namespace
