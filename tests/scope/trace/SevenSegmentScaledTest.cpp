// The digit displays on a screen scaled by two, where a refresh repaints the whole display and fills
// the outline straight into the window (no kept slot pictures).
#include "SevenSegmentDisplay.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using tl::SevenSegmentDisplay;

const bool kScaled = qputenv("QT_SCALE_FACTOR", "2"); // before the test entry point makes the application

QImage rgb(QImage img) {
    img.setDevicePixelRatio(1);
    return img.convertToFormat(QImage::Format_RGB32);
}

// After each refresh the window shows what a repaint of the whole display then shows. (A picture of the
// widget, grab(), differs from the window in some edge pixels at this scale, with or without kept slots.)
TEST(SevenSegmentScaled, RefreshesShowWhatAWholePaintShows) {
    ASSERT_TRUE(kScaled);
    const QColor colour(0, 255, 255);
    QWidget window;
    window.resize(260, 120);
    auto* display = new SevenSegmentDisplay(&window);
    // the offscreen platform's grabWindow() gives the window's size in device pixels from its top left
    // corner, so the display stays inside the top left quarter
    display->setGeometry(3, 4, 120, 50);
    display->setSegmentColor(colour);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(display->devicePixelRatioF(), 2.0);
    struct Step {
        double value;
        bool powered;
    };
    const Step steps[] = {{1.234, true},     {1.235, true},      {-1.235, true}, {999.9996, true},
                          {1234567.0, true}, {1234567.0, false}, {0.5, true}};
    const QRect at(display->geometry().topLeft() * 2, display->size() * 2);
    auto onScreen = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return rgb(window.screen()->grabWindow(window.winId()).toImage().copy(at));
    };
    QImage last;
    for (const Step& st : steps) {
        display->setValue(st.value);
        display->setPowered(st.powered);
        display->refreshIfDirty();
        const QImage refreshed = onScreen();
        EXPECT_NE(refreshed, last) << st.value << ": the refresh changed nothing on the screen";
        display->update();
        const QImage whole = onScreen();
        ASSERT_EQ(whole.size(), at.size());
        EXPECT_EQ(refreshed, whole) << st.value << (st.powered ? "" : ", off");
        last = whole;
    }
}

} // namespace
