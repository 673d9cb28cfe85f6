// The strokes of overlapping traces, kept and written each pixel once, against painting every stroke's
// box in drawing order.

#include "EnvelopeRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using tl::EnvelopeRaster;

struct Pen {
    QRgb colour;
    int width;
};

struct ShapeCase {
    const char* name;
    std::vector<Pen> pens; ///< one trace per pen, drawn in this order
    bool direct;           ///< straight into the image (opaque pens only); otherwise the blended picture
    bool keyVertical;      ///< the traces run down the image (horizontal strokes)
    qreal ratio;           ///< device pixel ratio of the image
    QRegion systemClip;    ///< device pixels; empty: none
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    double thickness = 1; ///< scales the strokes' lengths: thin ones light fewer pixels than the area holds
};

constexpr QSize kSize(160, 120);
const QRect kArea(6, 4, 146, 110); // device pixels

/// Stroke ends of trace k in column c (device pixels along the key): a band that swings across the
/// others, with a gap of non-finite columns and ends far outside the image.
bool stroke(int k, int c, double thickness, double& v0, double& v1) {
    if (c >= 40 + 7 * k && c < 52 + 7 * k)
        return false; // a gap of this trace
    const double mid = 60 + 40 * std::sin(c * 0.09 + k * 1.3) + 6.0 * k;
    const double half = (4 + 18 * (0.5 + 0.5 * std::sin(c * 0.23 + k))) * thickness;
    v0 = mid - half + 0.37 * k;
    v1 = mid + half;
    if (c % 37 == 5 + k)
        v1 = 1e6; // a spike beyond the bottom
    if (c % 41 == 11)
        v0 = -1e6;
    return true;
}

/// Each stroke's pixels as EnvelopeRaster documents them, written in drawing order, then blended once
/// (not direct) or straight into the pixels (direct).
QImage reference(const ShapeCase& c, QImage target) {
    target.setDevicePixelRatio(1);
    QImage layer(target.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QRegion allowed = (c.systemClip.isEmpty() ? QRegion(target.rect()) : c.systemClip) & kArea;
    {
        QPainter p(c.direct ? &target : &layer);
        p.setClipRegion(c.direct ? allowed : QRegion(kArea));
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int k = 0; k < int(c.pens.size()); ++k) {
            const Pen pen = c.pens[std::size_t(k)];
            const QColor colour = QColor::fromRgba(c.direct ? pen.colour | 0xff000000u : pen.colour);
            for (int col = 0; col < kSize.width() + kSize.height(); ++col) {
                double v0 = 0, v1 = 0;
                if (!stroke(k, col, c.thickness, v0, v1))
                    continue;
                const double key = col + 0.5;
                const int l = int(std::floor(key - (pen.width - 1) * 0.5));
                const int t = int(std::floor(std::min(v0, v1))), b = int(std::floor(std::max(v0, v1)));
                const QRect box = c.keyVertical ? QRect(QPoint(t, l), QPoint(b, l + pen.width - 1))
                                                : QRect(QPoint(l, t), QPoint(l + pen.width - 1, b));
                p.fillRect(box, colour);
            }
        }
    }
    if (!c.direct) {
        QPainter p(&target);
        p.setClipRegion(allowed);
        p.drawImage(0, 0, layer);
    }
    return target;
}

class EnvelopeRasterShapes : public ::testing::TestWithParam<ShapeCase> {};

// One raster paints three pictures in a row: the mode of each (strokes written as they come, or kept
// and resolved column by column) follows from the one before, and every one must come out the same.
TEST_P(EnvelopeRasterShapes, SamePixelsAsEveryStrokeInTurn) {
    const ShapeCase c = GetParam();
    QImage background(kSize, c.format);
    for (int y = 0; y < kSize.height(); ++y) // a background that shows what is blended over it
        for (int x = 0; x < kSize.width(); ++x)
            background.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    background.setDevicePixelRatio(c.ratio);

    EnvelopeRaster raster;
    const double other = c.thickness == 1 ? 0.1 : 1; // dense after thin, or thin after dense
    for (const double thickness : {c.thickness, c.thickness, other}) {
        ShapeCase paint = c;
        paint.thickness = thickness;
        const QImage expected = reference(paint, background);
        QImage target = background.copy();
        target.setDevicePixelRatio(c.ratio);
        if (!c.systemClip.isEmpty())
            target.paintEngine()->setSystemClip(c.systemClip);
        {
            QPainter p(&target);
            ASSERT_TRUE(EnvelopeRaster::suits(p));
            if (c.direct) {
                ASSERT_TRUE(raster.beginDirect(p, kArea));
            } else {
                raster.begin(kArea);
            }
            for (int k = 0; k < int(c.pens.size()); ++k) {
                raster.setPen(c.pens[std::size_t(k)].colour, c.pens[std::size_t(k)].width);
                for (int col = 0; col < kSize.width() + kSize.height(); ++col) {
                    double v0 = 0, v1 = 0;
                    if (!stroke(k, col, thickness, v0, v1)) {
                        raster.addVertical(col + 0.5, std::numeric_limits<double>::quiet_NaN(), 3);
                        continue;
                    }
                    if (c.keyVertical)
                        raster.addStroke(v0, col + 0.5, v1, col + 0.5);
                    else
                        raster.addVertical(col + 0.5, v0, v1);
                }
            }
            raster.composite(p);
        }
        target.paintEngine()->setSystemClip(QRegion());
        target.setDevicePixelRatio(1);
        ASSERT_EQ(target.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x)
                differing += target.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << "thickness " << thickness;
        EXPECT_TRUE(std::all_of(raster.image().constBits(), raster.image().constBits() + raster.image().sizeInBytes(),
                                [](uchar b) { return b == 0; }))
            << "the picture is not cleared for the next frame";
    }
}

const std::vector<Pen> kTen = {{0xffff0000u, 1}, {0xff00ff00u, 1}, {0xff0000ffu, 1}, {0xffffff00u, 1},
                               {0xffff00ffu, 1}, {0xff00ffffu, 1}, {0xff808080u, 1}, {0xffffffffu, 1},
                               {0xff804000u, 1}, {0xff004080u, 1}};
const std::vector<Pen> kWide = {{0xffff0000u, 3}, {0xff00ff00u, 1}, {0xff0000ffu, 2}, {0xffffffffu, 4}};
const std::vector<Pen> kTranslucent = {{0x80ff0000u, 1}, {0xff00ff00u, 2}, {0x4000ffffu, 1}, {0xc0ffffffu, 3}};
const QRegion kTwoRects = QRegion(0, 0, 70, 120) + QRegion(70, 50, 90, 40);

INSTANTIATE_TEST_SUITE_P(
    Table, EnvelopeRasterShapes,
    ::testing::Values(
        ShapeCase{"tenOverlapping", kTen, true, false, 1, {}},
        ShapeCase{"tenOverlappingBlended", kTen, false, false, 1, {}},
        ShapeCase{"tenOverlappingRgb32", kTen, true, false, 1, {}, QImage::Format_RGB32},
        ShapeCase{"widePens", kWide, true, false, 1, {}}, ShapeCase{"widePensBlended", kWide, false, false, 1, {}},
        ShapeCase{"translucentPens", kTranslucent, false, false, 1, {}},
        ShapeCase{"clippedToTwoRects", kTen, true, false, 1, kTwoRects},
        ShapeCase{"widePensClipped", kWide, true, false, 1, kTwoRects},
        ShapeCase{"translucentClipped", kTranslucent, false, false, 1, kTwoRects},
        ShapeCase{"ratioTwo", kWide, true, false, 2, {}},
        ShapeCase{"ratioTwoTranslucent", kTranslucent, false, false, 2, {}},
        ShapeCase{"keyVertical", kWide, true, true, 1, {}},
        ShapeCase{"keyVerticalTranslucent", kTranslucent, false, true, 1, kTwoRects},
        ShapeCase{"thinStrokesInTurn", kTen, true, false, 1, kTwoRects, QImage::Format_RGB32, 0.1},
        ShapeCase{
            "thinStrokesInTurnBlended", kTranslucent, false, false, 2, {}, QImage::Format_ARGB32_Premultiplied, 0.1}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

} // namespace
