/*
 * Listens for UDP datagrams on a thread of its own and emits each one's payload as a block. open()
 * posts the Worker's start() and waits on a promise for the result of the bind. From then on a
 * wake-up of the socket drains what is pending into one batch, which crosses to the link in a
 * single delivery. Recording and counting happen before that, on the Worker's thread, so they
 * include blocks that a closing receiver no longer gets.
 */
#include "UdpLink.h"

#include "LinkClock.h"
#include "RecordingSlot.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include <future>

namespace tl {
namespace {
/// Room for bursts while the thread is busy; the system caps it at net.core.rmem_max.
constexpr int kReceiveBufferBytes = 8 * 1024 * 1024;
} // namespace

/// Runs on the link's thread: binds, then drains every pending datagram on each wake-up.
class UdpLink::Worker : public QObject {
public:
    using Blocks = std::function<void(QList<QByteArray>, qint64)>;

    Worker(HostPort local, Blocks blocks, RecordingSlot& recording, Counters& counters)
        : local_(std::move(local)), blocks_(std::move(blocks)), recording_(recording), counters_(counters) {}

    /// `outcome` gets "" when bound, else the reason; `port` the port bound.
    void start(std::shared_ptr<std::promise<QString>> outcome, std::uint16_t& port) {
        socket_ = std::make_unique<QUdpSocket>();
        const QHostAddress address =
            local_.host.empty() ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromStdString(local_.host));
        if (address.isNull()) {
            outcome->set_value(QCoreApplication::translate("tl::UdpLink", "不是 IP 地址：%1")
                                   .arg(QString::fromStdString(local_.host)));
            return;
        }
        if (!socket_->bind(address, local_.port)) {
            outcome->set_value(socket_->errorString());
            return;
        }
        // Set after bind(), because before it there is no system socket for the option to act on.
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBufferBytes));
        connect(socket_.get(), &QUdpSocket::readyRead, this, [this] { drain(); });
        // Asked back from the socket, since with port 0 the system picks a free one.
        port = socket_->localPort();
        outcome->set_value({});
    }

    void stop() { socket_.reset(); }

private:
    // Reads until nothing is pending, because QUdpSocket does not signal readyRead again while
    // datagrams are left unread. The batch shares one arrival time: three waiting datagrams become
    // one call with three blocks and a single time stamp.
    void drain() {
        QList<QByteArray> batch;
        while (socket_->hasPendingDatagrams()) {
            const QNetworkDatagram d = socket_->receiveDatagram();
            const QByteArray bytes = d.data();
            // Ends the loop on a failed read but keeps what was gathered. A datagram without
            // payload is still valid, so it is counted and becomes an empty block.
            if (!d.isValid())
                break;
            recording_.record(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++counters_.datagrams;
            counters_.bytes += std::uint64_t(bytes.size());
            batch.append(bytes);
        }
        if (!batch.isEmpty())
            blocks_(std::move(batch), linkArrivalUs());
    }

    const HostPort local_;
    const Blocks blocks_;
    RecordingSlot& recording_;
    Counters& counters_;
    std::unique_ptr<QUdpSocket> socket_;
};

UdpLink::UdpLink(HostPort local, QObject* parent)
    : ByteLink(parent), local_(std::move(local)), recording_(std::make_unique<RecordingSlot>()), thread_(*this) {}

UdpLink::~UdpLink() {
    // Stops the worker while the recording slot and counters it refers to still exist.
    close();
}

ByteLink::OpenResult UdpLink::open() {
    const std::uint64_t session = thread_.begin();
    counters_.datagrams = 0;
    counters_.bytes = 0;
    auto blocks = [this, session](QList<QByteArray> batch, qint64 t) {
        // The session number is captured as well, so the loop can tell that a receiver closed and
        // reopened the link: isOpen() alone would be true again.
        thread_.deliver(session, [this, session, b = std::move(batch), t] {
            // A receiver may close the link on any block: the rest of the batch is dropped then.
            for (const QByteArray& block : b)
                if (session == thread_.session() && isOpen())
                    emit blockReceived(block, t);
        });
    };
    Worker* worker = thread_.start(std::make_unique<Worker>(local_, std::move(blocks), *recording_, counters_),
                                   QStringLiteral("udp-link"));
    auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> result = outcome->get_future();
    std::uint16_t* port = &boundPort_; // written before the promise is kept, read after
    thread_.post([worker, outcome, port] { worker->start(outcome, *port); });
    // Blocks until start() has kept the promise, which it does on each of its three ways out.
    if (const QString error = result.get(); !error.isEmpty()) {
        close();
        boundPort_ = 0;
        return {false, QCoreApplication::translate("tl::UdpLink", "无法监听 UDP %1：%2")
                           .arg(QString::fromStdString(local_.text()), error)};
    }
    thread_.markOpen();
    return {true, {}};
}

void UdpLink::close() {
    thread_.stop();
}

QString UdpLink::description() const {
    // A copy, so local_ keeps the port asked for and a reopen with port 0 gets a free one again.
    // For port 0 the text is "udp *:0" while closed and shows the bound port while open.
    HostPort shown = local_;
    if (isOpen())
        shown.port = boundPort_;
    return QStringLiteral("udp ") +
           (shown.host.empty() ? QStringLiteral("*:%1").arg(shown.port) : QString::fromStdString(shown.text()));
}

QString UdpLink::healthText() const {
    return QCoreApplication::translate("tl::UdpLink", "%1：%2\n接收：%3 个数据报，%4 字节")
        .arg(description(), isOpen() ? QCoreApplication::translate("tl::UdpLink", "正在监听")
                                     : QCoreApplication::translate("tl::UdpLink", "未打开"))
        .arg(counters_.datagrams.load())
        .arg(counters_.bytes.load());
}

} // namespace tl
