// A platform without OpenGL: the cube window is created, shown and fed without a rendering context.
#include "TView_3D_Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

// The AddressSanitizer runtime calls this hook by name at startup, before main, so leak reports
// are off without an environment variable.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

TEST(NoGlPlatform, CubeWindowStaysBlankAndAlive) {
    // Both variables must be set before QApplication is built, because its constructor chooses and
    // loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "minimal");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    int argc = 1;
    char name[] = "tl_views_no_gl_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("minimal"));

    TView_3D_Form form;
    EXPECT_EQ(form.glView(), nullptr);
    form.show();
    EXPECT_TRUE(form.viewShowing());
    // The braces zero the other nine slots.
    std::array<float, 10> values{};
    values[0] = 45.0f;
    form.takeSample(1, values);
    QTest::qWait(50);
    EXPECT_EQ(form.Cube_Pitch(), 45.0f);
    form.releaseContext();
    form.close();
    EXPECT_FALSE(form.viewShowing());
}
