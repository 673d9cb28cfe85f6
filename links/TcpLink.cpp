/*
 * Runs a TCP client socket on a thread of its own and hands its data and state changes back to the
 * link's signals. open() starts a Worker, posts its start() and blocks on a promise until the
 * first connect succeeds or fails. After that the Worker handles losses alone, reconnecting with
 * growing pauses while the link still counts as open. Received bytes are recorded and counted on
 * the Worker's thread, then passed through the hooks to thread_.deliver(). The counters are atomic
 * because both sides use them.
 */
#include "TcpLink.h"

#include "LinkClock.h"
#include "RecordingSlot.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <future>

namespace tl {
namespace {
constexpr int kConnectTimeoutMs = 3000;
}

/// Runs on the link's thread: the socket, its timers and the reconnect rule.
class TcpLink::Worker : public QObject {
public:
    // Called on the Worker's thread; the functions open() supplies pass the call on through
    // thread_.deliver().
    struct Hooks {
        std::function<void(QByteArray, qint64)> block;
        std::function<void(QString)> interrupted;
        std::function<void()> resumed;
    };

    Worker(HostPort peer, Hooks hooks, RecordingSlot& recording, Counters& counters, int firstMs, int longestMs)
        : peer_(std::move(peer)), hooks_(std::move(hooks)), recording_(recording), counters_(counters),
          firstMs_(firstMs), longestMs_(longestMs), pauseMs_(firstMs) {}

    /// Makes the socket and connects; `outcome` gets "" when connected, else the reason.
    void start(std::shared_ptr<std::promise<QString>> outcome) {
        first_ = std::move(outcome);
        // Socket and timers are made here, not in the constructor, because Qt ties an object to
        // the thread that creates it, and the constructor runs in open()'s caller.
        socket_ = std::make_unique<QTcpSocket>();
        timeout_ = std::make_unique<QTimer>();
        retry_ = std::make_unique<QTimer>();
        timeout_->setSingleShot(true);
        retry_->setSingleShot(true);
        // abort() puts the socket into UnconnectedState, so a timeout ends in onUnconnected() like
        // a refusal does. The flag must be set before it, as the state change is signalled from
        // within abort().
        connect(timeout_.get(), &QTimer::timeout, this, [this] {
            timeoutHit_ = true;
            socket_->abort();
        });
        connect(retry_.get(), &QTimer::timeout, this, [this] { connectNow(); });
        connect(socket_.get(), &QTcpSocket::connected, this, [this] { onConnected(); });
        connect(socket_.get(), &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket_.get(), &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
            if (s == QAbstractSocket::UnconnectedState)
                onUnconnected();
        });
        connectNow();
    }

    void stop() {
        // Must come first: abort() below signals the state change at once, and onUnconnected()
        // would otherwise use the timers just destroyed.
        stopped_ = true;
        retry_.reset();
        timeout_.reset();
        if (socket_)
            socket_->abort();
        socket_.reset();
    }

    void write(const QByteArray& bytes) {
        // Checked again here because the connection may have dropped since send() queued the
        // bytes; they are discarded then.
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
            socket_->write(bytes);
    }

private:
    void connectNow() {
        // Cleared for the new attempt, so an earlier timeout is not given as the reason for a
        // later loss.
        timeoutHit_ = false;
        socket_->connectToHost(QString::fromStdString(peer_.host), peer_.port);
        timeout_->start(kConnectTimeoutMs);
    }

    void onConnected() {
        timeout_->stop();
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        counters_.connected = true;
        pauseMs_ = firstMs_;
        // A promise can be kept only once, so first_ is dropped after use. Its absence then marks
        // later connects as reconnects.
        if (first_) {
            first_->set_value({});
            first_.reset();
        } else if (outage_) {
            outage_ = false;
            ++counters_.reconnects;
            hooks_.resumed();
        }
    }

    void onReadyRead() {
        const QByteArray bytes = socket_->readAll();
        // Nothing may be left when onUnconnected() calls this; no empty block is recorded or
        // counted.
        if (bytes.isEmpty())
            return;
        recording_.record(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        counters_.bytes += std::uint64_t(bytes.size());
        ++counters_.blocks;
        hooks_.block(bytes, linkArrivalUs());
    }

    void onUnconnected() {
        if (stopped_)
            return;
        timeout_->stop();
        onReadyRead(); // bytes that came with the peer's goodbye
        const QString reason =
            timeoutHit_ ? QCoreApplication::translate("tl::TcpLink", "连接超时") : socket_->errorString();
        counters_.connected = false;
        if (first_) {
            // The text must not be empty, because open() takes an empty outcome for success.
            first_->set_value(reason.isEmpty() ? QCoreApplication::translate("tl::TcpLink", "连接失败") : reason);
            first_.reset();
            return;
        }
        // An outage is announced once, at the loss; failed retries just double the pause. With the
        // link's default pauses the waits are 100, 200, 400, 800, 1600, 3200 and then 5000 ms.
        if (!outage_) {
            outage_ = true;
            hooks_.interrupted(reason);
        } else {
            pauseMs_ = std::min(longestMs_, pauseMs_ * 2);
        }
        retry_->start(pauseMs_);
    }

    const HostPort peer_;
    const Hooks hooks_;
    RecordingSlot& recording_;
    Counters& counters_;
    const int firstMs_;
    const int longestMs_;
    int pauseMs_;
    std::shared_ptr<std::promise<QString>> first_;
    std::unique_ptr<QTcpSocket> socket_;
    std::unique_ptr<QTimer> timeout_;
    std::unique_ptr<QTimer> retry_;
    bool outage_ = false;
    bool stopped_ = false;
    bool timeoutHit_ = false;
};

TcpLink::TcpLink(HostPort peer, QObject* parent)
    : ByteLink(parent), peer_(std::move(peer)), recording_(std::make_unique<RecordingSlot>()), thread_(*this) {}

TcpLink::~TcpLink() {
    // The worker holds references to the recording slot and the counters, so it is stopped while
    // both still exist.
    close();
}

void TcpLink::setBackoff(int firstMs, int longestMs) {
    // The running worker has its own copy of the pauses, so a change counts from the next open().
    firstPauseMs_ = std::max(1, firstMs);
    longestPauseMs_ = std::max(firstPauseMs_, longestMs);
}

ByteLink::OpenResult TcpLink::open() {
    const std::uint64_t session = thread_.begin();
    counters_.connected = false;
    counters_.bytes = 0;
    counters_.blocks = 0;
    counters_.reconnects = 0;
    Worker::Hooks hooks{[this, session](QByteArray b, qint64 t) {
                            thread_.deliver(session, [this, b = std::move(b), t] { emit blockReceived(b, t); });
                        },
                        [this, session](QString reason) {
                            thread_.deliver(session, [this, r = std::move(reason)] { emit interrupted(r); });
                        },
                        [this, session] { thread_.deliver(session, [this] { emit resumed(); }); }};
    worker_ = thread_.start(
        std::make_unique<Worker>(peer_, std::move(hooks), *recording_, counters_, firstPauseMs_, longestPauseMs_),
        QStringLiteral("tcp-link"));
    // Shared because the posted call and the worker both hold the promise, which cannot be copied.
    auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> result = outcome->get_future();
    thread_.post([worker = worker_, outcome] { worker->start(outcome); });
    if (const QString error = result.get(); !error.isEmpty()) {
        close();
        return {false, QCoreApplication::translate("tl::TcpLink", "无法连接 %1：%2")
                           .arg(QString::fromStdString(peer_.text()), error)};
    }
    // Set only once the first connect succeeded. A later outage does not undo it;
    // counters_.connected tells that state apart.
    thread_.markOpen();
    return {true, {}};
}

void TcpLink::close() {
    thread_.stop();
    worker_ = nullptr;
    counters_.connected = false;
}

QString TcpLink::description() const {
    return QStringLiteral("tcp ") + QString::fromStdString(peer_.text());
}

QString TcpLink::healthText() const {
    // isOpen() is asked first, since connected is false both for a closed link and during an
    // outage.
    const QString state = !isOpen()             ? QCoreApplication::translate("tl::TcpLink", "未连接")
                          : counters_.connected ? QCoreApplication::translate("tl::TcpLink", "已连接")
                                                : QCoreApplication::translate("tl::TcpLink", "连接中断，正在重连");
    return QCoreApplication::translate("tl::TcpLink", "%1：%2\n接收：%3 字节，%4 块\n重连：%5 次")
        .arg(description(), state)
        .arg(counters_.bytes.load())
        .arg(counters_.blocks.load())
        .arg(counters_.reconnects.load());
}

bool TcpLink::send(const QByteArray& bytes) {
    if (!isOpen() || !counters_.connected)
        return false;
    // True means queued, not sent: write() runs later on the worker's thread.
    thread_.post([worker = worker_, bytes] { worker->write(bytes); });
    return true;
}

} // namespace tl
