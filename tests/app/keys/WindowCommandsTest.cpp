// Full screen and always-on-top on a real X display, reached by keys and menus.
#include "FormFixture.h"
#include "ShortcutKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

class WindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        normal = form->geometry();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(form->windowHandle(), key, mods); }
    /// A key as X11 reports it, with its keycode, handed to the window like the window system does.
    void pressNative(Qt::Key key, Qt::KeyboardModifiers mods, quint32 keycode, const QString& text) {
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(t, key, mods, keycode, 0, 0, text);
            QCoreApplication::sendEvent(form->windowHandle(), &e);
        }
    }
    QRect screenRect() const { return form->screen()->geometry(); }
    bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    void expectFullScreen() {
        ASSERT_TRUE(settle([&] { return form->geometry() == screenRect(); })) << "window covers the screen";
        EXPECT_TRUE(form->fullScreen());
        EXPECT_TRUE(form->statusBar()->isHidden());
        EXPECT_EQ(form->mainMenus()->Full_Screen_Item->text(), QStringLiteral("退出全屏"));
        ASSERT_TRUE(settle([&] { return form->chart()->width() == screenRect().width(); })) << "the chart grows";
        EXPECT_GT(form->chart()->height(), TForm1::kClientHeight);
        for (tl::SevenSegmentDisplay* d : form->digitDisplays())
            EXPECT_EQ(d->geometry().right(), form->chart()->width() - 1) << "digit displays stay at the right edge";
    }
    void expectNormal() {
        ASSERT_TRUE(settle([&] { return form->geometry() == normal; }))
            << "back in place and size, not " << form->geometry().x() << "," << form->geometry().y() << " "
            << form->width() << "x" << form->height() << " from " << normal.x() << "," << normal.y();
        EXPECT_FALSE(form->fullScreen());
        EXPECT_FALSE(form->statusBar()->isHidden());
        EXPECT_EQ(form->mainMenus()->Full_Screen_Item->text(), QStringLiteral("全屏显示"));
        EXPECT_EQ(form->chart()->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight - 21));
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size again";
        EXPECT_EQ(form->digitDisplays()[0]->geometry().right(), TForm1::kClientWidth - 1);
    }

    QRect normal;
};

TEST_F(WindowTest, AltEnterTogglesFullScreen) {
    press(Qt::Key_Return, Qt::AltModifier);
    expectFullScreen();
    press(Qt::Key_Return, Qt::AltModifier);
    expectNormal();
}

TEST_F(WindowTest, SystemMenuAndChartMenuToggleFullScreenLikeTheKey) {
    form->mainMenus()->SYS_FullScreen_Item->trigger();
    expectFullScreen();
    form->mainMenus()->SYS_FullScreen_Item->trigger();
    expectNormal();
    form->mainMenus()->Full_Screen_Item->trigger();
    expectFullScreen();
    press(Qt::Key_Return, Qt::AltModifier);
    expectNormal();
}

TEST_F(WindowTest, SystemMenuMinimisesAndFullScreenThenBringsTheNormalWindowBack) {
    form->mainMenus()->SYS_Hide_Form_Item->trigger();
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMinimized));
    form->mainMenus()->SYS_FullScreen_Item->trigger(); // not the normal state: back to normal
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMinimized));
    expectNormal();
}

TEST_F(WindowTest, EnterWithoutAltOrWithItsSwitchOffLeavesTheWindow) {
    press(Qt::Key_Return);
    form->shortcuts()->switchItem(QStringLiteral("SK_Full_Screen"))->trigger();
    press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(form->fullScreen());
    EXPECT_EQ(form->geometry(), normal);
}

TEST_F(WindowTest, AltTTwiceLeavesTheWindowNormalWhereItWas) {
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(form->statusBar()->OnTop_Button->isChecked());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(settle([&] { return form->isVisible() && form->windowHandle()->isExposed(); }));
    EXPECT_EQ(form->geometry(), normal);
    press(Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(form->statusBar()->OnTop_Button->isChecked());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(settle([&] { return form->isVisible() && form->windowHandle()->isExposed(); }));
    EXPECT_EQ(form->geometry(), normal);
    press(Qt::Key_1); // the keys still reach the window's new native window
    EXPECT_FALSE(form->channelShown(1));
}

TEST_F(WindowTest, OnTopButtonAndLeavingOnTop) {
    QTest::mouseClick(form->statusBar()->OnTop_Button, Qt::LeftButton);
    EXPECT_TRUE(form->statusBar()->OnTop_Button->isChecked());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form->leaveOnTop();
    EXPECT_FALSE(form->statusBar()->OnTop_Button->isChecked());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(settle([&] { return form->isVisible(); }));
    EXPECT_EQ(form->geometry(), normal);
}

TEST_F(WindowTest, OnTopInFullScreenKeepsFullScreen) {
    press(Qt::Key_Return, Qt::AltModifier);
    expectFullScreen();
    press(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(settle([&] { return form->isVisible(); }));
    expectFullScreen();
    press(Qt::Key_Return, Qt::AltModifier);
    expectNormal();
    press(Qt::Key_T, Qt::AltModifier);
}

TEST_F(WindowTest, DigitRowKeycodesWinOverTheLayoutsCharacter) {
    const QCPRange start = form->chart()->xAxis->range();
    pressNative(Qt::Key_Exclam, Qt::ShiftModifier, 10, QStringLiteral("!")); // US Shift+1
    EXPECT_FALSE(form->channelShown(1));
    pressNative(Qt::Key_Equal, Qt::ShiftModifier, 19, QStringLiteral("=")); // German Shift+0
    EXPECT_TRUE(form->channelShown(10));
    EXPECT_EQ(form->chart()->xAxis->range(), start) << "German \"=\" is a digit key, not the zoom key";
    pressNative(Qt::Key_Plus, Qt::NoModifier, 35, QStringLiteral("+")); // German "+" key
    EXPECT_NEAR(form->chart()->xAxis->range().size(), start.size() * 0.72, 1e-9);
    pressNative(Qt::Key_Equal, Qt::NoModifier, 21, QStringLiteral("=")); // US "=" key
    EXPECT_NEAR(form->chart()->xAxis->range().size(), start.size() * 0.72 * 0.72, 1e-9);
}

} // namespace
