// A device that describes itself, in the real main window over a real pseudo-terminal: its names title
// the channels (a title the user set wins), its units and period are shown, and the panels opened from the
// main menu send on the open port.
#include "DeviceControls.h"
#include "DeviceLinkControl.h"
#include "FrameBytes.h"
#include "LinkHealthTip.h"
#include "LiveFixture.h"
#include "MainMenus.h"
#include "PtyMaster.h"
#include "SendPanel.h"
#include "SerialErrorText.h"
#include "SerialLink.h"
#include "SevenSegmentDisplay.h"
#include "TracePlottable.h"
#include "VariablesPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tl::test {
namespace {

using namespace std::chrono_literals;
using device::SendPanel;
using device::VariablesPanel;
namespace fs = std::filesystem;

class DeviceWindowTest : public LiveFormTest {
protected:
    void SetUp() override {
        LiveFormTest::SetUp();
        userTitles.fill(QString());
        device = new DeviceLinkControl(*form, [this](int c) {
            const QString& t = userTitles[static_cast<std::size_t>(c - 1)];
            return t.isEmpty() ? QStringLiteral("CH%1").arg(c) : t;
        });
    }
    /// Publishes the pty in the port list, opens it in the window and lets the display tick see it.
    void openPty() { openPort(pty.slavePath().toStdString()); }
    void openPort(const std::string& path) {
        ASSERT_TRUE(pty.valid());
        fs::create_directories(portDir());
        ::chmod(portDir().c_str(), 0700);
        const std::string link = portDir() + "/device-pty";
        fs::create_symlink(path, link);
        selectAndOpen(link);
        ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
        pumpEvents(100);
    }
    void lines(std::initializer_list<const char*> text) {
        for (const char* line : text)
            emit form->textLineReceived(QString::fromLatin1(line), 0);
        pumpEvents(100); // the display tick shows what changed
    }
    QAction* menuItem(const char* name) const {
        return form->mainMenus()->Menu_PopupMenu->findChild<QAction*>(QLatin1String(name));
    }

    PtyMaster pty;
    std::array<QString, 10> userTitles;
    DeviceLinkControl* device = nullptr;
};

TEST_F(DeviceWindowTest, DescriptionTitlesTheChannelsWithTheirUnitsAndPeriod) {
    openPty();
    userTitles[1] = QStringLiteral("Motor"); // the user's title wins over the device's name
    lines({"booting", "#TLX ch=1 name=temp unit=degC", "#TLX ch=2 name=speed unit=rpm", "#TLX ch=3 unit=V",
           "#TLX period_us=1000", "#TLX var=1 name=gain value=1"});

    const auto& displays = form->digitDisplays();
    EXPECT_EQ(displays[0]->toolTip(), "temp [degC]");
    EXPECT_EQ(displays[1]->toolTip(), "Motor [rpm]");
    EXPECT_EQ(displays[2]->toolTip(), "CH3 [V]");
    EXPECT_EQ(displays[3]->toolTip(), "");
    EXPECT_EQ(form->model().title(0), "temp");
    EXPECT_EQ(form->model().title(1), "Motor");
    EXPECT_TRUE(form->chart()->legend->visible());
    EXPECT_EQ(form->chart()->legend->itemCount(), 3); // channels 1 to 3 are shown at start
    form->Set_Channel_Shown(3, false);
    pumpEvents(100);
    EXPECT_EQ(form->chart()->legend->itemCount(), 2) << "a channel switched off leaves the legend";
    EXPECT_EQ(form->chart()->series(0)->name(), "temp [degC]");
    EXPECT_DOUBLE_EQ(form->model().samplePeriod(), 0.001);
    const QString health = form->linkHealthTip()->text();
    EXPECT_TRUE(health.contains("1000 µs")) << health.toStdString();
    EXPECT_TRUE(health.startsWith(form->linkHealthText())) << "the capture's own lines come first";

    // the user renames channel 1 later: the next display tick shows it
    userTitles[0] = QStringLiteral("Oven");
    pumpEvents(100);
    EXPECT_EQ(displays[0]->toolTip(), "Oven [degC]");
    EXPECT_EQ(form->chart()->series(0)->name(), "Oven [degC]");

    // a port opened again may hold another device: its variables are forgotten, the model keeps its titles
    pressPortButton();
    pumpEvents(100);
    EXPECT_TRUE(device->controls().variablesPanel()->field(1)) << "closing alone forgets nothing";
    pressPortButton();
    pumpEvents(100);
    ASSERT_TRUE(form->portOpen());
    EXPECT_FALSE(device->controls().variablesPanel()->field(1));
    EXPECT_EQ(form->model().title(0), "Oven");

    // lines that come right after an open, before any display tick, belong to the new device
    pressPortButton();
    pressPortButton();
    ASSERT_TRUE(form->portOpen());
    emit form->textLineReceived(QStringLiteral("#TLX var=4 name=ki value=3"), 0);
    pumpEvents(100);
    EXPECT_TRUE(device->controls().variablesPanel()->field(4));
}

TEST_F(DeviceWindowTest, VariablesPanelFromTheMenuSetsAGainOnThePortAndShowsTheAck) {
    openPty();
    lines({"#TLX var=1 name=gain value=1", "#TLX var=2 name=kp value=0.5"});
    QAction* item = menuItem("Device_Variables_Item");
    ASSERT_TRUE(item);
    // the raw recording switch stays the last item of the menu
    EXPECT_EQ(form->mainMenus()->Menu_PopupMenu->actions().last()->objectName(), "Raw_Record_Item");
    item->trigger();
    VariablesPanel* panel = device->controls().variablesPanel();
    ASSERT_TRUE(panel->isVisible());
    QLineEdit* gain = panel->field(1);
    ASSERT_TRUE(gain);
    EXPECT_FALSE(gain->isReadOnly());
    gain->clear();
    QTest::keyClicks(gain, "2.5");
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_EQ(pty.read(7, 5000), QByteArray("\x40\x01\x00\x00\x20\x40\x29", 7));
    lines({"#TLX ack var=1 value=2.5"});
    EXPECT_EQ(panel->acknowledged(1)->text(), "2.5");
    EXPECT_FALSE(panel->isMarked(1));

    // a command the device never answers marks its field after the wait
    QLineEdit* kp = panel->field(2);
    kp->clear();
    QTest::keyClicks(kp, "-1");
    QTest::keyClick(kp, Qt::Key_Return);
    EXPECT_EQ(pty.read(7, 5000).size(), 7);
    EXPECT_TRUE(waitUntil([&] { return panel->isMarked(2); }, 5s));
    EXPECT_FALSE(panel->isMarked(1));
}

TEST_F(DeviceWindowTest, SendPanelFromTheMenuSendsTextWithItsLineEndingAndIsOffWhenClosed) {
    QAction* item = menuItem("Send_Panel_Item");
    ASSERT_TRUE(item);
    item->trigger();
    SendPanel* panel = device->controls().sendPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->sendButton()->isEnabled()) << "no port open yet";
    EXPECT_FALSE(panel->status()->text().isEmpty());

    openPty();
    EXPECT_TRUE(panel->sendButton()->isEnabled());
    panel->lineEnding()->setCurrentIndex(3); // CR LF
    panel->input()->setEditText("AT+GAIN?");
    ASSERT_TRUE(panel->sendNow());
    EXPECT_EQ(pty.read(10, 5000), "AT+GAIN?\r\n");

    // a device that stops reading: once too much waits a send is dropped and said so, the panel stays on
    panel->input()->setEditText(QString(4000, QLatin1Char('x')));
    for (int i = 0; i < 200 && panel->status()->text().isEmpty(); ++i)
        ASSERT_TRUE(panel->sendNow());
    EXPECT_FALSE(panel->status()->text().isEmpty()) << "the terminal buffer and 64 KiB of queue are full long before";
    EXPECT_TRUE(panel->sendButton()->isEnabled());

    pressPortButton();
    pumpEvents(100);
    EXPECT_FALSE(form->portOpen());
    EXPECT_FALSE(panel->sendButton()->isEnabled());
}

// A port the user may read but not write. Root may write any device, so the window runs in a child process
// of this test as an unprivileged user; this test is both: the parent plays the device, the child the user.
TEST_F(DeviceWindowTest, AReadOnlyPortCapturesWithSendingOffAndTheReasonShown) {
    if (const QByteArray slave = qgetenv("TL_READONLY_PTY"); !slave.isEmpty()) {
        openPort(slave.toStdString());
        auto* serial = qobject_cast<SerialLink*>(form->link());
        ASSERT_TRUE(serial && serial->readOnly());
        EXPECT_FALSE(device->controls().sendPanel()->sendButton()->isEnabled());
        EXPECT_EQ(device->controls().sendPanel()->status()->text(), SerialErrorText::writeRefused());
        lines({"#TLX var=1 name=gain value=1"});
        EXPECT_TRUE(device->controls().variablesPanel()->field(1)->isReadOnly());
        std::printf("OPEN\n");
        std::fflush(stdout);
        EXPECT_TRUE(waitUntil([&] { return points(1) >= 100; }, 20s)) << points(1) << " samples";
        return;
    }
    ASSERT_TRUE(pty.valid());
    const std::string slave = pty.slavePath().toStdString();
    {
        // raw and without echo, so that no frame comes back to the master before the window opens the port
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
        ::close(fd);
    }
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(slave.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(slave.c_str(), 0400), 0);
    ChildProcess child({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                        fs::read_symlink("/proc/self/exe").string(),
                        "--gtest_filter=DeviceWindowTest.AReadOnlyPortCapturesWithSendingOffAndTheReasonShown"},
                       {{"TL_READONLY_PTY", slave}, {"HOME", "/tmp"}});
    bool open = false;
    while (const auto line = child.readStdoutLine(deadlineIn(60s)))
        if ((open = *line == "OPEN"))
            break;
    ASSERT_TRUE(open) << child.drainStderr(deadlineIn(2s));
    for (int i = 0; i < 100; ++i) {
        const auto f = makeFrame({float(i)});
        ASSERT_TRUE(pty.write(QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()))));
    }
    std::string rest;
    while (const auto line = child.readStdoutLine(deadlineIn(30s)))
        rest += *line + "\n";
    EXPECT_EQ(child.wait(deadlineIn(10s)), 0) << rest << child.drainStderr(deadlineIn(2s));
    EXPECT_NE(rest.find("[  PASSED  ] 1 test."), std::string::npos) << rest;
}

} // namespace
} // namespace tl::test
