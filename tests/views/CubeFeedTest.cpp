// The cube window in the main window's frame path: angles per counted frame while shown.
#include "FormFixture.h"
#include "TView_3D_Form.h"

#include <QAction>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class CubeFeedTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        cube = new TView_3D_Form(form.get());
        form->attachWindows({.cube = cube});
    }
    void open() {
        form->mainMenus()->Show_3D_Item->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cube));
    }
    TView_3D_Form* cube = nullptr; // owned by the main window
};

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

TEST_F(CubeFeedTest, MenuItemOpensTheWindow) {
    EXPECT_TRUE(form->mainMenus()->Show_3D_Item->isEnabled());
    EXPECT_FALSE(cube->isVisible());
    open();
    EXPECT_TRUE(cube->isVisible());
    EXPECT_EQ(cube->windowTitle(), QStringLiteral("3D 立方体"));
    EXPECT_TRUE(cube->viewShowing());
}

TEST_F(CubeFeedTest, FramesSetTheAnglesOnlyWhileShown) {
    struct Step {
        bool shown;
        std::vector<float> frame;
        float pitch, roll, yaw;
    };
    const Step steps[] = {
        {false, {10, 20, 30}, 0, 0, 0}, // closed: nothing changes
        {true, {10, 20, 30}, 10, 20, 30},
        {true, {5}, 5, 20, 30}, // short frame: the missing angles keep their last values
        {true, {6, 7}, 6, 7, 30},
        {true, {1, 2, 3, 4, 5}, 1, 2, 3}, // channels beyond 3 are not angles
        {false, {-1, -2, -3}, 1, 2, 3},
    };
    for (const Step& s : steps) {
        if (s.shown && !cube->isVisible())
            open();
        if (!s.shown && cube->isVisible())
            cube->close();
        feed(makeFrame(s.frame));
        EXPECT_EQ(cube->Cube_Pitch(), s.pitch) << s.frame.size();
        EXPECT_EQ(cube->Cube_Roll(), s.roll) << s.frame.size();
        EXPECT_EQ(cube->Cube_Yaw(), s.yaw) << s.frame.size();
    }
}

TEST_F(CubeFeedTest, AnglesAreCopiedBitForBit) {
    open();
    std::uint32_t payload = 0x7fa12345; // a NaN with a payload
    float nan;
    std::memcpy(&nan, &payload, 4);
    const float denormal = std::numeric_limits<float>::denorm_min();
    feed(makeFrame({nan, -0.0f, denormal}));
    EXPECT_EQ(bits(cube->Cube_Pitch()), payload);
    EXPECT_EQ(bits(cube->Cube_Roll()), bits(-0.0f));
    EXPECT_EQ(bits(cube->Cube_Yaw()), bits(denormal));
    // A NaN angle draws nothing sensible but must not stop the window.
    cube->glView()->grabFramebuffer();
    EXPECT_TRUE(cube->Timer1->isActive());
}

TEST_F(CubeFeedTest, PausedFramesDoNotTurnTheCube) {
    open();
    feed(makeFrame({1, 2, 3}));
    form->Pause_All_ItemClick();
    feed(makeFrame({4, 5, 6}));
    EXPECT_EQ(cube->Cube_Pitch(), 1.0f);
    EXPECT_EQ(cube->Cube_Yaw(), 3.0f);
}

TEST_F(CubeFeedTest, ClosingTheMainWindowReleasesTheRenderingContext) {
    open();
    ASSERT_NE(cube->glView(), nullptr);
    form->close();
    EXPECT_EQ(cube->glView(), nullptr);
    EXPECT_FALSE(cube->Timer1->isActive());
    cube->On_Draw(); // a late draw has no effect
}
