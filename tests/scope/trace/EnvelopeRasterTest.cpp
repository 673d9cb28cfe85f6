/*
 * Draws strokes through an EnvelopeRaster and counts the device pixels that end up lit. The
 * drawing tests call begin() or beginDirect(), then setPen(), addStroke() and composite() while a
 * painter is open on a QImage, and read the image once that painter's scope has closed. The
 * parameterised test sends the same strokes down both routes, blended and direct, and compares the
 * two images. Two further tests ask which painters suits() and beginDirect() accept.
 */
#include "EnvelopeRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tl::EnvelopeRaster;

// Both pens are opaque, so premultiplying leaves their values unchanged and pixel() can be
// compared with them exactly.
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kWhite = 0xffffffffu;

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// bottom() and right() of a QRect are the last row and column inside it, hence the <= in both
// loops. The rect has to lie inside the image, as nothing here clips it.
int count(const QImage& img, QRgb c, const QRect& where) {
    int n = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

bool allTransparent(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0)
                return false;
    return true;
}

TEST(EnvelopeRaster, StrokesStayInsideTheAreaAndLightTheirPixels) {
    QImage target = canvas(100, 80);
    EnvelopeRaster raster;
    {
        QPainter p(&target);
        ASSERT_TRUE(EnvelopeRaster::suits(p));
        raster.begin(QRect(10, 20, 50, 40)); // columns 10..59, rows 20..59
        raster.setPen(kRed, 1);
        // x 30.7 lands in column 30, and the ends are cut to the area's rows 20..59, which makes
        // the 40 pixels expected below.
        raster.addStroke(30.7, -1e9, 30.7, 1e9);  // far beyond both ends
        raster.addStroke(5, 30, 5, 40);           // left of the area
        raster.addStroke(40.2, 25.5, 40.2, 25.5); // a single point
        // The rows run from 31 to 33 whichever end comes first, so three pixels are lit.
        raster.addStroke(45, 33.9, 45, 31.1);     // ends in either order
        raster.composite(p);
    }
    EXPECT_EQ(count(target, kRed, QRect(30, 20, 1, 40)), 40);
    EXPECT_EQ(count(target, kRed, QRect(30, 0, 1, 20)), 0);
    EXPECT_EQ(count(target, kRed, QRect(30, 60, 1, 20)), 0);
    EXPECT_EQ(target.pixel(40, 25), kRed);
    EXPECT_EQ(count(target, kRed, QRect(45, 31, 1, 3)), 3);
    // The total over the whole target shows that nothing else was lit, and so that the stroke at x
    // 5 left no trace.
    EXPECT_EQ(count(target, kRed, target.rect()), 40 + 1 + 3);
    EXPECT_TRUE(allTransparent(raster.image())) << "the picture is not cleared for the next frame";
}

TEST(EnvelopeRaster, LaterStrokesCoverEarlierOnesAndNonFiniteOnesAreSkipped) {
    QImage target = canvas(64, 64);
    EnvelopeRaster raster;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    {
        QPainter p(&target);
        raster.begin(target.rect());
        raster.setPen(kRed, 1);
        raster.addStroke(10, 0, 10, 63);
        raster.setPen(kWhite, 1);
        raster.addStroke(10, 20, 10, 29);
        // One non-finite coordinate is enough to drop the stroke, even though its other end is
        // valid.
        raster.addStroke(20, nan, 20, 10);
        raster.addStroke(inf, 5, inf, 10);
        raster.composite(p);
    }
    EXPECT_EQ(count(target, kWhite, QRect(10, 20, 1, 10)), 10);
    // The white stroke hides rows 20..29 of the red one, so 64 - 10 = 54 red pixels remain.
    EXPECT_EQ(count(target, kRed, QRect(10, 0, 1, 64)), 54);
    // Red and white together fill just column 10, so the two non-finite strokes added nothing.
    EXPECT_EQ(count(target, kRed, target.rect()) + count(target, kWhite, target.rect()), 64);
}

TEST(EnvelopeRaster, HorizontalAndWideStrokes) {
    QImage target = canvas(64, 64);
    EnvelopeRaster raster;
    {
        QPainter p(&target);
        raster.begin(target.rect());
        raster.setPen(kRed, 1);
        raster.addStroke(50.5, 7.2, 3.1, 7.2); // horizontal, right to left
        raster.setPen(kWhite, 3);
        raster.addStroke(30, 20, 30, 40); // 3 columns centred on 30
        raster.composite(p);
    }
    // From 3.1 to 50.5 the stroke covers columns 3..50, both ends included: 48 pixels in row 7.
    EXPECT_EQ(count(target, kRed, QRect(3, 7, 48, 1)), 48);
    EXPECT_EQ(count(target, kRed, target.rect()), 48);
    // Width 3 around column 30 gives columns 29..31, and rows 20..40 are 21 rows: 3 * 21 = 63.
    EXPECT_EQ(count(target, kWhite, QRect(29, 20, 3, 21)), 63);
    EXPECT_EQ(count(target, kWhite, target.rect()), 63);
}

TEST(EnvelopeRaster, ImagePixelsLandOnDevicePixelsAtRatioTwo) {
    QImage target = canvas(200, 100);
    target.setDevicePixelRatio(2);
    EnvelopeRaster raster;
    {
        QPainter p(&target);
        ASSERT_TRUE(EnvelopeRaster::suits(p));
        // Makes sure the painter really scales by two; at a scale of one the test would pass
        // without checking anything.
        EXPECT_EQ(p.deviceTransform().m11(), 2.0);
        raster.begin(QRect(20, 10, 100, 60)); // device pixels
        raster.setPen(kRed, 1);
        // Strokes are given in device pixels like the area, so this one must light column 51, rows
        // 30..39. Scaled by the painter's transform it would land in column 102 and be twice as
        // long.
        raster.addStroke(51, 30, 51, 39);
        raster.composite(p);
    }
    EXPECT_EQ(count(target, kRed, QRect(51, 30, 1, 10)), 10);
    EXPECT_EQ(count(target, kRed, target.rect()), 10);
}

TEST(EnvelopeRaster, OnlyRasterPaintersWithAxisAlignedTransformsSuit) {
    QPicture picture;
    QPainter recorder(&picture);
    EXPECT_FALSE(EnvelopeRaster::suits(recorder));
    recorder.end();

    QImage target = canvas(10, 10);
    QPainter p(&target);
    p.scale(2, 3);
    // The two axes may have different scales, as long as neither is turned or mirrored.
    EXPECT_TRUE(EnvelopeRaster::suits(p));
    p.rotate(30);
    EXPECT_FALSE(EnvelopeRaster::suits(p));
    // The rotation has to go first, so that the mirrored x axis alone is the reason for the
    // refusal below.
    p.resetTransform();
    p.scale(-1, 1);
    EXPECT_FALSE(EnvelopeRaster::suits(p));
}

} // namespace

namespace {

struct DirectCase {
    const char* name;
    QImage::Format format;
    QRegion systemClip; ///< empty: none
};

class EnvelopeRasterDirect : public ::testing::TestWithParam<DirectCase> {};

// Strokes written straight into the painter's image must land where the blended picture puts them,
// and nowhere outside the area or the painter's system clip.
TEST_P(EnvelopeRasterDirect, SamePixelsAsTheBlendedPicture) {
    const DirectCase c = GetParam();
    QImage blended(120, 90, c.format), direct(120, 90, c.format);
    // The opaque dark blue differs from both pens, so a missing stroke and a stray one both show
    // up in the comparison.
    blended.fill(QColor(0, 0, 40));
    direct.fill(QColor(0, 0, 40));
    const QRect area(10, 5, 100, 80);
    auto strokes = [](EnvelopeRaster& r) {
        r.setPen(kRed, 1);
        // The strokes start left of the area (columns 10..109) and go on to its right, at x 117.
        // Their ends meet at x 80, where both are at 34, and change places after that, so both end
        // orders are covered.
        for (int x = 0; x < 120; x += 3)
            r.addStroke(x + 0.5, 90.0 - x * 0.7, x + 0.5, 10.0 + x * 0.3);
        r.setPen(kWhite, 2);
        r.addStroke(20, 40, 100, 40);
        r.addStroke(60.5, -1e9, 60.5, 1e9);
    };
    // The same raster does the blended run and then the direct one, so the change from one mode to
    // the other is exercised too.
    EnvelopeRaster raster;
    for (QImage* img : {&blended, &direct}) {
        if (!c.systemClip.isEmpty())
            img->paintEngine()->setSystemClip(c.systemClip);
        {
            QPainter p(img);
            if (img == &direct) {
                ASSERT_TRUE(raster.beginDirect(p, area));
            } else {
                // The blended run gets the same region as an ordinary painter clip, or the whole
                // image if the case has none, so both runs are held to the same pixels.
                p.setClipRegion(c.systemClip.isEmpty() ? QRegion(img->rect()) : c.systemClip);
                raster.begin(area);
            }
            strokes(raster);
            raster.composite(p);
        }
        img->paintEngine()->setSystemClip(QRegion());
    }
    // Converting to RGB32 drops the alpha channel, so the comparison is about colour alone,
    // whatever the case's format.
    EXPECT_EQ(direct.convertToFormat(QImage::Format_RGB32), blended.convertToFormat(QImage::Format_RGB32));
}

// The last case's clip is L-shaped: columns 0..69 at full height, but only rows 60..89 from column
// 70 on. A clip reduced to its bounding rectangle would let strokes through in the upper right.
INSTANTIATE_TEST_SUITE_P(Table, EnvelopeRasterDirect,
                         ::testing::Values(DirectCase{"premultiplied", QImage::Format_ARGB32_Premultiplied, QRegion()},
                                           DirectCase{"rgb32", QImage::Format_RGB32, QRegion()},
                                           DirectCase{"clippedToTwoRects", QImage::Format_ARGB32_Premultiplied,
                                                      QRegion(0, 0, 70, 90) + QRegion(70, 60, 50, 30)}),
                         [](const ::testing::TestParamInfo<DirectCase>& p) { return p.param.name; });

TEST(EnvelopeRaster, NoDirectPictureOnOtherDevicesOrBlendingPainters) {
    QImage small(10, 10, QImage::Format_RGB16);
    EnvelopeRaster raster;
    {
        QPainter p(&small);
        EXPECT_FALSE(raster.beginDirect(p, small.rect()));
    }
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setOpacity(0.5);
    EXPECT_FALSE(raster.beginDirect(p, img.rect()));
    // Opacity goes back to 1 so that the composition mode alone can cause the next refusal.
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    EXPECT_FALSE(raster.beginDirect(p, img.rect()));
    QPicture picture;
    QPainter q(&picture);
    EXPECT_FALSE(raster.beginDirect(q, QRect(0, 0, 10, 10)));
}

} // namespace
