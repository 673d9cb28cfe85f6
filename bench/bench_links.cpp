// bench_links: the network links at their goal rates on loopback, each into the frame decoder on
// the owner's event loop; reports frames sent, frames decoded (lost = the difference) and CPU.
//
//   bench_links tcp      [--rate 100000] [--seconds 60]   a device listening, frames back to back
//   bench_links udp      [--rate 10000]  [--seconds 60]   one frame per datagram
//   bench_links mqtt-in  [--rate 10000]  [--seconds 60]   one frame per message through mosquitto
//   bench_links mqtt-out [--rate 1000]   [--seconds 60]   a capture published per 33 ms tick, read by
//                                                          mosquitto_sub; CPU with and without publishing
// The broker is Debian's mosquitto, started on a free loopback port and stopped at the end.
#include "FrameDecoder.h"
#include "LinkAddress.h"
#include "LoopbackDevice.h"
#include "MqttClient.h"
#include "MqttLink.h"
#include "MqttPublisher.h"
#include "TcpLink.h"
#include "UdpLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The frames and the pacing are the loopback device's (LoopbackDevice.h).
constexpr int kChannels = tl::bench::kDeviceChannels;
constexpr std::size_t kFrameBytes = tl::bench::kDeviceFrameBytes;
using tl::bench::pace;

// User plus system time of the whole process, so threads that send from inside it are included;
// the broker and mosquitto_sub are child processes and are not.
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Passes itself to the decoder as the sink, so onFrame runs inside feed. The counters are plain
// integers: feed has to run on the thread that later reads them.
class Counter : public tl::FrameSink {
public:
    void onFrame(const std::uint8_t*, std::uint16_t) override { ++frames; }
    void feed(const QByteArray& b) {
        decoder.feed(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()), *this);
        ++blocks;
    }
    std::uint64_t frames = 0;
    std::uint64_t blocks = 0;
    tl::FrameDecoder decoder;
};

// The rate and the CPU share are worked out from the seconds asked for, not from a measured time.
// The loss is taken in signed numbers, so more frames decoded than sent shows as a negative count
// instead of wrapping round.
void report(const char* what, std::uint64_t sent, const Counter& got, double seconds, double cpu) {
    std::printf("%s: sent %llu frames in %.1f s (%.0f/s), decoded %llu, lost %lld, blocks %llu\n", what,
                (unsigned long long)sent, seconds, double(sent) / seconds, (unsigned long long)got.frames,
                (long long)sent - (long long)got.frames, (unsigned long long)got.blocks);
    std::printf("  program CPU %.2f s (%.1f %% of one core), bytes dropped by the decoder %llu\n", cpu,
                100.0 * cpu / seconds, (unsigned long long)got.decoder.stats().bytesDropped);
}

/// Waits, with the event loop running, until `done` holds or `ms` pass.
bool waitFor(const std::function<bool()>& done, int ms) {
    return QTest::qWaitFor(done, ms);
}

// Returns 0 when every frame sent was decoded, 1 when the counts differ and 2 when the set-up
// failed; the other runs use the same codes.
int runTcp(double rate, double seconds) {
    tl::bench::TcpDevice device;
    if (!device.listen())
        return 2;
    tl::TcpLink link(tl::HostPort{"127.0.0.1", device.port()});
    Counter got;
    bool peerGone = false;
    // Connected before open(), so that no early block or interruption goes uncounted.
    QObject::connect(&link, &tl::ByteLink::blockReceived, [&](const QByteArray& b, qint64) { got.feed(b); });
    QObject::connect(&link, &tl::ByteLink::interrupted, [&](const QString&) { peerGone = true; });
    device.start(rate, seconds);
    const double cpu0 = cpuSeconds();
    const auto r = link.open();
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText));
        return 2;
    }
    // The interruption marks the end of the stream. Without one the wait ends 10 s after the
    // planned length, 70,000 ms for a 60 s run, and the report is still printed.
    waitFor([&] { return peerGone; }, int(seconds * 1000) + 10000);
    const double cpu = cpuSeconds() - cpu0;
    link.close();
    device.join();
    report("tcp", device.sent, got, seconds, cpu);
    return device.sent == got.frames ? 0 : 1;
}

int runUdp(double rate, double seconds) {
    // Port 0 lets the system pick a free one; boundPort() gives the number once the link is open.
    tl::UdpLink link(tl::HostPort{"127.0.0.1", 0});
    Counter got;
    QObject::connect(&link, &tl::ByteLink::blockReceived, [&](const QByteArray& b, qint64) { got.feed(b); });
    const auto r = link.open();
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText));
        return 2;
    }
    // Stays 0 until pace() returns, and finished is set after it. Code that compares against sent
    // therefore has to see finished first.
    std::atomic<std::uint64_t> sent{0};
    std::atomic<bool> finished{false};
    // Copied before the thread starts, so the sender never touches the link object.
    const quint16 port = link.boundPort();
    const double cpu0 = cpuSeconds();
    std::thread device([&] {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        std::uint8_t f[kFrameBytes];
        // Each frame goes out as a datagram of its own, numbered on from first: with first 50 and
        // n 3, frames 50, 51 and 52.
        sent = pace(rate, seconds, [&](std::uint64_t first, std::uint64_t n) {
            for (std::uint64_t i = 0; i < n; ++i) {
                tl::bench::makeDeviceFrame(first + i, f);
                ::sendto(s, f, sizeof f, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
            return true;
        });
        ::close(s);
        finished = true;
    });
    waitFor([&] { return finished.load(); }, int(seconds * 1000) + 10000);
    // Gives datagrams still queued in the socket time to be read. The limit is needed because UDP
    // may drop some, and the count would then never be reached.
    waitFor([&] { return got.frames >= sent; }, 2000);
    const double cpu = cpuSeconds() - cpu0;
    device.join();
    link.close();
    report("udp", sent, got, seconds, cpu);
    return sent == got.frames ? 0 : 1;
}

/// Debian's broker on a free loopback port for the length of a run.
class Broker {
public:
    // Binds a probe socket to port 0 to learn a free port number, then releases it so that
    // mosquitto can listen there. Returns true only once a connection to the broker has succeeded.
    bool start() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        QFile conf(dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("listener " + QByteArray::number(port) + " 127.0.0.1\nallow_anonymous true\n");
        // Started as root, mosquitto would otherwise switch to an unprivileged account.
        if (::geteuid() == 0)
            conf.write("user root\n");
        // Closing writes out the buffered text, which has to be on disk before the broker reads
        // it.
        conf.close();
        proc.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), conf.fileName()});
        // A started process may not be listening yet, so connections are tried, each with a new
        // socket, for up to 5 s.
        return proc.waitForStarted() && waitFor(
                                            [this] {
                                                QTcpSocket s;
                                                s.connectToHost(QHostAddress::LocalHost, port);
                                                return s.waitForConnected(100);
                                            },
                                            5000);
    }
    ~Broker() {
        proc.kill();
        proc.waitForFinished();
    }
    std::string url(const std::string& topic) const { return "mqtt://127.0.0.1:" + std::to_string(port) + "/" + topic; }
    // Declared before proc and so destroyed after it: the directory outlasts the process that was
    // given a file in it.
    QTemporaryDir dir;
    QProcess proc;
    quint16 port = 0;
};

int runMqttIn(double rate, double seconds) {
    Broker broker;
    if (!broker.start())
        return 2;
    // The + matches exactly one topic level, so this subscription covers bench/dev1/frames, where
    // the device publishes.
    tl::MqttLink link(*tl::parseMqttUrl(broker.url("bench/+/frames"), tl::TopicUse::Subscribe).value);
    Counter got;
    QObject::connect(&link, &tl::ByteLink::blockReceived, [&](const QByteArray& b, qint64) { got.feed(b); });
    const auto r = link.open();
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText));
        return 2;
    }
    // The broker passes a live message only to subscriptions it already holds, so this one gets
    // time to settle before the device publishes.
    QTest::qWait(200);
    std::atomic<std::uint64_t> sent{0};
    std::atomic<bool> finished{false};
    const double cpu0 = cpuSeconds();
    std::thread device([&] {
        // Set by the client's callback and polled below; nothing is published until a result code
        // of 0 has arrived.
        std::atomic<bool> up{false};
        tl::MqttClient client("bench-device", {[&](int rc) { up = rc == 0; }, {}, {}});
        client.start(*tl::parseMqttUrl(broker.url("bench/dev1/frames"), tl::TopicUse::Publish).value);
        while (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::uint8_t f[kFrameBytes];
        sent = pace(rate, seconds, [&](std::uint64_t first, std::uint64_t n) {
            for (std::uint64_t i = 0; i < n; ++i) {
                tl::bench::makeDeviceFrame(first + i, f);
                client.publish("bench/dev1/frames", f, sizeof f, false);
            }
            return true;
        });
        // Leaves the client time to send what it still holds before it is stopped. finished comes
        // last, so the main thread's wait covers this too.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        client.stop();
        finished = true;
    });
    waitFor([&] { return finished.load(); }, int(seconds * 1000) + 10000);
    // The last messages may still be on their way through the broker; sent is final by now.
    waitFor([&] { return got.frames >= sent; }, 3000);
    const double cpu = cpuSeconds() - cpu0;
    device.join();
    link.close();
    report("mqtt-in", sent, got, seconds, cpu);
    std::printf("  (CPU includes the publishing device thread in this process)\n");
    return sent == got.frames ? 0 : 1;
}

/// A capture at `rate` frames/s decoded on the event loop, handed to `publisher` per 33 ms tick when given.
double capture(double rate, double seconds, tl::MqttPublisher* publisher, std::uint64_t& samples) {
    struct Sink : tl::FrameSink {
        tl::MqttPublisher* pub = nullptr;
        std::uint64_t n = 0;
        void onFrame(const std::uint8_t* f, std::uint16_t length) override {
            float v[kChannels];
            // The values sit between one leading and one trailing byte: a 42-byte frame holds 40
            // bytes, ten floats. They are copied because f + 1 need not be aligned for float. A
            // frame must not carry more than kChannels values, the size of v.
            std::memcpy(v, f + 1, std::size_t(length - 2));
            if (pub)
                pub->addSample(n, std::span<const float>(v, std::size_t((length - 2) / 4)));
            ++n;
        }
    } sink;
    sink.pub = publisher;
    tl::FrameDecoder decoder;
    const auto start = Clock::now();
    std::uint64_t made = 0;
    std::vector<std::uint8_t> block;
    QTimer arrivals; // the reader's hand-over, about once a millisecond
    QObject::connect(&arrivals, &QTimer::timeout, [&] {
        // The number of frames due follows from the clock, so a late timeout makes a larger block
        // rather than a lower rate. At 1,000 frames/s, 33.4 ms gives 33 due; with 30 made, three
        // are added. Capping t at seconds stops the count at the planned total.
        const double t = std::min(seconds, std::chrono::duration<double>(Clock::now() - start).count());
        const auto due = std::uint64_t(t * rate);
        block.resize((due - made) * kFrameBytes);
        for (std::uint64_t i = made; i < due; ++i)
            tl::bench::makeDeviceFrame(i, &block[(i - made) * kFrameBytes]);
        decoder.feed(block.data(), block.size(), sink);
        made = due;
    });
    // At 1,000 frames/s a flush covers about 33 samples. Without a publisher the timer still
    // fires, so both captures carry its cost.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (publisher)
            publisher->flush();
    });
    arrivals.setTimerType(Qt::PreciseTimer);
    arrivals.start(1);
    tick.start(33);
    const double cpu0 = cpuSeconds();
    // The same product as due at the capped time, so the last timeout reaches it exactly.
    waitFor([&] { return made >= std::uint64_t(seconds * rate); }, int(seconds * 1000) + 5000);
    // Hands over the samples added since the last tick, before the CPU time is read, so that this
    // work counts too.
    if (publisher)
        publisher->flush();
    const double cpu = cpuSeconds() - cpu0;
    samples = sink.n;
    return cpu;
}

int runMqttOut(double rate, double seconds) {
    Broker broker;
    if (!broker.start())
        return 2;
    // Kept in the broker's temporary directory, so it disappears together with it.
    QFile out(broker.dir.filePath(QStringLiteral("received.txt")));
    QProcess sub;
    sub.setStandardOutputFile(out.fileName());
    // mosquitto_sub writes each message followed by a newline, which lets the lines in the file
    // stand for messages received.
    sub.start(QStringLiteral("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker.port),
               QStringLiteral("-t"), QStringLiteral("bench/bench1/samples")});
    sub.waitForStarted();
    QTest::qWait(300);

    std::uint64_t plain = 0;
    // The baseline runs before the publisher exists, so nothing of it can add to this figure.
    const double cpuPlain = capture(rate, seconds, nullptr, plain);

    tl::MqttPublisher publisher;
    tl::MqttPublisher::Settings s;
    s.broker = *tl::parseMqttUrl(broker.url("bench/bench1"), tl::TopicUse::Publish).value;
    s.clientId = "bench-publisher";
    publisher.start(s);
    publisher.setSource("bench", "frames");
    // Waits for the connection, for at most 5 s, to keep connecting out of the measured capture.
    waitFor([&] { return publisher.connected(); }, 5000);
    std::uint64_t samples = 0;
    const double cpuPublishing = capture(rate, seconds, &publisher, samples);
    publisher.stop();
    // Messages may still be passing through the broker to mosquitto_sub; killing it straight away
    // would cut them off and count them as lost.
    QTest::qWait(1000);
    sub.kill();
    sub.waitForFinished();
    std::uint64_t lines = 0;
    if (out.open(QIODevice::ReadOnly))
        while (!out.atEnd())
            if (out.readLine().trimmed().size() > 0)
                ++lines;
    // The loss is samples captured minus lines received, so it takes in samples the publisher did
    // not publish as well as messages that went missing later.
    std::printf("mqtt-out: %llu samples captured in %.1f s, %llu published, %llu not published, %llu lines at "
                "the subscriber, lost %lld\n",
                (unsigned long long)samples, seconds, (unsigned long long)publisher.published(),
                (unsigned long long)publisher.notPublished(), (unsigned long long)lines,
                (long long)samples - (long long)lines);
    std::printf("  program CPU without publishing %.2f s (%.1f %% of a core), with %.2f s (%.1f %%): extra %.1f %% "
                "of a core\n",
                cpuPlain, 100 * cpuPlain / seconds, cpuPublishing, 100 * cpuPublishing / seconds,
                100 * (cpuPublishing - cpuPlain) / seconds);
    return samples == lines ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before the runs use timers, processes and the event loop.
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_links tcp|udp|mqtt-in|mqtt-out [--rate N] [--seconds S]\n");
        return 2;
    }
    const std::string mode = argv[1];
    double rate = mode == "tcp" ? 100000 : mode == "mqtt-out" ? 1000 : 10000;
    double seconds = 60;
    // Options are read in pairs, name then value. An unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    if (mode == "tcp")
        return runTcp(rate, seconds);
    if (mode == "udp")
        return runUdp(rate, seconds);
    if (mode == "mqtt-in")
        return runMqttIn(rate, seconds);
    if (mode == "mqtt-out")
        return runMqttOut(rate, seconds);
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
