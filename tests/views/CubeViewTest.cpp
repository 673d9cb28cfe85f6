// The cube window on real OpenGL: pictures at known angles, the timer, resizing, no context.
#include "TView_3D_Form.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>
#include <QVector3D>

#include <cmath>
#include <memory>

namespace {

struct Rgb {
    int r, g, b;
};
constexpr Rgb kYellow{255, 255, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kMagenta{255, 0, 255},
    kBlack{0, 0, 0};

bool near(QRgb px, Rgb want) {
    return std::abs(qRed(px) - want.r) < 40 && std::abs(qGreen(px) - want.g) < 40 && std::abs(qBlue(px) - want.b) < 40;
}

/// Where a point of the cube's own frame lands in an image of size w x h at the given angles;
/// worked out here with the camera the window is meant to have.
QPoint project(QVector3D p, float pitch, float roll, float yaw, int w, int h) {
    QMatrix4x4 m;
    m.perspective(80.0f, float(w) / float(h), 0.01f, 100.0f);
    m.lookAt({0, 3, 3.2f}, {0, 0, 0}, {0, 1, 0});
    m.rotate(yaw, 0, -1, 0);
    m.rotate(pitch, -1, 0, 0);
    m.rotate(roll, 0, 0, 1);
    const QVector3D ndc = m.map(p);
    return {int(std::lround((ndc.x() + 1) / 2 * w - 0.5)), int(std::lround((1 - ndc.y()) / 2 * h - 0.5))};
}

class CubeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TView_3D_Form>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_NE(form->glView(), nullptr) << "no rendering context under this display";
    }
    QImage picture(float pitch, float roll, float yaw) {
        form->setAngles(pitch, roll, yaw);
        return form->glView()->grabFramebuffer();
    }
    std::unique_ptr<TView_3D_Form> form;
};

} // namespace

TEST_F(CubeViewTest, PicturesAtKnownAngles) {
    struct Case {
        const char* what;
        float pitch, roll, yaw;
        QVector3D point; // in the cube's own frame
        Rgb colour;
    };
    const Case cases[] = {
        {"flat: yellow top seen from above", 0, 0, 0, {0.8f, 0.5f, 0.6f}, kYellow},
        {"flat: blue arrow up", 0, 0, 0, {0, 1.8f, 0}, kBlue},
        {"flat: red arrow left", 0, 0, 0, {-2.0f, 0, 0}, kRed},
        {"flat: the blue rod hides the green one behind it", 0, 0, 0, {0, 0, -2.2f}, kBlue},
        {"flat: front face green", 0, 0, 0, {0, 0, 1.2f}, kGreen},
        {"yaw 90: magenta side faces the viewer", 0, 0, 90, {1.2f, 0, 0}, kMagenta},
        {"yaw 90: green arrow to the right", 0, 0, 90, {0, 0, -2.2f}, kGreen},
        {"yaw 90: top still yellow", 0, 0, 90, {0.8f, 0.5f, 0.6f}, kYellow},
        {"pitch 45: front face turned up to the viewer", 45, 0, 0, {0, 0, 1.2f}, kGreen},
        {"pitch 45: blue arrow leans away", 45, 0, 0, {0, 1.8f, 0}, kBlue},
        {"roll 30: blue arrow tilts", 0, 30, 0, {0, 1.8f, 0}, kBlue},
    };
    for (const Case& c : cases) {
        const QImage img = picture(c.pitch, c.roll, c.yaw);
        const QPoint at = project(c.point, c.pitch, c.roll, c.yaw, img.width(), img.height());
        ASSERT_TRUE(img.rect().contains(at)) << c.what;
        const QRgb px = img.pixel(at);
        EXPECT_TRUE(near(px, c.colour)) << c.what << " at " << at.x() << "," << at.y() << ": " << qRed(px) << " "
                                        << qGreen(px) << " " << qBlue(px);
    }
}

TEST_F(CubeViewTest, TurnsGoTheWayTheAxesSay) {
    const int w = form->glView()->width();
    // Yaw 90 is a negative turn about +Y: the arrow that pointed away now points right.
    QImage img = picture(0, 0, 90);
    const int mid = img.height() / 2;
    bool greenRight = false, redRightOrLeft = false;
    for (int x = w * 3 / 4; x < w; ++x)
        greenRight = greenRight || near(img.pixel(x, mid + 10), kGreen);
    EXPECT_TRUE(greenRight);
    // Flat: the red arrow is at the far left, nothing red on the right half.
    img = picture(0, 0, 0);
    for (int x = w / 2; x < w; ++x)
        redRightOrLeft = redRightOrLeft || near(img.pixel(x, mid), kRed);
    EXPECT_FALSE(redRightOrLeft);
    // Pitch 45 hides the top: no yellow anywhere.
    img = picture(45, 0, 0);
    int yellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            yellow += near(img.pixel(x, y), kYellow);
    EXPECT_EQ(yellow, 0);
    EXPECT_TRUE(near(img.pixel(2, 2), kBlack));
}

TEST_F(CubeViewTest, ResizingKeepsTheProportions) {
    // The vertical field of view is fixed: a wider window shows the same box, not a stretched one.
    auto yellowRun = [&](const QImage& img) {
        const QPoint c = project({0, 0.5f, 1.0f}, 0, 0, 0, img.width(), img.height());
        int run = 0;
        for (int x = 0; x < img.width(); ++x)
            run += near(img.pixel(x, c.y()), kYellow);
        return run;
    };
    const int narrow = yellowRun(picture(0, 0, 0));
    form->resize(2 * TView_3D_Form::kClientWidth, TView_3D_Form::kClientHeight);
    QTest::qWait(50);
    const QImage wide = picture(0, 0, 0);
    ASSERT_EQ(wide.width(), 2 * TView_3D_Form::kClientWidth);
    EXPECT_GT(narrow, 40);
    EXPECT_NEAR(yellowRun(wide), narrow, 3);
}

TEST_F(CubeViewTest, WindowAndPixelFormat) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("3D 立方体"));
    EXPECT_EQ(form->size(), QSize(TView_3D_Form::kClientWidth, TView_3D_Form::kClientHeight));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    // Asked for: double buffer, 24-bit colour without alpha, 16-bit depth, a context that keeps glBegin.
    const QSurfaceFormat asked = tl::cubeSurfaceFormat();
    EXPECT_EQ(asked.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(asked.redBufferSize() + asked.greenBufferSize() + asked.blueBufferSize(), 24);
    EXPECT_EQ(asked.alphaBufferSize(), 0);
    EXPECT_EQ(asked.depthBufferSize(), 16);
    EXPECT_EQ(asked.stencilBufferSize(), 0);
    ASSERT_NE(form->glView()->context(), nullptr);
    // Got: at least that (the widget renders into a buffer of its own, whose depth the driver picks).
    const QSurfaceFormat got = form->glView()->format();
    EXPECT_NE(form->glView()->context()->format().profile(), QSurfaceFormat::CoreProfile);
    EXPECT_GE(got.depthBufferSize(), 16);
}

TEST_F(CubeViewTest, TimerRunsOnlyWhileShown) {
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 15);
    EXPECT_TRUE(form->viewShowing());
    form->setAngles(1, 2, 3);
    form->close();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->viewShowing());
    EXPECT_FALSE(form->isVisible());
    // Reopening shows the last angles.
    form->show();
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Cube_Pitch(), 1.0f);
    EXPECT_EQ(form->Cube_Roll(), 2.0f);
    EXPECT_EQ(form->Cube_Yaw(), 3.0f);
}

TEST_F(CubeViewTest, TimerTicksRedrawTheLatestAngles) {
    form->setAngles(0, 0, 0);
    QTest::qWait(60);
    form->setAngles(45, 0, 0);
    QTest::qWait(60); // a few 15 ms ticks
    // The window's own picture (through the compositor, not a fresh render) shows the pitched box.
    const QImage shown = form->grab().toImage();
    int yellow = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            yellow += near(shown.pixel(x, y), kYellow);
    EXPECT_EQ(yellow, 0);
}

TEST(CubeViewNoContext, AFormatThePlatformCannotGiveLeavesTheWindowBlank) {
    QSurfaceFormat impossible = tl::cubeSurfaceFormat();
    impossible.setVersion(99, 0);
    impossible.setProfile(QSurfaceFormat::CoreProfile);
    TView_3D_Form form(nullptr, impossible);
    EXPECT_EQ(form.glView(), nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setAngles(10, 20, 30);
    QTest::qWait(50); // timer ticks draw nothing and harm nothing
    EXPECT_TRUE(form.Timer1->isActive());
    const QImage img = form.grab().toImage();
    EXPECT_EQ(img.size(), QSize(TView_3D_Form::kClientWidth, TView_3D_Form::kClientHeight));
    form.releaseContext();
    form.close();
}
