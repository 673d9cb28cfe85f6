// Measurement tools and the statistics window over a live stream from the simulator.
#include "LiveFixture.h"
#include "MagnifierLens.h"
#include "MeasurementTools.h"
#include "TData_Info_Form.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

/// Saves a picture into $TL_SCREENSHOT_DIR when that is set (for looking at it), otherwise nowhere.
void keep(const QImage& image, const char* name) {
    const QByteArray dir = qgetenv("TL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

bool greyTint(const QColor& c) {
    return c.red() == c.green() && c.green() == c.blue() && c.red() > 20 && c.red() < 90;
}

TEST_F(LiveFormTest, ToolsDrawOverALiveTraceAndTheStatisticsWindowListsIt) {
    const std::string port = startSimulator({"--waves", "sine", "--channels", "3", "--rate", "1000"});
    auto* info = new TData_Info_Form(&form->model(), form.get());
    form->attachWindows({.dataInfo = info});
    form->show();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return points(1) >= 1500; }, 30s)) << points(1);

    ScopeChart* chart = form->chart();
    form->Horizontal_Axis_Cal_ItemClick();
    form->Vertical_Axis_Cal_ItemClick();
    form->Cross_Check_Axis_ItemClick();
    form->Zoom_Scope_ItemClick();
    form->Pause_All_ItemClick(); // the picture and the statistics hold still from here
    form->refreshDisplays();
    chart->replot();
    const QRect plot = chart->axisRect()->rect();
    // The lens dragged onto a crest of channel 1 inside the window, where the enlarged arc shows.
    const TraceStore& ch1 = form->model().trace(0);
    std::size_t crest = ch1.size() / 2;
    while (crest + 1 < ch1.size() &&
           !(ch1.value(crest) >= ch1.value(crest - 1) && ch1.value(crest) >= ch1.value(crest + 1)))
        ++crest;
    const QPoint onCrest(int(chart->xAxis->coordToPixel(double(crest))),
                         int(chart->yAxis->coordToPixel(ch1.value(crest))) + 8);
    const QPoint lensAt = form->measurementTools()->lens()->centre().toPoint();
    QTest::mousePress(chart, Qt::LeftButton, {}, lensAt);
    QTest::mouseMove(chart, onCrest);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, onCrest);
    const QPoint mouse = plot.center() + QPoint(plot.width() / 4, -plot.height() / 5);
    QTest::mouseMove(chart, mouse - QPoint(3, 3));
    QTest::mouseMove(chart, mouse);
    chart->replot();

    const QImage shot = form->grab().toImage();
    keep(shot, "measure-tools-live.png");
    const QImage chartShot = chart->grab().toImage();
    keep(chartShot, "measure-chart.png");
    EXPECT_TRUE(chart->titleText().startsWith(QStringLiteral("X1："))) << chart->titleText().toStdString();
    EXPECT_TRUE(chart->subtitleText().startsWith(QStringLiteral("Y1：")));
    EXPECT_TRUE(form->measurementTools()->labelVisible());

    // Inside the lens the traces are drawn again.
    const QRect lens = form->measurementTools()->lens()->rect().toRect().adjusted(1, 1, -1, -1);
    int traced = 0;
    for (int y = lens.top(); y <= lens.bottom(); ++y)
        for (int x = lens.left(); x <= lens.right(); ++x) {
            const QColor c = chartShot.pixelColor(x, y);
            traced += (c.red() > 200 && c.green() < 60) ? 1 : 0;
        }
    EXPECT_GT(traced, 60) << "the enlarged crest of channel 1 inside the lens";

    // Near the top of the plot, inside the bottom-axis band and above the left-axis band: the silver tint.
    const double mid =
        (form->measurementTools()->horizontalEdges().start + form->measurementTools()->horizontalEdges().end) / 2;
    const int bx = int(chart->xAxis->coordToPixel(mid));
    int tinted = 0;
    for (int dx = -20; dx <= 20; dx += 4)
        tinted += greyTint(chartShot.pixelColor(bx + dx, plot.top() + 2)) ? 1 : 0;
    EXPECT_GE(tinted, 8) << "band colour at the top of the plot";

    info->showInfo();
    info->Refresh_Info_ButtonClick();
    const QStringList lines = info->Info_Show_Box->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("Number of values: %L1").arg(points(1)).remove(QLatin1Char(',')));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Maximum value: 0.9")) &&
                lines[1].contains(QStringLiteral(" at position ")))
        << lines[1].toStdString();
    pumpEvents(50); // the text box lays out its scroll bars
    keep(info->grab().toImage(), "statistics-window.png");
}

} // namespace
} // namespace tl::test
