// Texts made below the windows (link health, link states, address errors, band texts, the resource
// header) in English; and tracelynx-capture, which speaks English whatever the links say in Chinese.
#include "Language.h"
#include "LinkAddress.h"
#include "LinkHealth.h"
#include "MeasureText.h"
#include "MqttLink.h"
#include "NetworkLinks.h"
#include "ResourceList.h"
#include "ShownTexts.h"
#include "TcpLink.h"
#include "TimeAxis.h"
#include "UdpLink.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace tl::test {
namespace {

class PlainTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(languages.apply(Language::English)); }
    void TearDown() override { languages.apply(Language::Chinese); }
    LanguageSwitch languages;
};

TEST_F(PlainTextsTest, EnglishWithoutChinese) {
    LinkStats stats;
    stats.framesAccepted = 12;
    stats.bytesDropped = 3;
    const MqttAddress mqtt = *parseMqttUrl("mqtt://127.0.0.1:1883/lab/#", TopicUse::Subscribe).value;
    const measure::BandEdges band{1.0, 2.5};
    const struct {
        const char* what;
        QString text;
        const char* expected; ///< a part of the text
    } cases[] = {
        {"health, no frame yet", QString::fromStdString(linkHealthText(stats, 115200, 0)), "Frames received: 12"},
        {"health with a frame", QString::fromStdString(linkHealthText(stats, 115200, 14)), "14 bytes (3 channels)"},
        {"TCP state", TcpLink(HostPort{"127.0.0.1", 5000}).healthText(), "not connected"},
        {"UDP state", UdpLink(HostPort{{}, 5000}).healthText(), "not open"},
        {"MQTT state", MqttLink(mqtt).healthText(), "Received: 0 messages"},
        {"address error", linkAddressErrorText(parseHostPort("example:0").error), "from 1 to 65535"},
        {"network entry", networkEntryText(networkKind(NetworkKind::Udp)), "UDP listen"},
        {"band", QString::fromStdString(measure::horizontalMeasureText(band, '.', ": ")), "X1: 1.00    X2: 2.50"},
        {"cross-hair", QString::fromStdString(measure::crossHairLabel("1.00", "2.00", ": ")), "X: 1.00\r\nY: 2.00"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(hasCjk(c.text)) << c.what << ": " << c.text.toStdString();
        EXPECT_TRUE(c.text.contains(QString::fromUtf8(c.expected))) << c.what << ": " << c.text.toStdString();
    }
}

// The Chinese texts stay as designed where the window passes no words of its own.
TEST(PlainTexts, DesignedChineseByDefault) {
    const measure::BandEdges band{1.0, 2.5};
    EXPECT_EQ(measure::horizontalMeasureText(band), "X1：1.00    X2：2.50  --> ΔX：1.50");
    EXPECT_EQ(measure::crossHairLabel("1.00", "2.00"), "X：1.00\r\nY：2.00");
    EXPECT_EQ(TimeAxis().bandText(band), "X1：1.00    X2：2.50  --> ΔX：1.50");
    EXPECT_EQ(resourceHeaderText(3, 1.0f, 2.5f, true),
              "获取最新资源成功...   共计：3条...     当前版本: 1.0 , 最新版本: 2.5" + std::string(35, ' ') +
                  "--> 单击隐藏 <--");
}

TEST(CaptureToolLanguage, RefusedPublishAddressIsExplainedInEnglish) {
    QProcess tool;
    tool.start(QStringLiteral(TL_BINARY_DIR "/headless/tracelynx-capture"),
               {QStringLiteral("--publish"), QStringLiteral("ftp://127.0.0.1/lab")});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 2);
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("must begin with mqtt://"))) << said.toStdString();
    EXPECT_FALSE(hasCjk(said)) << said.toStdString();
}

} // namespace
} // namespace tl::test
