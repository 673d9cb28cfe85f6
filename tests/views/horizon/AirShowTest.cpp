// The indicator painted for real and read back pixel by pixel.
#include "Air_Show.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

namespace {

// Sets an attitude, renders the indicator into an image and compares single pixels with the
// colours the class publishes. Sample points are given as offsets from the centre of the ball.
class AirShowPixels : public ::testing::Test {
protected:
    QImage paint(float pitch, float roll, float course = 0) {
        show.setPitch(pitch);
        show.setRoll(roll);
        show.setCourse(course);
        // grab renders the widget without it being shown on screen, and the fixed format gives
        // pixels without an alpha channel, so colours compare exactly.
        return show.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // dx counts to the right and dy downwards, as in the image, so a negative dy is above the
    // centre.
    static QColor at(const QImage& img, int dx, int dy) {
        return img.pixelColor(Air_Show::kCentre.x() + dx, Air_Show::kCentre.y() + dy);
    }
    /// Sky and ground pixels inside the ball.
    static std::pair<int, int> ballColours(const QImage& img) {
        int sky = 0, ground = 0;
        // Stays 2 px inside the rim, where edge pixels could blend with the surroundings.
        const int r = Air_Show::kBallRadius - 2;
        for (int dy = -r; dy <= r; dy += 2)
            for (int dx = -r; dx <= r; dx += 2) {
                if (dx * dx + dy * dy > r * r)
                    continue;
                const QColor c = at(img, dx, dy);
                // Each comparison adds 0 or 1. Pixels of the ladder, the wings or a blended edge
                // match neither colour and are not counted.
                sky += c == Air_Show::skyColour();
                ground += c == Air_Show::groundColour();
            }
        return {sky, ground};
    }

    Air_Show show;
};

TEST_F(AirShowPixels, LevelShowsSkyAboveGround) {
    const QImage img = paint(0, 0);
    EXPECT_EQ(at(img, 50, -60), Air_Show::skyColour());
    EXPECT_EQ(at(img, -50, 60), Air_Show::groundColour());
    // 90 px out is still on the line but clear of the wings, which cover it at 50 px; 110 px out
    // is past its end.
    EXPECT_EQ(at(img, 90, 0), Air_Show::horizonColour()) << "the horizon line runs 100 px either side";
    EXPECT_EQ(at(img, -90, -1), Air_Show::horizonColour());
    EXPECT_NE(at(img, 110, 0), Air_Show::horizonColour());
    EXPECT_EQ(at(img, 50, 0), Air_Show::aircraftColour()) << "the wings lie over it";
}

// The height follows from 80 * tan(30°) = 46. A point 20 px above the centre on the right is
// therefore still 26 px below the horizon and shows ground; the left side mirrors this.
TEST_F(AirShowPixels, RightRollLiftsTheRightEndOfTheHorizon) {
    const QImage img = paint(0, 30);
    // 80 px right of the centre the horizon stands 46 px higher, 80 px left 46 px lower.
    EXPECT_EQ(at(img, 80, -20), Air_Show::groundColour());
    EXPECT_EQ(at(img, -80, 20), Air_Show::skyColour());
    const QImage left = paint(0, -30);
    EXPECT_EQ(at(left, 80, 20), Air_Show::skyColour());
    EXPECT_EQ(at(left, -80, -20), Air_Show::groundColour());
}

TEST_F(AirShowPixels, NoseUpMovesTheHorizonDown) {
    const QImage img = paint(10, 0); // 4 px per degree: the horizon 40 px below the centre
    // The two points lie 10 px above and 10 px below the expected horizon at 40 px.
    EXPECT_EQ(at(img, 50, 30), Air_Show::skyColour());
    EXPECT_EQ(at(img, 50, 50), Air_Show::groundColour());
}

TEST_F(AirShowPixels, UpsideDownShowsGroundOnTop) {
    const QImage img = paint(0, 180);
    EXPECT_EQ(at(img, 50, -60), Air_Show::groundColour());
    EXPECT_EQ(at(img, 50, 60), Air_Show::skyColour());
}

TEST_F(AirShowPixels, PitchBeyondTheLadderIsHeldAtItsEnd) {
    // Held at 90, the horizon lies 4 * 90 = 360 px below the centre, outside the ball, so no
    // ground may be visible.
    const auto [sky, ground] = ballColours(paint(140, 0)); // wraps to 140, held at 90
    EXPECT_GT(sky, 1000);
    EXPECT_EQ(ground, 0);
    EXPECT_EQ(show.pitchText(), QStringLiteral("140.00")) << "the read-out keeps the true value";
}

TEST_F(AirShowPixels, NonFiniteAttitudeDrawsTheFlagAndNoBall) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Covers a bad pitch alone, a bad roll alone and both together: either one is enough to
    // replace the ball with the flag.
    for (auto [p, r] : {std::pair{kNan, 0.0f}, std::pair{0.0f, kInf}, std::pair{-kInf, kNan}}) {
        const QImage img = paint(p, r, kNan);
        const auto [sky, ground] = ballColours(img);
        EXPECT_EQ(sky, 0);
        EXPECT_EQ(ground, 0);
        EXPECT_EQ(at(img, 30, 30), Air_Show::failureColour()) << "the flag crosses the ball";
    }
    // These texts belong to the last pair of the loop, pitch -infinity and roll NaN, with the NaN
    // course used throughout.
    EXPECT_EQ(show.pitchText(), QStringLiteral("-INF"));
    EXPECT_EQ(show.rollText(), QStringLiteral("NAN"));
    EXPECT_EQ(show.courseText(), QStringLiteral("NAN"));
}

TEST_F(AirShowPixels, ReadOutsShowTwoDecimalsInLime) {
    const QImage img = paint(12.5f, -3, 271.456f);
    EXPECT_EQ(show.pitchText(), QStringLiteral("12.50"));
    EXPECT_EQ(show.rollText(), QStringLiteral("-3.00"));
    EXPECT_EQ(show.courseText(), QStringLiteral("271.46"));
    int lime = 0;
    // Each box is checked on its own, so a missing read-out cannot be hidden by the digits of the
    // others.
    for (const QRect& box : {Air_Show::kCourseValueBox, Air_Show::kPitchValueBox, Air_Show::kRollValueBox}) {
        int inBox = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                inBox += img.pixelColor(x, y) == Air_Show::aircraftColour();
        EXPECT_GT(inBox, 10) << "digits drawn in box at " << box.x() << "," << box.y();
        lime += inBox;
    }
    EXPECT_GT(lime, 30);
}

TEST_F(AirShowPixels, RollPointerTurnsWithTheBall) {
    // The pointer sits outside the ball, so it is probed 5 px beyond the rim.
    const int r = Air_Show::kBallRadius + 5;
    const QImage level = paint(0, 0);
    EXPECT_EQ(at(level, 0, -r), Air_Show::aircraftColour());
    const QImage right = paint(0, 30); // the ball turns counter-clockwise, and the pointer with it
    EXPECT_NE(at(right, 0, -r), Air_Show::aircraftColour());
    // Turning the top point (0, -r) by 30° counter-clockwise gives (-r * sin 30°, -r * cos 30°),
    // that is -0.5 r and -0.866 r, rounded to the nearest pixel.
    EXPECT_EQ(at(right, int(std::lround(-r * 0.5)), int(std::lround(-r * 0.866))), Air_Show::aircraftColour());
}

TEST_F(AirShowPixels, CourseTapeIsPurpleWithWhiteMarks) {
    const QImage img = paint(0, 0, 10);
    const QRect tape = Air_Show::kCourseTape;
    int purple = 0, white = 0;
    // right() and bottom() of a QRect are the last pixels inside it, hence the <= in both loops.
    for (int y = tape.top(); y <= tape.bottom(); ++y)
        for (int x = tape.left(); x <= tape.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            purple += c == Air_Show::courseTapeColour();
            white += c == QColor(Qt::white);
        }
    // Marks and labels cover part of the tape, so only more than half of its area has to keep the
    // background colour.
    EXPECT_GT(purple, tape.width() * tape.height() / 2);
    EXPECT_GT(white, 20);
}

TEST(AirShowRefresh, RepaintsOnlyWhenAValueChanged) {
    Air_Show show;
    EXPECT_TRUE(show.refreshIfDirty()) << "the first refresh paints the initial attitude";
    EXPECT_FALSE(show.refreshIfDirty());
    // However many values are set between two refreshes, they must lead to one repaint, and the
    // refresh must clear the mark again.
    for (int i = 0; i < 1000; ++i)
        show.setRoll(float(i));
    EXPECT_TRUE(show.refreshIfDirty());
    EXPECT_FALSE(show.refreshIfDirty());
}

} // namespace
