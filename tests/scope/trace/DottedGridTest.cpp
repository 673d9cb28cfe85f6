// The dotted grid written straight into the pixels must light exactly the pixels QCPGrid's own lines
// light, and leave to QCPGrid every pen, painter and axis it does not copy.

#include "DottedGrid.h"
#include "ModelChart.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/// Draws the grid layer's items as QCPLayer::draw does (their clip, their antialiasing).
struct GridLayer : QCPLayer {
    // QCPLayer::draw is protected. Naming it through the derived class is allowed and still yields
    // a pointer to a member of QCPLayer, so it can be called on a layer that is not a GridLayer.
    static void paint(QCPLayer* layer, QCPPainter* painter) {
        void (QCPLayer::*draw)(QCPPainter*) = &GridLayer::draw;
        (layer->*draw)(painter);
    }
};

// One change to the chart that SetUp prepared, and whether DottedGrid still draws both axes after
// it. A refusal on either axis is enough for copied to be false.
struct Case {
    const char* name;
    std::function<void(tl::test::ModelChart&)> set;
    bool copied; ///< DottedGrid draws it (otherwise it must refuse, drawing nothing)
};

class DottedGridTest : public ::testing::TestWithParam<Case> {
protected:
    // Trace 0 runs from 0 to 699 and trace 1 from -200 to 499, so with both active the values lie
    // on either side of zero.
    void SetUp() override {
        chart.resize(900, 500);
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 5000; ++i)
                chart.appendPoint(k, float(i % 700) - 200.f * float(k), i + 1);
        chart.setTraceActive(0, true);
        chart.setTraceActive(1, true);
    }
    // Larger than the chart by offset, so that a picture moved by it is not cut off.
    QImage black(QPoint offset) const {
        QImage image(chart.size() + QSize(offset.x(), offset.y()), QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }
    /// Both grids as QCPLayer draws them, through a painter moved by offset.
    QImage byQcpGrid(QPoint offset) {
        QImage image = black(offset);
        QCPPainter p(&image);
        p.translate(offset);
        GridLayer::paint(chart.layer(QStringLiteral("grid")), &p);
        return image;
    }
    /// DottedGrid::draw of axis into image through a painter moved by offset.
    bool byDottedGrid(QImage& image, QPoint offset, const QCPAxis& axis) {
        QCPPainter p(&image);
        p.translate(offset);
        // QCPLayer::draw moves each item's clip rectangle up by one pixel; the same shift here
        // gives both pictures the same clip.
        return tl::DottedGrid::draw(p, axis, chart.viewport().translated(0, -1));
    }

    tl::test::ModelChart chart;
};

// Walks the size of a, so b must be at least as large.
int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int lit(const QImage& a) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != qRgb(0, 0, 0);
    return n;
}

// Each axis is drawn twice: alone on a black image, to show that a refusal left no pixel behind,
// and into own, which gathers both grids as the layer does. The pictures are compared only if both
// axes were drawn.
TEST_P(DottedGridTest, LightsThePixelsOfQcpGridOrLeavesItToIt) {
    const Case& c = GetParam();
    c.set(chart);
    chart.refreshIfDirty(); // ranges, layout and tick vectors
    // The second offset reveals a copy that writes to the image without following the painter's
    // translation.
    for (const QPoint offset : {QPoint(0, 0), QPoint(37, 23)}) {
        const QImage expected = byQcpGrid(offset);
        QImage own = black(offset);
        bool copied = true;
        for (const QCPAxis* axis : {chart.xAxis, chart.yAxis}) {
            QImage alone = black(offset);
            if (!byDottedGrid(alone, offset, *axis)) {
                EXPECT_EQ(lit(alone), 0) << c.name << ": refused, yet drew";
                copied = false;
            }
            byDottedGrid(own, offset, *axis);
        }
        EXPECT_EQ(copied, c.copied) << c.name;
        if (copied) {
            EXPECT_GT(lit(expected), 1000) << c.name; // a grid to compare
            EXPECT_EQ(differing(expected, own), 0) << c.name << ", offset " << offset.x();
        }
    }
}

// The refused rows change a pen, the antialiasing or the sub-grid of a single axis. Taking the
// zero line away altogether is accepted, while giving it a red pen of its own is not.
const Case kCases[] = {
    {"automatic ranges (the left one spans zero: a zero line)", [](tl::test::ModelChart&) {}, true},
    {"positive ranges, odd ends",
     [](tl::test::ModelChart& c) {
         // Automatic ranging goes off first, so that the ranges given here are the ones drawn.
         // Both stay above zero, so no zero line is in view.
         c.setBottomAutomatic(false);
         c.setLeftAutomatic(false);
         c.setBottomRange(13.7, 4321.9);
         c.setLeftRange(3.3, 611.1);
     },
     true},
    {"inverted left axis", [](tl::test::ModelChart& c) { c.setLeftInverted(true); }, true},
    {"narrow margin", [](tl::test::ModelChart& c) { c.setRightMargin(tl::ScopeChart::kNarrowMargin); }, true},
    {"a zero line in another pen",
     [](tl::test::ModelChart& c) { c.yAxis->grid()->setZeroLinePen(QPen(Qt::red, 0, Qt::DotLine)); }, false},
    {"no zero line pen", [](tl::test::ModelChart& c) { c.yAxis->grid()->setZeroLinePen(Qt::NoPen); }, true},
    {"a solid pen", [](tl::test::ModelChart& c) { c.xAxis->grid()->setPen(QPen(QColor(0, 128, 0), 0)); }, false},
    {"a wide pen", [](tl::test::ModelChart& c) { c.xAxis->grid()->setPen(QPen(QColor(0, 128, 0), 2, Qt::DotLine)); },
     false},
    {"a translucent pen",
     [](tl::test::ModelChart& c) { c.xAxis->grid()->setPen(QPen(QColor(0, 128, 0, 100), 0, Qt::DotLine)); }, false},
    {"antialiased", [](tl::test::ModelChart& c) { c.xAxis->grid()->setAntialiased(true); }, false},
    {"a sub-grid", [](tl::test::ModelChart& c) { c.xAxis->grid()->setSubGridVisible(true); }, false},
};

// Numbered, because the names above hold spaces and commas, which GoogleTest does not accept in
// test names.
INSTANTIATE_TEST_SUITE_P(Grids, DottedGridTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::to_string(p.index); });

} // namespace
