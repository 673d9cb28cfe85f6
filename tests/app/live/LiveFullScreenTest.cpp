// Live traces on a real X display in full screen: the grown chart keeps plotting across its new width.
#include "LiveFixture.h"
#include "MainMenus.h"
#include "SevenSegmentDisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

/// Pixels of a trace colour in columns [x0, x1) of the chart's plot area, in screen pixels.
int tracePixels(const QImage& screen, const TForm1& f, int x0, int x1) {
    const QRect plot = f.chart()->axisRect()->rect().translated(f.chart()->mapToGlobal(QPoint(0, 0)));
    int n = 0;
    for (int x = std::max(x0, plot.left()); x < std::min(x1, plot.right()); ++x)
        for (int y = plot.top(); y < plot.bottom(); ++y)
            for (int k = 0; k < 10; ++k)
                n += screen.pixel(x, y) == ScopeChart::traceColor(k).rgb();
    return n;
}

TEST_F(LiveFormTest, FullScreenChartPlotsLiveTracesAcrossTheWholeScreen) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::string port = startSimulator({"--waves", "demo", "--channels", "10", "--rate", "200"});
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    form->Turn_ON__All_Display();
    QTest::keyClick(form->windowHandle(), Qt::Key_Return, Qt::AltModifier);
    QScreen* screen = form->screen();
    ASSERT_TRUE(waitUntil([&] { return form->geometry() == screen->geometry(); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return points(1) > 300; }, 30s)) << "points so far: " << points(1);
    pumpEvents(100); // a display refresh or two after the last frames

    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (const QByteArray dir = qgetenv("TL_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/fullscreen-live.png"));
    EXPECT_TRUE(form->statusBar()->isHidden());
    EXPECT_EQ(form->chart()->width(), screen->geometry().width());
    // Traces reach past the right edge the plot had in the normal window.
    const int oldPlotRight = TForm1::kClientWidth - ScopeChart::kDisplayColumnMargin;
    EXPECT_GT(tracePixels(shot, *form, oldPlotRight + 50, screen->geometry().width()), 100);
    EXPECT_EQ(form->digitDisplays()[9]->mapToGlobal(QPoint(form->digitDisplays()[9]->width(), 0)).x(),
              screen->geometry().right() + 1);

    QTest::keyClick(form->windowHandle(), Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return form->width() == TForm1::kClientWidth + 2; }, 10s));
    const std::size_t before = points(1);
    ASSERT_TRUE(waitUntil([&] { return points(1) > before + 20; }, 30s)) << "still plotting after full screen";
    EXPECT_FALSE(form->statusBar()->isHidden());
}

} // namespace
} // namespace tl::test
