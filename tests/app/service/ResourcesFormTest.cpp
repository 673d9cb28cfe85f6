// F1 on a real main window with an open port: on-top off, paused, port closed, then the resources window.
#include "LiveFixture.h"

#include "MainStatusBar.h"
#include "ResourceCatalog.h"
#include "TRes_Updata_Form.h"

#include <QToolButton>

namespace tl::test {

TEST_F(LiveFormTest, HelpKeyCommandClosesThePortAndOpensTheResourcesWindow) {
    QStringList captions;
    MessageSeam::install([&](const QString& caption, const QString&) { captions << caption; });
    auto* window = new TRes_Updata_Form(form->resources(), form->resourceLinks(), form.get());
    form->attachWindows({.resources = window});
    selectAndOpen(startSimulator({"--rate", "200"}));
    ASSERT_TRUE(form->portOpen());
    form->statusBar()->OnTop_Button->setChecked(true);
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ASSERT_FALSE(form->paused());

    form->CHeck_Updata_ItemClick();
    EXPECT_FALSE(form->portOpen());
    EXPECT_TRUE(form->paused());
    EXPECT_FALSE(form->statusBar()->OnTop_Button->isChecked());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(captions, QStringList{"Orbvex  最新资源浏览"});

    // Again with the port closed and the display paused: both stay so.
    form->CHeck_Updata_ItemClick();
    EXPECT_FALSE(form->portOpen());
    EXPECT_TRUE(form->paused());
    EXPECT_EQ(captions.size(), 2);
    // The window never showed, so the browser engine never started.
    EXPECT_EQ(window->WebBrowserx, nullptr);
}

} // namespace tl::test
