// The device controls over a real TCP link on 127.0.0.1: described names reach the model, the panels'
// bytes reach the peer, and without a link that sends they say why.
#include "DeviceControls.h"

#include "SampleModel.h"
#include "TcpLink.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace tl::device;

/// The far end of the link: keeps everything it receives.
struct Peer {
    // The server owns the accepted sockets as its children, so they stay alive until the Peer
    // itself goes.
    QTcpServer server;
    QByteArray received;
    // Port 0 lets the system pick a free port, which the tests read back with serverPort(). The
    // handlers capture this, so a Peer must not move once built. They run from the event loop, so
    // a test has to wait with qWaitFor before it looks at received.
    Peer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // One newConnection can stand for several waiting clients; nextPendingConnection()
            // returns null once the queue is empty, which ends the loop.
            while (QTcpSocket* s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { received += s->readAll(); });
        });
    }
};

// Key clicks insert at the cursor, so text left in the field would end up in the sent value
// without the clear.
void enter(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(DeviceControls, DescribedDeviceIsNamedAndTakesAGainOverTheLink) {
    Peer peer;
    ASSERT_TRUE(peer.server.isListening());
    tl::TcpLink link(tl::HostPort{"127.0.0.1", peer.server.serverPort()});
    ASSERT_TRUE(link.open().ok);
    tl::SampleModel model;
    QWidget window;
    // The controls ask for the link through this callable. The link is declared before them and so
    // outlives them.
    DeviceControls controls(
        model, [&] { return &link; }, &window);
    QSignalSpy described(&controls, &DeviceControls::descriptionChanged);
    controls.linkOpened();

    for (const char* line :
         {"boot", "#TLX ch=1 name=temp unit=degC", "#TLX period_us=1000", "#TLX var=1 name=gain value=1"})
        controls.takeTextLine(line);
    // Channels count from 1 in the line and from 0 in the model, so ch=1 lands at index 0.
    EXPECT_EQ(model.title(0), "temp");
    EXPECT_EQ(model.unit(0), "degC");
    // The line gives microseconds and the model holds seconds: 1000 us is 0.001.
    EXPECT_DOUBLE_EQ(model.samplePeriod(), 0.001);
    // Four lines went in but two signals came out, so a line does not raise the signal merely by
    // arriving.
    EXPECT_EQ(described.count(), 2);

    controls.showVariablesPanel();
    QLineEdit* gain = controls.variablesPanel()->field(1);
    ASSERT_TRUE(gain);
    enter(gain, "2.5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 7; }, 5000));
    // 0x40 is '@', 0x01 the variable id and 0x29 ')'. Between them stands 2.5 as a little-endian
    // float: 0x40200000 goes out as 00 00 20 40. The length is given because the zero bytes would
    // otherwise end the literal early.
    EXPECT_EQ(peer.received, QByteArray("\x40\x01\x00\x00\x20\x40\x29", 7));
    // The peer never answers, so the test plays the device and feeds the acknowledgement in by
    // hand.
    controls.takeTextLine("#TLX ack var=1 value=2.5");
    EXPECT_EQ(controls.variablesPanel()->acknowledged(1)->text(), "2.5");
    EXPECT_FALSE(controls.variablesPanel()->isMarked(1));

    // Without this the seven bytes of the set command would satisfy the next wait at once.
    peer.received.clear();
    controls.sendPanel()->input()->setEditText("AT");
    ASSERT_TRUE(controls.sendPanel()->sendNow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() >= 2; }, 5000));
    EXPECT_EQ(peer.received, "AT");

    // another device on a new link starts with nothing described
    controls.linkOpened();
    // The variable described earlier is forgotten on linkOpened(), so field(1) is null again;
    // nobody may keep a field pointer across that call.
    EXPECT_FALSE(controls.variablesPanel()->field(1));
    EXPECT_FALSE(controls.session().description().variableId("gain"));
}

TEST(DeviceControls, ALinkThatCannotSendDisablesThePanelsWithTheReason) {
    tl::SampleModel model;
    QWidget window;
    std::unique_ptr<tl::TcpLink> link;
    // The callable reads the pointer anew at each call, so it gives null now and the real link
    // once one is assigned below.
    DeviceControls controls(
        model, [&] { return link.get(); }, &window);
    EXPECT_FALSE(controls.sendPanel()->sendButton()->isEnabled()); // nothing open yet
    EXPECT_FALSE(controls.sendPanel()->status()->text().isEmpty());

    // open, then the link closes under the panel: the send is refused and the reason shown
    Peer peer;
    link = std::make_unique<tl::TcpLink>(tl::HostPort{"127.0.0.1", peer.server.serverPort()});
    ASSERT_TRUE(link->open().ok);
    controls.linkOpened();
    EXPECT_TRUE(controls.sendPanel()->sendButton()->isEnabled());
    link->close();
    controls.sendPanel()->input()->setEditText("AT");
    // The return value is left alone; what counts is that the attempt itself turns the button off
    // and leaves a reason in the status.
    controls.sendPanel()->sendNow();
    EXPECT_FALSE(controls.sendPanel()->sendButton()->isEnabled());
    EXPECT_FALSE(controls.sendPanel()->status()->text().isEmpty());
    controls.takeTextLine("#TLX var=2 name=kp value=1");
    // This row is created after the refusal, so a new row has to take over the disabled state and
    // not just the rows that existed then.
    EXPECT_TRUE(controls.variablesPanel()->field(2)->isReadOnly());
}

// Opened from the menu a panel sits over the window with the keys in its input; Escape closes it, and
// the next opening is the same panel where the user left it, with its history.
TEST(DeviceControls, APanelOpensOverTheWindowAndEscapeClosesIt) {
    tl::SampleModel model;
    QWidget window;
    window.setGeometry(400, 300, 900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Peer peer;
    tl::TcpLink link(tl::HostPort{"127.0.0.1", peer.server.serverPort()});
    ASSERT_TRUE(link.open().ok);
    DeviceControls controls(
        model, [&] { return &link; }, &window);
    controls.linkOpened();

    SendPanel* send = controls.sendPanel();
    controls.showSendPanel();
    // The window system activates a window some time after show, and keys typed before that could
    // miss the panel.
    ASSERT_TRUE(QTest::qWaitForWindowActive(send));
    EXPECT_TRUE(window.frameGeometry().contains(send->frameGeometry().center())) << "opened away from the window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == send->input(); }, 2000))
        << "the keys do not go to the input";
    // The keys go to whichever widget holds the focus, not straight to the input, so wrong focus
    // handling would show here.
    QTest::keyClicks(QApplication::focusWidget(), "AT");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received == "AT"; }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(send->isVisible());

    // The panel is hidden, not destroyed, by Escape: the same pointer is moved, shown again and
    // compared below.
    send->move(send->pos() + QPoint(40, 30)); // where the user puts it
    const QPoint left = send->pos();
    controls.showSendPanel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(send));
    EXPECT_EQ(controls.sendPanel(), send);
    EXPECT_EQ(send->pos(), left);
    EXPECT_EQ(send->input()->itemText(0), "AT");

    // field(1) is null until a line describes variable 1, so this has to come before the focus
    // steps.
    controls.takeTextLine("#TLX var=1 name=gain value=1");
    VariablesPanel* variables = controls.variablesPanel();
    controls.showVariablesPanel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(variables));
    EXPECT_TRUE(window.frameGeometry().contains(variables->frameGeometry().center()));
    variables->field(1)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == variables->field(1); }, 2000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QTest::keyClick(variables->field(1), Qt::Key_Escape);
    EXPECT_FALSE(variables->isVisible());
    // Escape closes the panel that has the keys and leaves the other one open.
    EXPECT_TRUE(send->isVisible());
}

} // namespace
