// The port list's network entries in the real window: TCP chosen with its address field, frames
// into the model, a peer that goes away leaving a gap mark, and the choice remembered; a serial
// port that vanishes and returns is reopened without a message box.
#include "FormFixture.h"
#include "GapMarkPixels.h"
#include "MainStatusBar.h"
#include "MosquittoBroker.h"
#include "PublishControl.h"
#include "ReconnectControl.h"
#include "StatusPanel.h"
#include "TMy_Showmessage_Form.h"
#include "UdpLink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolTip>
#include <QUdpSocket>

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
    /// The " R：" panel's tooltip as a user hovering it reads it.
    QString healthTip() {
        tl::StatusPanel* panel = form->statusBar()->Rcv_Count_Label;
        QHelpEvent tip(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
        QApplication::sendEvent(panel, &tip);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
    /// Pixels of the gap mark before point `index` on the chart after the next display tick.
    int markPixels(std::size_t index) {
        form->refreshDisplays();
        const QImage shown = form->chart()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return tl::test::gapMarkPixels(*form->chart(), shown, index);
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
    EXPECT_TRUE(form->statusBar()->Port_Status_Label->toolTip().endsWith(QStringLiteral("tcp ") + address))
        << "the whole address, which the designed panel cuts";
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
    EXPECT_GT(markPixels(5), form->chart()->axisRect()->height() / 3) << "no gap mark drawn";
    EXPECT_EQ(markPixels(3), 0);
    form->show();
    const QString tip = healthTip();
    for (const QString& part :
         {QStringLiteral("tcp ") + address + QStringLiteral("：已连接"), QStringLiteral("重连：1 次"),
          QStringLiteral("数据缺口：1 处"), QStringLiteral("已接收帧：8"), QStringLiteral("帧长度：10 字节（2 通道）")})
        EXPECT_TRUE(tip.contains(part)) << part.toStdString() << " in\n" << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("波特"))) << "a TCP link has no line rate:\n" << tip.toStdString();
    if (const QString dir = qEnvironmentVariable("TL_SCREENSHOT_DIR"); !dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/window-tcp-gap.png"));

    form->statusBar()->Open_Port_Button->click();
    EXPECT_FALSE(form->portOpen());
    restart();
    EXPECT_EQ(form->statusBar()->Chose_COM_Port_BOX->currentText(), QStringLiteral("TCP 客户端"));
    EXPECT_EQ(form->statusBar()->Link_Address_Edit->text(), address);
}

TEST_F(WindowLinksTest, UdpEntryTakesADatagramPerFrameAndTheTooltipCountsThem) {
    choose(QStringLiteral("UDP 监听"));
    QLineEdit* edit = form->statusBar()->Link_Address_Edit;
    quint16 port = 0;
    { // a free port, given back for the window to bind
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    edit->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    emit edit->textEdited(edit->text());
    form->statusBar()->Open_Port_Button->click();
    ASSERT_TRUE(form->portOpen());
    auto* link = qobject_cast<tl::UdpLink*>(form->link());
    ASSERT_NE(link, nullptr);
    QUdpSocket device;
    for (int i = 0; i < 5; ++i) {
        const auto f = makeFrame({float(i), 1, 2});
        device.writeDatagram(reinterpret_cast<const char*>(f.data()), qint64(f.size()), QHostAddress::LocalHost,
                             link->boundPort());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == 5; }, 5000));
    form->show();
    const QString tip = healthTip();
    for (const char* part : {"正在监听", "接收：5 个数据报，70 字节", "帧长度：14 字节（3 通道）", "数据缺口：0 处"})
        EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part << " in\n" << tip.toStdString();
    form->statusBar()->Open_Port_Button->click();
}

TEST_F(WindowLinksTest, ALiveMqttCaptureIsPublishedAndMosquittoSubShowsItsSamples) {
    if (!tl::test::MosquittoBroker::installed())
        GTEST_SKIP() << "mosquitto not installed";
    tl::test::MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    const QString port = QString::number(broker.port());
    QProcess sub;
    sub.start(QStringLiteral("mosquitto_sub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                port, QStringLiteral("-t"), QStringLiteral("lab/w1/samples")});
    ASSERT_TRUE(sub.waitForStarted());

    choose(QStringLiteral("MQTT 订阅"));
    QLineEdit* edit = form->statusBar()->Link_Address_Edit;
    edit->setText(broker.url(QStringLiteral("lab/dev/frames")));
    emit edit->textEdited(edit->text());
    form->statusBar()->Open_Port_Button->click();
    ASSERT_TRUE(form->portOpen());
    tl::PublishChoice out;
    out.server = QStringLiteral("mqtt://127.0.0.1:") + port;
    out.prefix = QStringLiteral("lab/w1");
    form->publishing()->setChoice(out);
    form->publishing()->Publish_Item->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->publishing()->publisher().connected(); }, 5000));
    QTest::qWait(200); // the subscriber is in

    // the device: one frame per message, published by Debian's own client
    const QString frameFile = home.filePath(QStringLiteral("frame.bin"));
    for (int i = 0; i < 3; ++i) {
        QFile f(frameFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const auto frame = makeFrame({float(i), 0.5f, -2.0f});
        f.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
        f.close();
        QProcess pub;
        pub.start(QStringLiteral("mosquitto_pub"),
                  {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), port, QStringLiteral("-t"),
                   QStringLiteral("lab/dev/frames"), QStringLiteral("-f"), frameFile});
        ASSERT_TRUE(pub.waitForFinished(5000) && pub.exitCode() == 0) << pub.readAllStandardError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return points(1) == static_cast<std::size_t>(i) + 1; }, 5000))
            << "frame " << i;
    }
    QString shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form->refreshDisplays(); // the display tick sends what came in since the last
            shown += QString::fromUtf8(sub.readAllStandardOutput());
            return shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 3;
        },
        5000))
        << shown.toStdString();
    EXPECT_EQ(shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"0,0,0.5,-2", "1,1,0.5,-2", "2,2,0.5,-2"}));
    const QString tip = healthTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("接收：3 条消息"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("已发布：3 个样本，未发布：0 个样本"))) << tip.toStdString();
    form->publishing()->Publish_Item->setChecked(false);
    form->statusBar()->Open_Port_Button->click();
    sub.kill();
    sub.waitForFinished();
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
    EXPECT_GT(markPixels(2), form->chart()->axisRect()->height() / 3) << "no gap mark drawn after the return";
    form->show();
    EXPECT_TRUE(healthTip().contains(QStringLiteral("自动重连：1 次"))) << healthTip().toStdString();
    unplug();
    QTest::qWait(100);
}

} // namespace
