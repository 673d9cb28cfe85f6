// tracelynx-capture over the network: --tcp against a real listening socket on 127.0.0.1, its
// samples published with --publish to a real mosquitto broker and read back with mosquitto_sub.
#include "ChildProcess.h"
#include "FrameBytes.h"
#include "MosquittoBroker.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::deadlineIn;
using test::MosquittoBroker;

const std::string kProgram = std::string(TL_BINARY_DIR) + "/headless/tracelynx-capture";

// The test plays the device: it listens, the program connects, and the frames written to that
// socket must come out both in the file and at the broker. The broker and the subscriber have to
// be up before the program starts publishing.
TEST(NetworkCapture, TcpSamplesGoToTheFileAndToTheBroker) {
    if (!MosquittoBroker::installed())
        GTEST_SKIP() << "mosquitto not installed";
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    QProcess sub;
    sub.start(QStringLiteral("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker.port()),
               QStringLiteral("-t"), QStringLiteral("lab/c1/samples")});
    ASSERT_TRUE(sub.waitForStarted());
    // Started means only that the process runs, not that it has subscribed. A broker does not
    // deliver ordinary messages to later subscribers, so the pause gives the subscription time to
    // be made.
    QTest::qWait(200);

    QTcpServer device;
    // Port 0 lets the system pick a free port, which is passed to the program below.
    ASSERT_TRUE(device.listen(QHostAddress::LocalHost, 0));
    const auto dir = std::filesystem::temp_directory_path() / ("tl-netcap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "out.csv").string();
    ChildProcess child({kProgram, "--tcp", "127.0.0.1:" + std::to_string(device.serverPort()), "--frames", "40",
                        "--out", out, "--publish", "mqtt://127.0.0.1:" + std::to_string(broker.port()) + "/lab/c1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.hasPendingConnections(); }, 10000));
    QTcpSocket* peer = device.nextPendingConnection();
    std::optional<int> status;
    // The program ends by itself after 40 frames, so up to 200 are offered and the zero wait
    // merely polls for its exit.
    for (int i = 0; i < 200 && !(status = child.wait(deadlineIn(0ms))); ++i) {
        const auto f = makeFrame({float(i), 0.5f});
        peer->write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
        peer->flush();
        // Runs the event loop, which the socket needs, and paces the frames.
        QTest::qWait(5);
    }
    if (!status)
        status = child.wait(deadlineIn(10s));
    const std::string err = child.drainStderr(deadlineIn(2s));
    ASSERT_EQ(status, 0) << err;
    EXPECT_NE(err.find("samples 40,"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(out));

    QString text;
    (void)QTest::qWaitFor( // the count is checked below, with the text
        [&] {
            // Output arrives in pieces, so it is gathered across calls.
            text += QString::fromUtf8(sub.readAllStandardOutput());
            return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 40;
        },
        5000);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly 40, even if more frames were sent before the program ended.
    ASSERT_EQ(lines.size(), 40) << text.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("0,0,0.5"));
    EXPECT_EQ(lines.last(), QStringLiteral("39,39,0.5"));
    // The subscriber was given no message count, so it would not stop by itself.
    sub.kill();
    sub.waitForFinished();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tl
