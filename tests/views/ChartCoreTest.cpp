// The 3D chart's plain parts: the series, the axis scales and label texts, the view arithmetic.
#include "AxisScale.h"
#include "AxisSteps.h"
#include "ChartView3D.h"
#include "PointTrail3D.h"
#include "TraceStore.h"
#include "TrailLevel.h"
#include "TrailRuns.h"
#include "TurnBudget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tl;

TEST(PointTrail3D, KeepsArrivalOrderAndLeavesNonFinitePointsOutOfDrawingAndBounds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PointTrail3D t;
    EXPECT_TRUE(t.bounds().empty);
    t.append(3, -1, 5);
    t.append(nan, 100, 100);
    t.append(-2, 4, 0);
    // One coordinate that is not finite rules out the whole point: the 1e30 in X must not stretch
    // the bounds either.
    t.append(1e30f, inf, 0);
    t.append(-inf, 0, 0);
    t.append(0, 0, -7);
    // size() counts all six points that arrived, drawable() the three that are finite.
    EXPECT_EQ(t.size(), 6u);
    ASSERT_EQ(t.drawable().size(), 3u);
    EXPECT_EQ(t.drawable()[0].x, 3);
    EXPECT_EQ(t.drawable()[1].x, -2);
    EXPECT_EQ(t.drawable()[2].z, -7);
    EXPECT_FALSE(t.bounds().empty);
    // The limits are found per axis and may come from different points: the lowest X is from the
    // third point, the lowest Z from the last.
    EXPECT_EQ(t.bounds().lo.x, -2);
    EXPECT_EQ(t.bounds().hi.x, 3);
    EXPECT_EQ(t.bounds().lo.y, -1);
    EXPECT_EQ(t.bounds().hi.y, 4);
    EXPECT_EQ(t.bounds().lo.z, -7);
    EXPECT_EQ(t.bounds().hi.z, 5);

    const auto g = t.generation();
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_TRUE(t.drawable().empty());
    EXPECT_TRUE(t.bounds().empty);
    // Clearing has to change the generation, so that whoever remembered the old number can tell
    // that the points are no longer the same.
    EXPECT_NE(t.generation(), g);
}

TEST(AxisScale, AutomaticRangeAlwaysHasALength) {
    struct Case {
        double lo, hi;
        bool empty;
        double min, max;
    };
    const Case cases[] = {
        {0, 0, true, 0, 1},      // no data yet
        {2, 8, false, 2, 8},     // the data's own range
        {5, 5, false, 4.5, 5.5}, // one value: widened by a tenth of it
        {0, 0, false, -1, 1},    // zero
        {-3, -3, false, -3.3, -2.7},
    };
    for (const Case& c : cases) {
        // A range without length is widened by a tenth of the value's magnitude: 5 gives 4.5 to
        // 5.5, and -3 gives -3.3 to -2.7 with the lower end still first. For 0 a tenth would be
        // nothing, so it becomes -1 to 1.
        const AxisRange r = automaticRange(c.lo, c.hi, c.empty);
        EXPECT_DOUBLE_EQ(r.min, c.min) << c.lo << " " << c.hi;
        EXPECT_DOUBLE_EQ(r.max, c.max) << c.lo << " " << c.hi;
    }
}

TEST(AxisScale, LabelsAreRoundMultiplesInsideTheRange) {
    struct Case {
        AxisRange r;
        std::vector<double> labels;
    };
    // Labels are multiples of the step and are not counted from the lower end: 995 to 1005 in
    // steps of 2 starts at 996, and 0.13 to 0.61 in steps of 0.1 starts at 0.2.
    const Case cases[] = {
        {{0, 10}, {0, 2, 4, 6, 8, 10}},
        {{-10, 10}, {-10, -5, 0, 5, 10}},
        {{0.13, 0.61}, {0.2, 0.3, 0.4, 0.5, 0.6}},
        {{-1, 1}, {-1, -0.5, 0, 0.5, 1}},
        {{995, 1005}, {996, 998, 1000, 1002, 1004}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = axisLabels(c.r);
        ASSERT_EQ(got.size(), c.labels.size()) << c.r.min << " " << c.r.max;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.labels[i], 1e-9) << c.r.min << " " << c.r.max;
    }
    // A range without length gives no labels rather than an endless or divided-by-zero step.
    EXPECT_TRUE(axisLabels({1, 1}).empty());
    // The span of 6.8e38 exceeds what a float can hold, so the calculation has to stay in double;
    // the number of labels remains bounded even there.
    EXPECT_LE(axisLabels({-3.4e38, 3.4e38}).size(), 11u);
}

TEST(AxisScale, LabelTexts) {
    struct Case {
        double v;
        const char* bottom; // "0.#"
        const char* value;  // "#,##0.###"
    };
    // Halves round away from zero, so -2.25 becomes -2.3. A value that rounds to zero loses its
    // minus sign, as -0.04 does in the short form, and rounding may carry into a new digit:
    // 999.9996 becomes 1,000 with its separator.
    const Case cases[] = {
        {0, "0", "0"},
        {2, "2", "2"},
        {2.5, "2.5", "2.5"},
        {-2.25, "-2.3", "-2.25"},
        {0.04, "0", "0.04"},
        {-0.04, "0", "-0.04"},
        {1234567.891, "1234567.9", "1,234,567.891"},
        {-1000, "-1000", "-1,000"},
        {0.00049, "0", "0"},
        {999.9996, "1000", "1,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bottomLabelText(c.v), c.bottom) << c.v;
        EXPECT_EQ(valueLabelText(c.v), c.value) << c.v;
    }
}

TEST(ChartView3D, TurningWrapsTheRotationAndHoldsTheElevationInItsRange) {
    struct Case {
        int r0, e0, dx, dy;
        int rotation, elevation;
    };
    // Two pixels turn by one degree: from 337, 60 pixels add 30 and 367 wraps to 7, while 10 - 20
    // wraps to 350. Elevation does not wrap but stops at 270 and 360: 337 + 100 is held at 360 and
    // 337 - 200 at 270. A single pixel from rotation 0 is half a degree and leaves it at 0.
    const Case cases[] = {
        {337, 337, 0, 0, 337, 337},  {337, 337, 40, 0, 357, 337},   {337, 337, 60, 0, 7, 337},
        {10, 300, -40, 0, 350, 300}, {337, 337, 0, -200, 337, 360}, {337, 337, 0, 400, 337, 270},
        {0, 270, 1, 1, 0, 270},
    };
    for (const Case& c : cases) {
        ChartView3D v;
        v.turnBy(c.r0, c.e0, c.dx, c.dy);
        EXPECT_EQ(v.rotation, c.rotation) << c.r0 << " " << c.dx;
        EXPECT_EQ(v.elevation, c.elevation) << c.e0 << " " << c.dy;
    }
}

TEST(ChartView3D, ZoomAndScrollFreezeTheScalesUntilUndone) {
    PointTrail3D t;
    t.append(0, 0, 0);
    t.append(10, 20, 30);
    ChartView3D v;
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::Y, t.bounds()).max, 20);
    // One wheel step takes a twentieth of the length off both ends: X goes from 0..10 to 0.5..9.5,
    // Y from 0..20 to 1..19 and Z from 0..30 to 1.5..28.5.
    v.wheelZoom(1, t.bounds());
    const AxisRange x = v.range(ChartView3D::X, t.bounds());
    EXPECT_DOUBLE_EQ(x.min, 0.5);
    EXPECT_DOUBLE_EQ(x.max, 9.5);
    // Frozen: new data no longer moves the scales.
    t.append(100, 100, 100);
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::X, t.bounds()).max, 9.5);
    // Scrolling shifts by a share of the current length: X moves by 0.5 * 9 = 4.5 from 0.5 to 5, Y
    // by -0.5 * 18 = -9 from 1 to -8.
    v.scroll(0.5, -0.5, t.bounds());
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::X, t.bounds()).min, 5.0);
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::Y, t.bounds()).min, 1.0 - 9.0);
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::Z, t.bounds()).min, 1.5); // depth is not scrolled
    v.rotation = 90;
    v.undoZoom();
    EXPECT_TRUE(v.automatic());
    // Back on automatic scales, the range takes in the point that was appended while they were
    // frozen.
    EXPECT_DOUBLE_EQ(v.range(ChartView3D::X, t.bounds()).max, 100);
    // Undoing the zoom concerns the scales; the angle the user has turned to stays.
    EXPECT_EQ(v.rotation, 90);
}

TEST(ChartView3D, TheBoxMapsIntoThePictureAndOffsetsMoveItByPixels) {
    ChartView3D v;
    // Zero offsets make `m` the reference from which the shift further down is measured.
    v.horizOffset = 0;
    v.vertOffset = 0;
    const QMatrix4x4 m = v.boxToClip(400, 400);
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f}) {
                // Mapping a QVector3D includes the division by w, so the results are clip
                // coordinates whose visible part lies between -1 and 1.
                const QVector3D p = m.map(QVector3D(x, y, z));
                EXPECT_LT(std::fabs(p.x()), 1.0f);
                EXPECT_LT(std::fabs(p.y()), 1.0f);
            }
    v.horizOffset = 20;
    v.vertOffset = -40;
    const QVector3D a = m.map(QVector3D(0, 0, 0));
    const QVector3D b = v.boxToClip(400, 400).map(QVector3D(0, 0, 0));
    // Clip space is 2 units wide over 400 pixels, so a difference is halved and multiplied by 400.
    // Y grows upwards in clip space but downwards in pixels, which is why the next line turns the
    // sign.
    EXPECT_NEAR((b.x() - a.x()) / 2 * 400, 20, 1e-3);   // right by 20 px
    EXPECT_NEAR(-(b.y() - a.y()) / 2 * 400, -40, 1e-3); // up by 40 px
}

TEST(ChartView3D, DataMapsOntoTheBoxWithDepthIntoTheScreen) {
    const std::array<AxisRange, 3> r = {AxisRange{0, 10}, AxisRange{-5, 5}, AxisRange{100, 200}};
    const QMatrix4x4 m = ChartView3D::dataToBox(r);
    // The depth axis is reversed: the lowest Z lands on +1 and the highest on -1, while X and Y
    // keep their direction.
    const QVector3D lo = m.map(QVector3D(0, -5, 100));
    const QVector3D hi = m.map(QVector3D(10, 5, 200));
    EXPECT_NEAR(lo.x(), -1, 1e-6);
    EXPECT_NEAR(lo.y(), -1, 1e-6);
    EXPECT_NEAR(lo.z(), 1, 1e-6);
    EXPECT_NEAR(hi.x(), 1, 1e-6);
    EXPECT_NEAR(hi.y(), 1, 1e-6);
    EXPECT_NEAR(hi.z(), -1, 1e-6);
}

TEST(PointTrail3D, CoarseLevelsKeepFirstPointsAndExtremesOfEveryGroup) {
    PointTrail3D t;
    constexpr int n = 16 * 16 * 16;
    // A slow ramp: within a group only the ends are extremes.
    for (int i = 0; i < n; ++i)
        t.append(float(i), float(i) * 0.5f, float(-i));
    t.append(2000.0f, 9000.0f, -2000.0f); // a spike in the middle of a group
    // The spike and these 271 points add 272 to the 4096 of the first ramp. The total of 4368 is a
    // multiple of 16, so the finest level has 273 full groups and no open one.
    for (int i = 0; i < 15 + 16 * 16; ++i)
        t.append(float(n + i), float(n + i) * 0.5f, float(-n - i));
    ASSERT_GE(t.levelCount(), 2u);
    const std::size_t total = t.drawable().size();
    for (std::size_t l = 0; l < 2; ++l) {
        const TrailLevel& lv = t.level(l);
        // A level is built from the next finer one: level 0 groups the drawable points, level 1
        // the points that level 0 kept. For level 0 that is 4368 / 16 = 273 groups, so 546 to 548
        // points are allowed.
        const std::size_t finer = l == 0 ? total : t.level(l - 1).size();
        const std::size_t groups = finer / TrailLevel::kGroup;
        // First and last of every group (the ramp's extremes), plus the spike's group keeping it.
        EXPECT_GE(lv.size(), 2 * groups) << l;
        EXPECT_LE(lv.size(), 2 * groups + 2) << l;
        bool spike = false;
        for (std::size_t i = 0; i < lv.size(); ++i)
            spike = spike || t.levelPoint(l, i).y == 9000.0f;
        EXPECT_TRUE(spike) << "level " << l << " lost the spike";
        // Arrival order is kept: X only grows along the ramp.
        for (std::size_t i = 1; i < lv.size(); ++i) {
            const Point3f p = t.levelPoint(l, i), before = t.levelPoint(l, i - 1);
            // indexOf() leads from a kept point back to its place among the full-resolution
            // points.
            EXPECT_EQ(p.x, t.drawable()[lv.indexOf(i)].x);
            // The spike's X of 2000 lies outside the rising ramp, so pairs that contain it say
            // nothing about order.
            if (p.y != 9000.0f && before.y != 9000.0f) {
                ASSERT_GT(p.x, before.x) << l << " " << i;
            }
        }
        // What a level does not cover yet is the tail of an unfinished group, here less than 256
        // points.
        EXPECT_LT(total - lv.covered(), 16u * 16u) << l;
    }
    // Coverage: a kept point covers up to the end of its group, in full-resolution points.
    EXPECT_EQ(t.level(0).coversOf(0), TrailLevel::kGroup);
    // Points 0 and 1 are the first and last of the same group and both cover up to 16; point 2
    // opens the next group, which ends at 32.
    EXPECT_EQ(t.level(0).coversOf(1), TrailLevel::kGroup);
    EXPECT_EQ(t.level(0).coversOf(2), 2 * TrailLevel::kGroup);
    // A group of level 1 takes 16 points of level 0. With two kept per group, those come from 8
    // groups, so it ends after 8 * 16 = 128 full-resolution points.
    EXPECT_EQ(t.level(1).coversOf(0), TrailLevel::kGroup * TrailLevel::kGroup / 2);
    t.clear();
    EXPECT_EQ(t.levelCount(), 0u);
}

// Points read from three traces (past their packed chunks, at differing indices) and points of the
// trail's own, mixed: every way of reading them gives the same coordinates, also after the traces go.
TEST(PointTrail3D, PointsReadFromTracesComeBackWhicheverWayTheyAreRead) {
    TraceStore x, y, z;
    y.append(-1, 0); // the traces' indices differ by one and two
    z.append(-1, 0);
    z.append(-1, 0);
    constexpr std::size_t n = 100'000;
    PointTrail3D t;
    std::vector<Point3f> expected;
    for (std::size_t i = 0; i < n; ++i) {
        const Point3f p{float(i % 4096), float((i * 37) % 1000) / 8, float(i / 1000)};
        x.append(p.x, 0);
        y.append(p.y, 0);
        z.append(p.z, 0);
        // True for i = 7, 30,007, 60,007 and 90,007, so four points of the trail's own interrupt
        // the runs read from the traces. The NaN point is left out of `expected` because it is not
        // drawable.
        if (i % 30'000 == 7) { // now and then a point the traces do not hold, and one that is not drawn
            t.append(5, 6, 7);
            expected.push_back({5, 6, 7});
            t.append(std::numeric_limits<float>::quiet_NaN(), 0, 0);
        }
        // Each trace is given with the index of the sample just appended to it; for the same point
        // these are i, i + 1 and i + 2.
        t.take({&x, &y, &z}, {x.size() - 1, y.size() - 1, z.size() - 1}, p);
        expected.push_back(p);
    }
    ASSERT_EQ(t.drawable().size(), expected.size());
    auto same = [](const Point3f& a, const Point3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // Three shorter than the whole, because the copy starts at point 3 and is to reach exactly the
    // last one.
    std::vector<Point3f> copied(expected.size() - 3);
    t.drawable().copy(3, copied);
    std::vector<std::uint32_t> which;
    // The stride of 97 spreads the picked points over the entire trail, across the borders between
    // trace points and own points.
    for (std::size_t i = 0; i < expected.size(); i += 97)
        which.push_back(std::uint32_t(i));
    std::vector<Point3f> picked(which.size());
    t.drawable().pick(which, picked);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(same(t.drawable()[i], expected[i])) << i;
        if (i >= 3) {
            ASSERT_TRUE(same(copied[i - 3], expected[i])) << i;
        }
    }
    for (std::size_t j = 0; j < which.size(); ++j)
        ASSERT_TRUE(same(picked[j], expected[which[j]])) << j;
    const std::size_t before = t.memoryBytes();
    // Has to come before the traces are cleared: until then the trail may depend on them for
    // coordinates. The growth in memory shows that the values were really copied.
    t.keepOwnCopy();
    EXPECT_GE(t.memoryBytes(), before + expected.size() * sizeof(Point3f));
    x.clear();
    y.clear();
    z.clear();
    for (std::size_t i = 0; i < expected.size(); i += 1009)
        ASSERT_TRUE(same(t.drawable()[i], expected[i])) << i;
}

// Seven is the first point plus the lowest and highest on each of three axes; one point can fill
// several of these roles, so noise may keep fewer.
TEST(TrailLevel, NoiseKeepsAtMostSevenPointsPerGroup) {
    TrailLevel lv;
    int gained = 0;
    for (std::size_t i = 0; i < 16 * 100; ++i) {
        const auto h = static_cast<float>((i * 2654435761u) % 1000u);
        // feed() returns how many points it added, which is zero or several at a time, so the sum
        // must match the size of the level.
        gained += lv.feed({h, float((i * 40503u) % 997u), float((i * 9973u) % 991u)}, i, i + 1);
    }
    EXPECT_EQ(std::size_t(gained), lv.size());
    EXPECT_LE(lv.size(), 700u);
    EXPECT_GE(lv.size(), 200u);
    // 1600 points are 100 complete groups, so nothing is left uncovered.
    EXPECT_EQ(lv.covered(), 1600u);
}

TEST(TrailRuns, EveryLevelDrawsTheWholeTrajectoryInOrderWithoutSkippingMoreThanAGroup) {
    PointTrail3D t;
    // X is the arrival index, so a drawn point tells which sample it is; Y and Z wander.
    constexpr int n = 16 * 16 * 16 * 3 + 123;
    // 12,411 points are 775 groups of 16 and 11 more, so the end of the trail lies in an
    // unfinished group that a coarse level cannot draw by itself.
    for (int i = 0; i < n; ++i)
        t.append(float(i), float((i * 7919) % 101), float((i * 104729) % 97));
    ASSERT_GE(t.levelCount(), 2u);
    // From the full resolution through ever coarser levels.
    std::vector<std::size_t> order = {t.levelCount()};
    for (std::size_t l = 0; l < t.levelCount(); ++l)
        order.push_back(l);
    std::size_t previousVertices = 0;
    for (std::size_t level : order) {
        // A picture is a list of runs that may come from different levels; a run whose level
        // equals levelCount() indexes the full-resolution points.
        const std::vector<TrailRun> runs = trailRuns(t, level);
        std::vector<float> xs;
        for (const TrailRun& r : runs) {
            ASSERT_GT(r.count, 0u);
            const bool full = r.level == t.levelCount();
            ASSERT_LE(r.first + r.count, full ? t.drawable().size() : t.level(r.level).size());
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                xs.push_back(full ? t.drawable()[i].x : t.levelPoint(r.level, i).x);
        }
        ASSERT_FALSE(xs.empty());
        EXPECT_EQ(xs.front(), 0.0f) << level;
        // The newest sample has to be drawn at every level, including the samples that no finished
        // group holds yet.
        EXPECT_EQ(xs.back(), float(n - 1)) << level;
        // A point kept at level l stands for at most 16^(l+1) samples of its group.
        const float widest = level == t.levelCount() ? 1.0f : std::pow(16.0f, float(level + 1));
        for (std::size_t i = 1; i < xs.size(); ++i) {
            ASSERT_GT(xs[i], xs[i - 1]) << "level " << level << " point " << i;
            // Neighbouring drawn points may be the start of one group and the end of the next, so
            // the gap stays below two group widths: under 32 samples at level 0.
            ASSERT_LT(xs[i] - xs[i - 1], 2 * widest) << "level " << level << " point " << i;
        }
        // The count used for budgeting has to agree with the points actually drawn.
        EXPECT_EQ(runVertices(runs), xs.size());
        if (level < t.levelCount()) {
            EXPECT_LT(xs.size(), previousVertices) << "level " << level << " is no coarser";
        }
        previousVertices = xs.size();
    }
}

TEST(TrailRuns, PickLevelTakesTheFinestThatFits) {
    PointTrail3D t;
    for (int i = 0; i < 200'000; ++i)
        t.append(std::cos(float(i) * 1e-3f) * 100, float((i * 7919) % 101), std::sin(float(i) * 1e-3f) * 100);
    const std::size_t full = t.levelCount();
    // 199,999 is one short of the trail's 200,000 points and must already lead to a coarser level;
    // 0 and other very small budgets test what happens when nothing fits.
    for (std::size_t budget : {std::size_t(0), std::size_t(500), std::size_t(5'000), std::size_t(50'000),
                               std::size_t(199'999), std::size_t(200'000)}) {
        const std::size_t level = pickLevel(t, budget);
        const std::size_t v = runVertices(trailRuns(t, level));
        if (budget >= t.drawable().size()) {
            EXPECT_EQ(level, full) << budget;
            continue;
        }
        ASSERT_LT(level, full) << budget;
        // Two outcomes are right: the picture fits and the next finer one would not, or none fits
        // and the cheapest is taken. The next finer step from level 0 is the full resolution.
        if (v <= budget) {
            // The next finer picture would not fit.
            EXPECT_GT(runVertices(trailRuns(t, level == 0 ? full : level - 1)), budget) << budget;
        } else {
            // Nothing fits: the cheapest picture there is.
            for (std::size_t l = 0; l <= full; ++l)
                EXPECT_LE(v, runVertices(trailRuns(t, l))) << budget << " level " << l;
        }
    }
}

TEST(TurnBudget, FollowsTheAverageTimeOfTurnedPictures) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        bool limited;
        std::size_t after;
    };
    // From 30,000 vertices a slow picture of 40 ms takes a third off, whether or not detail was
    // held back; quick pictures add a third just when it was. The pictures 24, 24, 24 and 40
    // average 28 ms and change nothing. Two slow ones in a row step from 30,000 to 20,000 and then
    // to 13,332, twice the whole-number third 6,666.
    const Case cases[] = {
        {"in time", {25, 25, 25, 25}, true, 30'000},
        {"slow: a third less", {40}, true, 20'000},
        {"slow even with every point drawn", {40}, false, 20'000},
        {"one slow picture among quick ones is not enough", {24, 24, 24, 40}, true, 30'000},
        {"quick while detail was held back: a third more", {10}, true, 40'000},
        {"quick with nothing held back", {10, 10, 10}, false, 30'000},
        {"each step is judged afresh", {40, 40}, true, 13'332},
        {"never below the floor", std::vector<double>(20, 100.0), true, TurnBudget::kMin},
        {"never above the ceiling", std::vector<double>(20, 1.0), true, TurnBudget::kMax},
    };
    for (const Case& c : cases) {
        TurnBudget b;
        ASSERT_EQ(b.vertices(), TurnBudget::kStart);
        for (double ms : c.ms)
            b.pictureTook(ms, c.limited);
        EXPECT_EQ(b.vertices(), c.after) << c.what;
    }
}

// A coordinate keeps 16-bit steps only where offset + step · q gives back every value bit for bit in single
// precision; anything else stays floats.
TEST(AxisSteps, StepsOnlyWhereEveryValueComesBackExactly) {
    struct Case {
        const char* name;
        std::vector<float> values;
        bool steps;
    };
    std::vector<float> counts, wide, fine, sensor;
    for (int i = 0; i < 5000; ++i) {
        counts.push_back(float((i * 37) % 4096));
        wide.push_back(float(i * 13)); // 0 ... 64,987: still under 65,536 steps of 1
        // Sixty-fourths are exact in binary and the values stay below 179, so a float holds every
        // one without rounding.
        fine.push_back(100.0f + float(i) / 64.0f);
        sensor.push_back(20.0f + 5.0f * std::sin(float(i) * 0.01f));
    }
    // The quarters need steps of 0.25: counted from 18.75 they are 7, 13, 26, 0 and 13. A constant
    // such as 3.3 works through the offset alone. The values 0, 1 and 65,536 need a step of 1 and
    // the number 65,536, one more than 16 bits can hold.
    const Case cases[] = {
        {"12-bit counts", counts, true},
        {"whole numbers over 65,000", wide, true},
        {"set points in quarters", {20.5f, 22.f, 25.25f, 18.75f, 22.f}, true},
        {"a constant", std::vector<float>(100, 3.3f), true},
        {"negative whole numbers", {-40000.f, -1.f, 20000.f}, true},
        {"sixty-fourths above 100", fine, true},
        {"a counter beyond 65,535 steps", {0.f, 1.f, 65536.f}, false},
        {"a slow sensor float", sensor, false},
        {"one odd value among whole ones", {1.f, 2.f, 3.5001f}, false},
        {"a huge range", {-3e38f, 3e38f}, false},
        {"tiny steps near the denormals", {0.f, 1e-35f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tl::AxisSteps a = tl::axisSteps(c.values);
        ASSERT_EQ(a.steps, c.steps);
        // Rejected values stay floats, so there is nothing to convert back.
        if (!a.steps)
            continue;
        std::vector<std::uint16_t> q(c.values.size());
        tl::toSteps(c.values, a, q);
        for (std::size_t i = 0; i < q.size(); ++i) {
            volatile float product = float(q[i]) * a.step; // no fused multiply-add: the shader may do either
            ASSERT_EQ(a.offset + product, c.values[i]) << i;
            // fma rounds once while the separate product and sum round twice; both have to return
            // the original value.
            ASSERT_EQ(std::fma(float(q[i]), a.step, a.offset), c.values[i]) << i;
        }
    }
}
