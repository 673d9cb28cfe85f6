// Ports that cannot be opened or that vanish while open: the window says so and stays usable.
#include "LiveFixture.h"
#include "PortList.h"
#include "ReconnectControl.h"
#include "SerialErrorText.h"
#include "SerialLink.h"

#include <QAction>
#include <QComboBox>
#include <QSerialPort>

#include <sys/resource.h>

#include <csignal>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

double processCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

TEST_F(LiveFormTest, NoPortPresentGivesThePlainOpenError) {
    form->Scan_Prt();
    QComboBox* box = form->statusBar()->Chose_COM_Port_BOX;
    // With system ports present the placeholder is not listed; it is what an empty scan shows.
    if (box->findText(PortList::noPortEntry()) < 0)
        box->addItem(PortList::noPortEntry());
    box->setCurrentIndex(box->findText(PortList::noPortEntry()));
    ASSERT_EQ(box->currentText(), QStringLiteral("无可用端口!"));

    form->Open_Port_ButtonClick();
    EXPECT_FALSE(form->portOpen());
    ASSERT_EQ(messages, QStringList{QStringLiteral("端口打开错误！")});
    EXPECT_EQ(portStatus(), QStringLiteral(" 端口未开启"));
    EXPECT_EQ(buttonText(), QStringLiteral("打开端口"));
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(LiveFormTest, PortHeldByAnotherProgramIsReportedBusy) {
    const std::string port = startSimulator({"--channels", "1", "--rate", "100"});
    QSerialPort holder(QString::fromStdString(port));
    if (!holder.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the first holder could not open the pty: " << holder.errorString().toStdString();
    {
        // whether a pty can be made busy at all depends on QSerialPort's lock file
        QSerialPort probe(QString::fromStdString(port));
        if (probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "a second QSerialPort opened the same pty, so it cannot be held busy here";
    }

    selectAndOpen(port);
    EXPECT_FALSE(form->portOpen());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], SerialErrorText::openError() + QStringLiteral("\n") + SerialErrorText::busy());
    EXPECT_EQ(portStatus(), QStringLiteral(" 端口未开启"));
    EXPECT_EQ(form->sampleIndex(), 0);

    // once the other program lets go, the same port opens and streams
    holder.close();
    messages.clear();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return form->sampleIndex() >= 10; }, 10s));
}

TEST_F(LiveFormTest, VanishedPortClosesPromptlyWithAMessageAndLowCpu) {
    // With "自动重连" off a loss stays a loss and is reported; the wait for the device's return is
    // tested in tests/app/links.
    form->reconnect()->Auto_Reconnect_Item->setChecked(false);
    const std::string port = startSimulator({"--channels", "10", "--rate", "500"});
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= 50; }, 15s));

    sim->signal(SIGKILL);
    ASSERT_TRUE(sim->wait(deadlineIn(10s)).has_value());
    EXPECT_TRUE(waitUntil([&] { return !form->portOpen(); }, 1s)) << "the window still shows the port open";
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 10s));
    EXPECT_EQ(portStatus(), QStringLiteral(" 端口未开启"));
    EXPECT_EQ(buttonText(), QStringLiteral("打开端口"));
    EXPECT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, 1s));
    EXPECT_EQ(messages, QStringList{SerialErrorText::portLost()});
    EXPECT_FALSE(qobject_cast<SerialLink*>(form->link())->readerRunning());

    // nothing keeps spinning on the dead line
    const double before = processCpuSeconds();
    pumpEvents(300);
    EXPECT_LT(processCpuSeconds() - before, 0.2);

    const std::int32_t kept = form->sampleIndex();
    EXPECT_GE(points(1), static_cast<std::size_t>(kept)) << "the traces stay";
}

} // namespace
} // namespace tl::test
