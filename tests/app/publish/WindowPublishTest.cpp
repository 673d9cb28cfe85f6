// The main window with "发布到 MQTT" on: the frames it takes in reach a real broker at the display
// tick, the health text counts them, and the switch and broker survive a restart.
#include "FormFixture.h"
#include "MosquittoBroker.h"
#include "PublishControl.h"

#include <QAction>
#include <QProcess>
#include <QTest>

namespace {

using tl::test::MosquittoBroker;

class WindowPublishTest : public FormTest {};

TEST_F(WindowPublishTest, FramesTakenInArePublishedAtTheTickAndTheSwitchIsRemembered) {
    if (!MosquittoBroker::installed())
        GTEST_SKIP() << "mosquitto not installed";
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    QProcess sub;
    sub.start(QStringLiteral("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker.port()),
               QStringLiteral("-t"), QStringLiteral("lab/w1/samples")});
    ASSERT_TRUE(sub.waitForStarted());
    QTest::qWait(200);

    tl::PublishChoice c;
    c.server = QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port());
    c.prefix = QStringLiteral("lab/w1");
    form->publishing()->setChoice(c);
    form->publishing()->Publish_Item->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->publishing()->publisher().connected(); }, 5000));
    feed(makeFrame({1.0f, 2.0f}));
    feed(makeFrame({3.5f, -4.0f}));
    form->refreshDisplays();
    QString text;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            text += QString::fromUtf8(sub.readAllStandardOutput());
            return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 2;
        },
        5000));
    EXPECT_EQ(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{"0,1,2", "1,3.5,-4"}));
    EXPECT_TRUE(form->linkHealthText().contains(QStringLiteral("已发布：2")));

    restart();
    EXPECT_TRUE(form->publishing()->Publish_Item->isChecked());
    EXPECT_EQ(form->publishing()->choice().server, c.server);
    EXPECT_EQ(form->publishing()->choice().prefix, c.prefix);
    sub.kill();
    sub.waitForFinished();
}

} // namespace
