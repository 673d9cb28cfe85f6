// The cube and the 3D point chart on a real X display, fed with the demo attitude over a real port.
#include "LiveFixture.h"
#include "MainMenus.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstring>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

/// Saves a picture into $TL_SCREENSHOT_DIR when that is set (for looking at it), otherwise nowhere.
void keep(const QImage& image, const QString& name) {
    const QByteArray dir = qgetenv("TL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

QImage onScreen(const QWidget& w) {
    return w.screen()
        ->grabWindow(0, w.x(), w.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int pixelsOf(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(LiveFormTest, CubeAndPointChartFollowTheDemoAttitude) {
    auto* cube = new TView_3D_Form(form.get()); // owned by the main window
    auto* chart = new T_3D_Chart_Form(form.get());
    form->attachWindows({.cube = cube});
    form->attachWindows({.chart3D = chart});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->mainMenus()->Show_3D_Item->trigger();
    form->mainMenus()->Show_3D_Chart_Item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cube));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    ASSERT_NE(cube->glView(), nullptr);
    ASSERT_NE(chart->Chart1, nullptr);
    // Side by side at the right of the screen, clear of the main window, so each is grabbed whole.
    const QRect screen = form->screen()->geometry();
    cube->move(screen.right() - T_3D_Chart_Form::kClientWidth - TView_3D_Form::kClientWidth - 20, 0);
    chart->move(screen.right() - T_3D_Chart_Form::kClientWidth, 0);
    pumpEvents(100);

    // Pitch, roll and course of the demo firmware on channels 1 to 3.
    const std::string port = startSimulator({"--waves", "demo", "--channels", "3", "--rate", "200"});
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    QImage cubes[3];
    float yaws[3] = {};
    for (int k = 0; k < 3; ++k) {
        const int until = 400 * (k + 1);
        ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= until; }, 30s)) << form->sampleIndex();
        // The angles are the last frame's channels, bit for bit.
        EXPECT_TRUE(sameBits(cube->Cube_Pitch(), form->channelSlot(1)));
        EXPECT_TRUE(sameBits(cube->Cube_Roll(), form->channelSlot(2)));
        EXPECT_TRUE(sameBits(cube->Cube_Yaw(), form->channelSlot(3)));
        yaws[k] = cube->Cube_Yaw();
        pumpEvents(50); // a few 15 ms redraws
        cubes[k] = onScreen(*cube);
        keep(cubes[k], QStringLiteral("cube-live-%1.png").arg(k));
    }
    // The course grows 0.1 degree per frame: the box turns, and so does its picture.
    EXPECT_GT(yaws[1], yaws[0]);
    EXPECT_GT(yaws[2], yaws[1]);
    EXPECT_NE(cubes[0], cubes[1]);
    EXPECT_NE(cubes[1], cubes[2]);
    EXPECT_GT(pixelsOf(cubes[2], qRgb(255, 255, 0)), 500); // the yellow top faces the camera

    // One point per counted frame since the chart was shown, joined into an orange trajectory.
    pressPortButton();
    ASSERT_FALSE(form->portOpen());
    pumpEvents(100);
    EXPECT_EQ(chart->Series1().size(), std::size_t(form->sampleIndex()));
    const QImage trajectory = onScreen(*chart);
    keep(trajectory, QStringLiteral("chart3d-live.png"));
    keep(form->screen()->grabWindow(0).toImage(), QStringLiteral("views-live-screen.png"));
    EXPECT_GT(pixelsOf(trajectory, qRgb(255, 128, 0)), 200);
}

} // namespace
} // namespace tl::test
