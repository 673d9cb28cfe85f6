#include "SevenSegmentDisplay.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
