// The port list's network entries in the real window: TCP chosen with its address field, frames
// into the model, a peer that goes away leaving a gap mark, and the choice remembered; a serial
// port that vanishes and returns is reopened without a message box.
#include "FormFixture.h"
#include "MainStatusBar.h"
#include "ReconnectControl.h"
#include "StatusPanel.h"
#include "TMy_Showmessage_Form.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

class WindowLinksTest : public FormTest {
protected:
    void choose(const QString& entry) {
        QComboBox* box = form->statusBar()->Chose_COM_Port_BOX;
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        box->setCurrentIndex(i);
    }
    void send(QTcpSocket* s, const std::vector<std::uint8_t>& f) {
        s->write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
        s->flush();
    }
};

TEST_F(WindowLinksTest, TcpEntryOpensTheAddressAndAPeerThatGoesAwayLeavesAGapMark) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    QLineEdit* edit = form->statusBar()->Link_Address_Edit;
    EXPECT_TRUE(edit->isHidden()) << "a serial port needs no address";
    choose(QStringLiteral("TCP 客户端"));
    EXPECT_FALSE(edit->isHidden());
    edit->setText(address);
    emit edit->textEdited(address);
    form->statusBar()->Open_Port_Button->click();
    ASSERT_TRUE(form->portOpen());
    EXPECT_TRUE(form->statusBar()->Port_Status_Label->text().contains(QStringLiteral("tcp ") + address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QTcpSocket* peer = server.nextPendingConnection();
    for (int i = 0; i < 5; ++i)
        send(peer, makeFrame({float(i), 1.0f}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == 5; }, 5000));

    peer->abort(); // the device resets
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->model().gaps().empty(); }, 5000));
    EXPECT_EQ(form->model().gaps(), std::vector<std::size_t>{5});
    EXPECT_TRUE(form->portOpen()) << "a TCP link stays open while it reconnects";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 10000));
    QTcpSocket* back = server.nextPendingConnection();
    for (int i = 0; i < 3; ++i)
        send(back, makeFrame({float(i), 2.0f}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == 8; }, 5000));

    form->statusBar()->Open_Port_Button->click();
    EXPECT_FALSE(form->portOpen());
    restart();
    EXPECT_EQ(form->statusBar()->Chose_COM_Port_BOX->currentText(), QStringLiteral("TCP 客户端"));
    EXPECT_EQ(form->statusBar()->Link_Address_Edit->text(), address);
}

TEST_F(WindowLinksTest, MqttAddressIsRememberedWithoutItsPassword) {
    choose(QStringLiteral("MQTT 订阅"));
    QLineEdit* edit = form->statusBar()->Link_Address_Edit;
    const QString typed = QStringLiteral("mqtt://bench:TopSecret@127.0.0.1:1883/lab/#");
    edit->setText(typed);
    emit edit->textEdited(typed);
    restart();
    EXPECT_EQ(form->statusBar()->Chose_COM_Port_BOX->currentText(), QStringLiteral("MQTT 订阅"));
    EXPECT_EQ(form->statusBar()->Link_Address_Edit->text(), QStringLiteral("mqtt://bench@127.0.0.1:1883/lab/#"));
}

TEST_F(WindowLinksTest, SerialPortThatVanishesAndReturnsIsReopenedWithoutAMessageBox) {
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat not installed";
    const QString ports = home.filePath(QStringLiteral("state/tracelynx/ports"));
    ASSERT_TRUE(QDir().mkpath(ports));
    const QString device = ports + QStringLiteral("/bench");
    const QString board = home.filePath(QStringLiteral("board"));
    QProcess socat;
    auto plug = [&] {
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + device, QStringLiteral("pty,raw,echo=0,link=") + board});
        return socat.waitForStarted() &&
               QTest::qWaitFor([&] { return QFileInfo::exists(device) && QFileInfo::exists(board); }, 5000);
    };
    auto unplug = [&] {
        socat.kill();
        socat.waitForFinished();
        QFile::remove(device);
        QFile::remove(board);
    };
    ASSERT_TRUE(plug());
    form->Scan_Prt();
    EXPECT_TRUE(form->reconnect()->Auto_Reconnect_Item->isChecked()) << "on unless turned off";
    choose(device);
    form->statusBar()->Open_Port_Button->click();
    ASSERT_TRUE(form->portOpen());
    auto write = [&](float v) {
        QFile out(board);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const auto f = makeFrame({v, v});
        return out.write(reinterpret_cast<const char*>(f.data()), qint64(f.size())) == qint64(f.size());
    };
    ASSERT_TRUE(write(1));
    ASSERT_TRUE(write(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == 2; }, 5000));

    unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->portOpen(); }, 5000));
    EXPECT_TRUE(form->statusBar()->Port_Status_Label->text().contains(QStringLiteral("等待设备重新连接")));
    EXPECT_FALSE(form->messageForm() && form->messageForm()->isVisible()) << "a box for a wait";

    ASSERT_TRUE(plug());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->portOpen(); }, 5000)) << "not reopened";
    QTest::qWait(50);
    ASSERT_TRUE(write(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == 3; }, 5000));
    EXPECT_EQ(form->model().gaps(), std::vector<std::size_t>{2});
    unplug();
    QTest::qWait(100);
}

} // namespace
