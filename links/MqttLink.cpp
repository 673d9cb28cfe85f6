/*
 * Receives MQTT messages on the client's network thread and hands them to the owner's thread as
 * blocks. open() blocks the caller until the first connect is answered, refused, dropped or timed
 * out; the first callback passes that outcome over through a promise. Later callbacks keep the
 * counters and report outages and recoveries. Signals go through post(), which drops them once the
 * session number has changed, so close() silences whatever is still queued.
 */
#include "MqttLink.h"

#include "LinkClock.h"
#include "MqttClient.h"
#include "RecordingSlot.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <future>

namespace tl {
namespace {
constexpr auto kAnswerTimeout = std::chrono::seconds(5);
// Negative, so it can't collide with a CONNACK code, which is 0 or more.
constexpr int kDroppedBeforeAnswer = -1; ///< in place of a CONNACK code
} // namespace

MqttLink::MqttLink(MqttAddress address, QObject* parent)
    : ByteLink(parent), address_(std::move(address)), recording_(std::make_unique<RecordingSlot>()) {}

MqttLink::~MqttLink() {
    close();
}

/// Runs `f` on the owner's thread unless the link was closed or reopened meanwhile.
template <typename F> void MqttLink::post(std::uint64_t session, F&& f) {
    QMetaObject::invokeMethod(
        this,
        [this, session, f = std::forward<F>(f)] {
            // Checked when the call runs, not when it is queued, and on the owner's thread, so
            // session_ and open_ need no lock.
            if (session == session_ && open_)
                f();
        },
        Qt::QueuedConnection);
}

ByteLink::OpenResult MqttLink::open() {
    close();
    const std::uint64_t session = ++session_;
    // close() has joined the old network thread, so nothing else is counting while these are
    // reset.
    counters_.messages = 0;
    counters_.bytes = 0;
    counters_.reconnects = 0;

    // The network thread alone touches `answered` and `outage`.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> answered = answer->get_future();
    auto outage = std::make_shared<bool>(false);
    auto first = std::make_shared<bool>(true);
    MqttClient::Events events;
    events.connected = [this, session, answer, outage, first](int rc) {
        if (rc == 0)
            counters_.connected = true;
        // Whichever callback comes first settles the promise, exactly once: a second set_value()
        // would throw.
        if (*first) {
            *first = false;
            answer->set_value(rc);
        } else if (rc == 0 && *outage) {
            *outage = false;
            ++counters_.reconnects;
            post(session, [this] { emit resumed(); });
        }
    };
    events.disconnected = [this, session, answer, outage, first](int rc) {
        counters_.connected = false;
        if (*first) {
            *first = false;
            answer->set_value(kDroppedBeforeAnswer);
            return;
        }
        // One outage gives one interrupted(), however many retries fail. For example, a drop with
        // rc 7 sets the flag and reports, a second drop is ignored, and the next accepted connect
        // counts one reconnect and emits resumed().
        if (rc == 0 || *outage)
            return;
        *outage = true;
        post(session,
             [this] { emit interrupted(QCoreApplication::translate("tl::MqttLink", "与代理服务器的连接已断开")); });
    };
    events.message = [this, session](const char*, const void* payload, std::size_t length) {
        // A deep copy, because the library frees the payload after the callback returns.
        const QByteArray block(static_cast<const char*>(payload), qsizetype(length));
        // Recorded here on the network thread, so recording doesn't wait for the owner's event
        // loop.
        recording_->record(static_cast<const std::uint8_t*>(payload), length);
        ++counters_.messages;
        counters_.bytes += length;
        const qint64 t = linkArrivalUs();
        post(session, [this, block, t] { emit blockReceived(block, t); });
    };
    client_ = std::make_unique<MqttClient>(std::string{}, std::move(events));
    client_->setCaFile(caFile_.toStdString());
    client_->setSubscription(address_.topic);

    const QString where = QString::fromStdString(address_.safeText());
    const std::string error = client_->start(address_);
    if (!error.empty()) {
        client_.reset();
        return {false, QCoreApplication::translate("tl::MqttLink", "无法连接 MQTT 代理服务器 %1：%2")
                           .arg(where, QString::fromStdString(error))};
    }
    // The TCP connect is done by now; this waits only for the broker's answer. Each failure path
    // destroys the client, which joins its thread before open() returns.
    if (answered.wait_for(kAnswerTimeout) != std::future_status::ready) {
        client_.reset();
        return {false, QCoreApplication::translate("tl::MqttLink", "MQTT 代理服务器 %1 无应答").arg(where)};
    }
    if (const int rc = answered.get(); rc == kDroppedBeforeAnswer) {
        client_.reset();
        return {false, QCoreApplication::translate(
                           "tl::MqttLink", "MQTT 代理服务器 %1 在应答前断开了连接（TLS 证书不受信任或协议不符？）")
                           .arg(where)};
    } else if (rc != 0) {
        client_.reset();
        return {false, QCoreApplication::translate("tl::MqttLink", "MQTT 代理服务器 %1 拒绝连接：%2")
                           .arg(where, QString::fromStdString(MqttClient::connackText(rc)))};
    }
    // A message may arrive before this line, but its queued call can run only when the owner's
    // event loop resumes, and by then open_ is true.
    open_ = true;
    return {true, {}};
}

void MqttLink::close() {
    // The new number disowns queued calls even if the link is reopened before they run.
    ++session_;
    open_ = false;
    client_.reset();
    // Cleared after the client is gone, as its callbacks could set the flag until the thread was
    // joined.
    counters_.connected = false;
}

QString MqttLink::description() const {
    return QString::fromStdString(address_.safeText());
}

QString MqttLink::healthText() const {
    const QString state = !open_                ? QCoreApplication::translate("tl::MqttLink", "未连接")
                          : counters_.connected ? QCoreApplication::translate("tl::MqttLink", "已连接")
                                                : QCoreApplication::translate("tl::MqttLink", "连接中断，正在重连");
    return QCoreApplication::translate("tl::MqttLink", "%1：%2\n接收：%3 条消息，%4 字节\n重连：%5 次")
        .arg(description(), state)
        .arg(counters_.messages.load())
        .arg(counters_.bytes.load())
        .arg(counters_.reconnects.load());
}

} // namespace tl
