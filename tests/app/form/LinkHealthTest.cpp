// The " R：" tooltip: decoder counters and the frame rate the line allows, kept current while shown.
#include "LinkHealth.h"
#include "FormFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <cmath>

namespace {

// Checks the link health figures twice: first as plain functions from line rate, frame length and
// counters to a rate and a text, then as the tooltip of the receive panel in a real window. There
// the fed blocks change the decoder's counters, and refreshDisplays() rewrites the tooltip while
// it is open.
TEST(LinkHealth, AchievableFrameRateFollowsTheLineRateAndTheFrameLength) {
    // A byte takes ten bits on the line, so 115200 baud carries 11520 bytes a second, or 274.29
    // frames of 42 bytes. With 1 ms of silence a frame takes 3.646 + 1 ms, which gives 215.25. A
    // baud rate or length of 0 gives 0.
    struct Case {
        int baud, length;
        double silence, rate;
    } cases[] = {
        {115200, 42, 0.0, 274.29}, // ten channels
        {115200, 6, 0.0, 1920.0},  // one channel
        {115200, 42, 0.001, 215.25}, {9600, 42, 0.0, 22.857}, {2000000, 42, 0.0, 4761.9},
        {0, 42, 0.0, 0.0},           {115200, 0, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tl::achievableFrameRate(c.baud, c.length, c.silence), c.rate, 0.01)
            << c.baud << " baud, " << c.length << " bytes";
}

TEST(LinkHealth, TextNamesEveryCounterAndTheRates) {
    tl::LinkStats s{1234, 56, 7, 890};
    const std::string t = tl::linkHealthText(s, 115200, 42);
    for (const char* part :
         {"已接收帧：1234", "丢弃字节：56", "重新同步：7", "数据块：890", "帧长度：42 字节（10 通道）",
          "115200 波特最高帧率：274 帧/秒", "帧间静默 1 ms：215 帧/秒"})
        EXPECT_NE(t.find(part), std::string::npos) << part << " in\n" << t;
    EXPECT_NE(tl::linkHealthText({}, 115200, 0).find("帧长度：尚无"), std::string::npos);
    // a network link has no line rate: the frame length alone
    const std::string network = tl::linkHealthText(s, 0, 42);
    EXPECT_NE(network.find("帧长度：42 字节（10 通道）"), std::string::npos) << network;
    EXPECT_EQ(network.find("波特"), std::string::npos) << network;
}

TEST_F(FormTest, RcvPanelTooltipShowsBrokenFramesAndUpdatesWhileShown) {
    tl::StatusPanel* panel = form->statusBar()->Rcv_Count_Label;
    form->show();
    feed(makeFrame({1, 2, 3}));
    // Nine bytes that form no frame, placed between two good ones, give the nine dropped bytes and
    // one gap before trace position 1.
    std::vector<std::uint8_t> garbage(9, 0x55);
    feed(garbage);
    feed(makeFrame({1, 2, 3}));

    QHelpEvent tip(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
    QApplication::sendEvent(panel, &tip);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("已接收帧：2"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("丢弃字节：9"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("帧长度：14 字节（3 通道）")));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("数据缺口：1 处"))) << "the dropped bytes broke the stream";
    EXPECT_EQ(form->model().gaps(), std::vector<std::size_t>{1});

    for (int i = 0; i < 5; ++i)
        feed(makeFrame({1, 2, 3}));
    // The tooltip is not asked for again; the refresh alone has to bring it from 2 to 7 frames.
    form->refreshDisplays();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("已接收帧：7"))) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

} // namespace
