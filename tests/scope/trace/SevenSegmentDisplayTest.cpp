#include "SevenSegmentDisplay.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using tl::SevenSegmentDisplay;

/// Lit pixels (any non-black) in rows [y0, y1) of the display's picture.
int litPixels(SevenSegmentDisplay& d, int y0 = 0, int y1 = -1) {
    const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (y1 < 0)
        y1 = img.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

class SevenSegmentDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        display.resize(194, 55);
        display.setSegmentColor(QColor(0, 255, 255));
    }
    SevenSegmentDisplay display;
};

TEST_F(SevenSegmentDisplayTest, PoweredOffShowsNothing) {
    display.setValue(888.888);
    EXPECT_GT(litPixels(display), 0);
    display.setPowered(false);
    EXPECT_EQ(litPixels(display), 0);
    EXPECT_TRUE(display.shownText().isEmpty());
    display.setPowered(true);
    EXPECT_EQ(display.shownText(), "888.888");
}

TEST_F(SevenSegmentDisplayTest, SegmentsInTheDisplayColour) {
    display.setValue(8.0);
    const QImage img = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int exact = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            exact += img.pixel(x, y) == qRgb(0, 255, 255);
    EXPECT_GT(exact, 50);
}

TEST_F(SevenSegmentDisplayTest, EightsLightMoreThanOnes) {
    display.setValue(888.888);
    const int eights = litPixels(display);
    display.setValue(111.111);
    const int ones = litPixels(display);
    EXPECT_GT(eights, 2 * ones);
    EXPECT_GT(ones, 0);
}

TEST_F(SevenSegmentDisplayTest, OverflowLightsOnlyTheMiddleBars) {
    display.setValue(1234567.0);
    EXPECT_EQ(display.shownText(), "------");
    const int h = display.height();
    const int middle = litPixels(display, h / 2 - 5, h / 2 + 5);
    EXPECT_GT(middle, 0);
    EXPECT_EQ(litPixels(display), middle);
}

// The decimal point sits in the bottom corner right of its slot's digit: after the fourth slot for
// "2929.00", after the fifth for "29290.0", nowhere for "292900".
TEST_F(SevenSegmentDisplayTest, DecimalPointMovesWithTheDecimalsShown) {
    struct Row {
        double value;
        const char* text;
        int pointAfterSlot; ///< 1-based slot whose point is lit; 0 for none
    };
    const Row rows[] = {{1.5, "  1.500", 3}, {2929.0, "2929.00", 4}, {29290.0, "29290.0", 5}, {292900.0, "292900", 0}};
    const double slot = (display.width() - 4) / 6.0; // the width less a margin of 2 on each side
    for (const Row& r : rows) {
        display.setValue(r.value);
        EXPECT_EQ(display.shownText(), r.text);
        const QImage img = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int k = 1; k <= 5; ++k) {
            // Columns between the end of digit k and the start of digit k + 1, bottom rows only.
            int lit = 0;
            for (int y = img.height() - 8; y < img.height() - 2; ++y)
                for (int x = int(2 + k * slot - 4); x < int(2 + k * slot - 1); ++x)
                    lit += (img.pixel(x, y) & 0xFFFFFF) != 0;
            EXPECT_EQ(lit > 0, k == r.pointAfterSlot) << r.text << ", after slot " << k;
        }
    }
}

// The slots are kept as pictures once filled: after other values, another colour or another size the
// display must show exactly what a new display in the same state shows.
TEST_F(SevenSegmentDisplayTest, KeptSlotsFollowValueColourAndSize) {
    struct Step {
        double value;
        QColor colour;
        QSize size;
    };
    const Step steps[] = {{888.888, QColor(0, 255, 255), {194, 55}}, {-12.25, QColor(0, 255, 255), {194, 55}},
                          {888.888, QColor(255, 0, 0), {194, 55}},   {1.5, QColor(255, 0, 0), {150, 41}},
                          {-12.25, QColor(255, 0, 0), {194, 55}},    {1234567.0, QColor(0, 255, 0), {194, 55}}};
    for (const Step& st : steps) {
        display.resize(st.size);
        display.setSegmentColor(st.colour);
        display.setValue(st.value);
        SevenSegmentDisplay fresh;
        fresh.resize(st.size);
        fresh.setSegmentColor(st.colour);
        fresh.setValue(st.value);
        EXPECT_EQ(display.grab().toImage(), fresh.grab().toImage()) << display.shownText().toStdString();
    }
}

// What the window shows of a display after refreshes that repaint only the changed slots must be
// what a new display in the same state paints as a whole, after every step of each sequence.
struct Step {
    enum Kind { Value, Off, On, Colour, Size, Picture, Late } kind;
    /// Value, Picture, Late: the new value (Picture: a grab() before the refresh; Late: another value
    /// arrives after the refresh, before the repaint, and must wait for the next refresh)
    double value = 0;
    QColor colour = {}; ///< Colour
    QSize size = {};    ///< Size
};
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

Step value(double v) {
    return {Step::Value, v};
}

class SevenSegmentScreenTest : public ::testing::TestWithParam<Sequence> {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(260, 120);
        display = new SevenSegmentDisplay(window.get());
        display->setGeometry(13, 7, 194, 55);
        display->setSegmentColor(colour);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    /// The display's pixels in the window, as they are, nothing painted again.
    QImage onScreen() {
        // twice: an update() asked for inside a paint event (the picture's) is posted once more
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QImage all = window->screen()->grabWindow(window->winId()).toImage();
        return all.copy(display->geometry()).convertToFormat(QImage::Format_RGB32);
    }
    QImage freshPaint(double value) {
        SevenSegmentDisplay fresh;
        fresh.resize(display->size());
        fresh.setSegmentColor(colour);
        fresh.setValue(value);
        fresh.setPowered(display->powered());
        return fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<QWidget> window;
    SevenSegmentDisplay* display = nullptr;
    QColor colour = QColor(0, 255, 255);
};

TEST_P(SevenSegmentScreenTest, SlotRepaintsLeaveTheWholePaintsPicture) {
    int step = 0;
    for (const Step& st : GetParam().steps) {
        double refreshed = st.value; // the value the screen must show after this step
        switch (st.kind) {
        case Step::Value:
        case Step::Late:
            display->setValue(st.value);
            break;
        case Step::Off:
            display->setPowered(false);
            break;
        case Step::On:
            display->setPowered(true);
            break;
        case Step::Colour:
            colour = st.colour;
            display->setSegmentColor(colour);
            break;
        case Step::Size:
            display->resize(st.size);
            break;
        case Step::Picture:
            display->setValue(st.value);
            QCoreApplication::processEvents();
            (void)display->grab(); // paints the new value, off the screen
            break;
        }
        if (st.kind != Step::Value && st.kind != Step::Picture && st.kind != Step::Late)
            refreshed = display->value();
        display->refreshIfDirty();
        if (st.kind == Step::Late)
            display->setValue(st.value + 0.111);
        const QImage shown = onScreen();
        ASSERT_EQ(shown.size(), display->size());
        EXPECT_EQ(shown, freshPaint(refreshed)) << "step " << step << ", value " << refreshed;
        ++step;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, SevenSegmentScreenTest,
    ::testing::Values(
        Sequence{"counting",
                 {value(1.234), value(1.235), value(1.236), value(1.299), value(1.3), value(9.999), value(10.0),
                  value(99.999), value(100.0), value(100.001)}},
        Sequence{"signChanges",
                 {value(5.5), value(-5.5), value(0.0), value(-0.0004), value(-12.25), value(12.25), value(-99999.0),
                  value(99999.0), value(-1.0)}},
        Sequence{"decimalsGivenUp",
                 {value(999.9996), value(2929.0), value(29290.0), value(292900.0), value(1234567.0), value(kNaN),
                  value(1.5), value(-29290.0)}},
        Sequence{"blanksInFront", {value(0.5), value(123.456), value(0.001), value(88888.8), value(8.0)}},
        Sequence{
            "powerOffAndOn",
            {value(88.888), {Step::Off}, value(1.0), {Step::On}, value(1.25), {Step::Off}, {Step::On}, value(-3.5)}},
        Sequence{"colourChange",
                 {value(12.345),
                  {Step::Colour, 0, QColor(255, 0, 0)},
                  value(12.346),
                  {Step::Colour, 0, QColor(0, 255, 0)},
                  value(-12.346)}},
        Sequence{"resize",
                 {value(12.345),
                  {Step::Size, 0, {}, {150, 41}},
                  value(12.346),
                  value(-1.0),
                  {Step::Size, 0, {}, {194, 55}},
                  value(13.0),
                  {Step::Size, 0, {}, {97, 30}},
                  value(8.888)}},
        Sequence{"valuesBetweenRefreshAndRepaint",
                 {value(1.234), {Step::Late, 1.235}, {Step::Late, 1.299}, value(1.3), {Step::Late, -7.5}, value(7.5)}},
        Sequence{"pictureBetweenRefreshes",
                 {value(1.0), {Step::Picture, 2.5}, value(2.5), value(2.75), {Step::Picture, -2.75}, value(3.0)}}),
    [](const ::testing::TestParamInfo<Sequence>& p) { return std::string(p.param.name); });

// A counter's tick changes its last digit: only that slot is painted, not the whole display.
TEST_F(SevenSegmentScreenTest, ALastDigitChangeRepaintsOneSlot) {
    struct Regions : QObject {
        std::vector<QRect> painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted.push_back(static_cast<QPaintEvent*>(e)->rect());
            return false;
        }
    } regions;
    display->setValue(1.234);
    display->refreshIfDirty();
    QCoreApplication::processEvents();
    display->installEventFilter(&regions);
    display->setValue(1.235);
    display->refreshIfDirty();
    QCoreApplication::processEvents();
    ASSERT_EQ(regions.painted.size(), 1u);
    const double slot = (display->width() - 4) / 6.0;
    EXPECT_LE(regions.painted[0].width(), int(std::ceil(slot)) + 1);
    EXPECT_GE(regions.painted[0].left(), int(2 + 5 * slot) - 1) << "the rightmost slot";
}

} // namespace
