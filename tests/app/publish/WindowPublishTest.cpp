// The main window with "发布到 MQTT" on: the frames it takes in reach a real broker at the display
// tick, the health text counts them, and the switch and broker survive a restart.
#include "FormFixture.h"
#include "MosquittoBroker.h"
#include "PublishControl.h"
#include "SamplesSubscriber.h"

#include <QAction>
#include <QTest>

namespace {

using tl::test::MosquittoBroker;

class WindowPublishTest : public FormTest {};

TEST_F(WindowPublishTest, FramesTakenInArePublishedAtTheTickAndTheSwitchIsRemembered) {
    if (!MosquittoBroker::installed())
        GTEST_SKIP() << "mosquitto not installed";
    tl::test::SamplesSubscriber subscriber;
    ASSERT_TRUE(subscriber.start(QStringLiteral("lab/w1")));

    const tl::PublishChoice c = subscriber.choice();
    form->publishing()->setChoice(c);
    form->publishing()->Publish_Item->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->publishing()->publisher().connected(); }, 5000));
    feed(makeFrame({1.0f, 2.0f}));
    feed(makeFrame({3.5f, -4.0f}));
    form->refreshDisplays();
    EXPECT_EQ(subscriber.waitForLines(2), (QStringList{"0,1,2", "1,3.5,-4"}));
    EXPECT_TRUE(form->linkHealthText().contains(QStringLiteral("已发布：2")));

    restart();
    EXPECT_TRUE(form->publishing()->Publish_Item->isChecked());
    EXPECT_EQ(form->publishing()->choice().server, c.server);
    EXPECT_EQ(form->publishing()->choice().prefix, c.prefix);
}

} // namespace
