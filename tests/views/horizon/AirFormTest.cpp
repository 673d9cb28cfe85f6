// The horizon window plugged into a real main window: menu, open flag and the per-frame feed.
#include "Air_Show.h"
#include "FrameBytes.h"
#include "MainMenus.h"
#include "TAir_Form.h"
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a fresh main window with a horizon window attached for each test, and feeds it encoded
// frames through the same entry point as received bytes.
class AirFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Both variables are set before TForm1 is built, so that whatever it looks up through them
        // lands in the temporary directory and not in the user's own folders.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        form = std::make_unique<TForm1>();
        air = new TAir_Form(form.get());
        form->attachWindows({.airForm = air});
    }
    // Encodes one value per channel as a frame and hands it over in a single call. The length is
    // passed as 16 bits, so a frame must stay below 65536 bytes.
    void feed(const std::vector<float>& values) {
        const auto f = makeFrame(values);
        form->CommReceiveData(f.data(), static_cast<std::uint16_t>(f.size()));
    }
    Air_Show& show() { return *air->Air_Show_; }

    // Declared before form so that it is destroyed after it: the directory still exists while the
    // main window shuts down.
    QTemporaryDir home;
    std::unique_ptr<TForm1> form;
    TAir_Form* air = nullptr;
};

TEST_F(AirFormTest, MenuItemOpensTheWindowAndSetsItsFlag) {
    QAction* item = form->mainMenus()->Show_Air_Form_Item;
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("地平仪"));
    EXPECT_TRUE(form->mainMenus()->Extensions_Menu->actions().contains(item)) << "in 扩展功能";
    EXPECT_FALSE(air->viewShowing());
    item->trigger();
    EXPECT_TRUE(air->isVisible());
    EXPECT_TRUE(air->viewShowing());
    EXPECT_EQ(air->windowTitle(), QStringLiteral("地平仪"));
    EXPECT_EQ(air->size(), QSize(364, 366));
    // The indicator is 369 px square in a 364 by 366 window, so 5 px are lost on the right and 3
    // px at the bottom.
    EXPECT_EQ(show().geometry(), QRect(0, 0, 369, 369)) << "cut at the right and bottom";
    air->close();
    EXPECT_FALSE(air->viewShowing());
    EXPECT_TRUE(air->isHidden());
}

// Three frames arrive before opening, while open and after closing; only the middle one, 4, 5, 6,
// may reach the indicator.
TEST_F(AirFormTest, ClosedWindowLeavesTheIndicatorAlone) {
    feed({1, 2, 3});
    EXPECT_EQ(show().pitch(), 0.0f);
    EXPECT_EQ(show().roll(), 0.0f);
    EXPECT_EQ(show().course(), 0.0f);
    air->showView();
    feed({4, 5, 6});
    air->close();
    feed({7, 8, 9});
    EXPECT_EQ(show().pitch(), 4.0f) << "it keeps its last attitude while hidden";
    EXPECT_EQ(show().roll(), 5.0f);
    EXPECT_EQ(show().course(), 6.0f);
}

struct FeedCase {
    std::vector<float> loaded; ///< slots 1.. filled by one loaded sample first (none when empty)
    std::vector<float> frame;
    float pitch, roll, course;
};

// AirFormTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AirFeed : public AirFormTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(AirFeed, ChannelsOneToThreeDriveTheIndicator) {
    air->showView();
    const FeedCase& c = GetParam();
    if (!c.loaded.empty()) {
        // a loaded sample takes the same sample path as a frame
        form->ingest(c.loaded);
        EXPECT_EQ(show().pitch(), c.loaded[0]);
    }
    feed(c.frame);
    EXPECT_EQ(show().pitch(), c.pitch);
    EXPECT_EQ(show().roll(), c.roll);
    EXPECT_EQ(show().course(), c.course);
}

// A short frame replaces only the slots it carries. After loading 1, 2, 3, 4 the frame -7 changes
// slot 1, so pitch is -7 while roll and course still read 2 and 3.
INSTANTIATE_TEST_SUITE_P(Frames, AirFeed,
                         ::testing::Values(FeedCase{{}, {10, 20, 30}, 10, 20, 30},
                                           FeedCase{{}, {12.5f}, 12.5f, 0, 0},     // roll and course from empty slots
                                           FeedCase{{1, 2, 3, 4}, {-7}, -7, 2, 3}, // one channel keeps 2 and 3
                                           FeedCase{{1, 2, 3}, {4, 5}, 4, 5, 3},   // two channels keep 3
                                           FeedCase{{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, 2, 3}));

TEST_F(AirFormTest, PausedFramesDoNotReachTheIndicator) {
    air->showView();
    feed({1, 2, 3});
    form->Pause_All_ItemClick();
    feed({4, 5, 6});
    EXPECT_EQ(show().pitch(), 1.0f);
}

TEST_F(AirFormTest, RepaintsComeFromTheDisplayRefreshOnly) {
    air->showView();
    // Flushes the paints caused by opening the window, so that the count taken next is a steady
    // baseline.
    form->refreshDisplays();
    QApplication::processEvents();
    const int before = show().paintCount();
    for (int i = 0; i < 500; ++i)
        feed({float(i), float(i) / 10, float(i) * 2});
    // Gives any repaint wrongly queued by a frame the chance to run before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(show().paintCount(), before) << "no repaint per frame";
    form->refreshDisplays();
    QApplication::processEvents();
    EXPECT_EQ(show().paintCount(), before + 1) << "one repaint for the 500 frames";
    // No frame came in since the last refresh, so this one must not add a paint.
    form->refreshDisplays();
    QApplication::processEvents();
    EXPECT_EQ(show().paintCount(), before + 1) << "nothing new, nothing painted";
}

} // namespace
