#include "XyRaster.h"

#include "TraceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

void appendCircle(tl::TraceStore& x, tl::TraceStore& y, std::size_t points, double radius, double cx = 0,
                  double cy = 0) {
    for (std::size_t i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(points);
        x.append(static_cast<float>(cx + radius * std::cos(a)), 0);
        y.append(static_cast<float>(cy + radius * std::sin(a)), 0);
    }
}

/// Lit pixels' distances from the picture's centre and the angles they cover (whole degrees).
struct Ring {
    double minRadius = 1e9, maxRadius = 0;
    std::set<int> sectors; ///< two-degree sectors holding a lit pixel
    int lit = 0;
};

Ring ringOf(const tl::XyRaster& r, float threshold) {
    Ring ring;
    const double cx = r.width() / 2.0, cy = r.height() / 2.0;
    for (int row = 0; row < r.height(); ++row) {
        for (int col = 0; col < r.width(); ++col) {
            if (r.pixel(col, row) < threshold)
                continue;
            const double dx = col + 0.5 - cx, dy = cy - (row + 0.5);
            const double d = std::hypot(dx, dy);
            ring.minRadius = std::min(ring.minRadius, d);
            ring.maxRadius = std::max(ring.maxRadius, d);
            ring.sectors.insert(static_cast<int>(std::floor(std::atan2(dy, dx) * 90 / std::numbers::pi + 90)) % 180);
            ++ring.lit;
        }
    }
    return ring;
}

TEST(XyRaster, ACircleLightsTheRingOfPixelsAndNothingElse) {
    tl::TraceStore x, y;
    appendCircle(x, y, 500, 1.0);
    tl::XyRaster raster(200, 200);
    raster.setFixedRange({-1.25f, 1.25f, -1.25f, 1.25f});
    raster.setPersistence(500);
    raster.update(x, y);
    // Radius 1 of a 2.5-wide span over 200 pixels: 80 pixels.
    const Ring ring = ringOf(raster, 1.0f / 256);
    EXPECT_GT(ring.minRadius, 80 - 1.5);
    EXPECT_LT(ring.maxRadius, 80 + 1.5);
    EXPECT_EQ(ring.sectors.size(), 180u) << "joined points leave no gap";
    EXPECT_LT(ring.lit, 2 * static_cast<int>(2 * std::numbers::pi * 80));
    // The newest point (just below (1, 0)) is full bright, the oldest (at (1, 0)) at the edge of visibility.
    EXPECT_FLOAT_EQ(raster.pixel(179, 101), 1.0f);
    EXPECT_LT(raster.pixel(100 + 79, 99), 0.01f);
    EXPECT_GT(raster.pixel(100 + 79, 99), 0.0f);
}

TEST(XyRaster, OldPointsFadeOutAfterThePersistence) {
    tl::TraceStore x, y;
    appendCircle(x, y, 400, 1.0);
    tl::XyRaster raster(100, 100);
    raster.setFixedRange({-2, 2, -2, 2});
    raster.setPersistence(400);
    raster.update(x, y);
    const float before = raster.pixel(50 + 12, 50); // (0.5, 0) lies inside the circle: dark
    EXPECT_EQ(before, 0.0f);
    // Then 500 points of a small circle in steps: the big circle is gone, the small one shows.
    for (int step = 0; step < 5; ++step) {
        appendCircle(x, y, 100, 0.5);
        raster.update(x, y);
    }
    const Ring ring = ringOf(raster, 1.0f / 256);
    EXPECT_LT(ring.maxRadius, 12.5 + 1.5) << "the radius-1 circle (25 pixels) has faded";
    EXPECT_GT(ring.minRadius, 12.5 - 1.5);
}

TEST(XyRaster, AutoscaleFitsAnOffsetFigureAndFollowsAClear) {
    tl::TraceStore x, y;
    appendCircle(x, y, 300, 5.0, 10.0, -3.0);
    tl::XyRaster raster(120, 80);
    raster.setPersistence(300);
    raster.update(x, y);
    const auto r = raster.range();
    EXPECT_LE(r.xMin, 5.0f);
    EXPECT_GE(r.xMax, 15.0f);
    EXPECT_GT(r.xMin, 4.0f);
    EXPECT_LT(r.xMax, 16.0f);
    EXPECT_LE(r.yMin, -8.0f);
    EXPECT_GE(r.yMax, 2.0f);
    // The ring touches all four sides within the margin.
    int top = 80, bottom = -1, left = 120, right = -1;
    for (int row = 0; row < 80; ++row)
        for (int col = 0; col < 120; ++col)
            if (raster.pixel(col, row) > 0) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
            }
    EXPECT_LE(top, 5);
    EXPECT_GE(bottom, 74);
    EXPECT_LE(left, 7);
    EXPECT_GE(right, 112);

    x.clear();
    y.clear();
    appendCircle(x, y, 300, 0.01);
    raster.update(x, y);
    EXPECT_LT(raster.range().xMax - raster.range().xMin, 0.1f) << "a cleared capture rescales";
}

// A figure fitted while half of it was still missing (a window that began in a flat stretch) and then
// grown to the old range's very edge gets a new range with its margin, instead of touching the border.
TEST(XyRaster, AFigureThatGrowsToTheRangesEdgeKeepsAMargin) {
    tl::TraceStore x, y;
    appendCircle(x, y, 300, 1.9, 0.0, 0.1); // y from -1.8 to 2: the range becomes -1.99 ... 2.19
    tl::XyRaster raster(120, 80);
    raster.setPersistence(300);
    raster.update(x, y);
    ASSERT_NEAR(raster.range().yMin, -1.99f, 1e-4f);
    appendCircle(x, y, 300, 1.995, 0.0, 0.005); // y from -1.99 to 2: on the edge of the first range
    raster.update(x, y);
    const tl::XyRange r = raster.range();
    EXPECT_LT(r.yMin, -1.99f - 0.04f * 3.99f);
    int top = 80, bottom = -1, left = 120, right = -1;
    for (int row = 0; row < 80; ++row)
        for (int col = 0; col < 120; ++col)
            if (raster.pixel(col, row) > 0.5f) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
            }
    EXPECT_GE(top, 2);
    EXPECT_LE(bottom, 77);
    EXPECT_GE(left, 2);
    EXPECT_LE(right, 117);
    // Steady now: the same figure again leaves the range alone.
    appendCircle(x, y, 300, 1.995, 0.0, 0.005);
    raster.update(x, y);
    EXPECT_EQ(raster.range(), r);
}

} // namespace
