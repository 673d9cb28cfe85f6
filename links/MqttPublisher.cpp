/*
 * Collects samples on the caller's thread into a running tick, which flush() moves into a bounded
 * queue; run(), on its own thread, takes the whole queue at once, formats each tick as one message
 * and publishes it. The same loop starts the client, measures the sample rate and keeps the
 * retained status message current. The mutex guards the queue, source and flags, while the
 * counters and the connection flag are atomics that the client's callbacks and readers share.
 * addSample() and flush() use the running tick without a lock, so they and stop() belong on one
 * thread.
 */
#include "MqttPublisher.h"

#include "MqttClient.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tl {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStatusEvery = std::chrono::seconds(5);
constexpr auto kFirstRetry = std::chrono::milliseconds(500);
constexpr auto kLongestRetry = std::chrono::seconds(10);

} // namespace

MqttPublisher::~MqttPublisher() {
    stop();
}

void MqttPublisher::start(Settings settings) {
    stop();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        statusChanged_ = true;
    }
    // Taken before the settings are moved into the thread.
    where_ = settings.broker.safeText();
    thread_ = std::thread([this, s = std::move(settings)]() mutable { run(std::move(s)); });
}

void MqttPublisher::stop() {
    if (!thread_.joinable())
        return;
    // The last, partly filled tick is queued before stopping_ is set, so the loop's final pass
    // still handles it.
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void MqttPublisher::addSample(std::uint64_t index, std::span<const float> values) {
    if (!thread_.joinable() || values.empty())
        return;
    // Values beyond the tenth are dropped.
    const std::size_t n = std::min<std::size_t>(values.size(), 10);
    current_.indexes.push_back(index);
    current_.counts.push_back(static_cast<std::uint8_t>(n));
    current_.values.insert(current_.values.end(), values.begin(), values.begin() + std::ptrdiff_t(n));
}

void MqttPublisher::flush() {
    if (current_.samples() == 0)
        return;
    const std::size_t n = current_.samples();
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        // A tick is queued whole or not at all: with 1,048,000 samples waiting, a tick of 576 just
        // reaches the limit of 1,048,576 and one of 577 is refused.
        if (queuedSamples_ + n <= kQueueSamples) {
            queuedSamples_ += n;
            queue_.push_back(std::move(current_));
            queued = true;
        }
    }
    if (queued)
        wake_.notify_one();
    else
        notPublished_ += n;
    // Needed on both paths: it discards a refused tick and brings a moved-from one back to a known
    // empty state.
    current_ = Tick{};
}

void MqttPublisher::setSource(std::string port, std::string format) {
    {
        std::lock_guard lock(mutex_);
        source_.port = std::move(port);
        source_.format = std::move(format);
        statusChanged_ = true;
    }
    wake_.notify_one();
}

std::string MqttPublisher::healthText() const {
    const QString state = connected_ ? QCoreApplication::translate("tl::MqttPublisher", "已连接")
                                     : QCoreApplication::translate("tl::MqttPublisher", "未连接");
    return QCoreApplication::translate("tl::MqttPublisher", "MQTT 发布 %1：%2\n已发布：%3 个样本，未发布：%4 个样本")
        .arg(QString::fromStdString(where_), state)
        .arg(published_.load())
        .arg(notPublished_.load())
        .toStdString();
}

void MqttPublisher::send(MqttClient& client, const std::string& topic, const Tick& tick, std::string& text) {
    text.clear();
    std::size_t at = 0;
    for (std::size_t i = 0; i < tick.samples(); ++i) {
        // Values of all samples lie end to end, and the counts cut them apart: counts 2 and 3 give
        // the ranges 0..1 and 2..4.
        appendSampleLine(text, tick.indexes[i], std::span(tick.values).subspan(at, tick.counts[i]));
        at += tick.counts[i];
    }
    // Ticks that come up while offline are counted as not published, not kept for later.
    if (connected_ && client.publish(topic, text.data(), text.size(), false) == 0)
        published_ += tick.samples();
    else
        notPublished_ += tick.samples();
}

void MqttPublisher::run(Settings settings) {
    const std::string samplesTopic = settings.broker.topic + "/samples";
    const std::string statusTopic = settings.broker.topic + "/status";
    // Declared before the client, so it outlives the network thread whose callback refers to it.
    std::atomic<bool> announce{false};
    MqttClient::Events events;
    events.connected = [this, &announce](int rc) {
        if (rc != 0)
            return;
        // Announces only a change from disconnected to connected.
        if (connected_.exchange(true) == false)
            announce = true;
        wake_.notify_one();
    };
    events.disconnected = [this](int) { connected_ = false; };
    MqttClient client(settings.clientId, std::move(events));
    client.setCaFile(settings.caFile);
    // The broker publishes this on the status topic if the connection is lost, replacing the
    // retained status.
    client.setWill(statusTopic, statusJson({}));

    auto nextTry = Clock::now();
    auto retry = std::chrono::duration_cast<Clock::duration>(kFirstRetry);
    // Set back by a full interval so that the first status is due at once.
    auto lastStatus = Clock::now() - kStatusEvery;
    auto rateSince = Clock::now();
    std::uint64_t rateSamples = 0;
    double rate = 0.0;
    bool everConnected = false;
    std::string text;
    std::deque<Tick> batch;

    while (true) {
        bool stopping = false;
        bool statusChanged = false;
        PublishStatus status;
        {
            std::unique_lock lock(mutex_);
            // The 200 ms limit keeps retries and the periodic status going without new samples,
            // and bounds the delay if a callback's notify, sent without the mutex, falls just
            // before the wait.
            wake_.wait_for(lock, std::chrono::milliseconds(200),
                           [&] { return stopping_ || !queue_.empty() || statusChanged_ || announce; });
            // Queue and stopping_ are read under one lock, so a pass that sees the stop also holds
            // everything queued before it.
            batch.swap(queue_);
            queuedSamples_ = 0;
            stopping = stopping_;
            statusChanged = std::exchange(statusChanged_, false);
            status = source_;
        }
        const auto now = Clock::now();
        // Retries only the first connect, after 0.5, 1, 2, 4, 8 and then 10 s; once started, the
        // library reconnects by itself.
        if (!client.started() && now >= nextTry) {
            if (client.start(settings.broker).empty()) {
                retry = std::chrono::duration_cast<Clock::duration>(kFirstRetry);
            } else {
                nextTry = now + retry;
                retry = std::min<Clock::duration>(retry * 2, kLongestRetry);
            }
        }
        for (const Tick& tick : batch) {
            rateSamples += tick.samples();
            send(client, samplesTopic, tick, text);
        }
        batch.clear();
        if (const auto span = now - rateSince; span >= std::chrono::seconds(1)) {
            // Counts samples taken from the queue, sent or not: 1500 in 1.2 s gives 1250 per
            // second.
            rate = double(rateSamples) / std::chrono::duration<double>(span).count();
            rateSamples = 0;
            rateSince = now;
        }
        if (announce.exchange(false)) {
            if (everConnected)
                ++reconnects_;
            everConnected = true;
            // Forces a status after each connect, as the will may have replaced the retained one.
            // This also covers a source change whose flag was consumed while offline.
            statusChanged = true;
        }
        if (connected_ && (statusChanged || stopping || now - lastStatus >= kStatusEvery)) {
            // The final pass reports disconnected itself, because a broker doesn't send the will
            // after a clean disconnect.
            status.connected = !stopping;
            status.rate = rate;
            const std::string json = statusJson(status);
            client.publish(statusTopic, json.data(), json.size(), true);
            lastStatus = now;
        }
        if (stopping)
            break;
    }
    client.stop();
    connected_ = false;
}

} // namespace tl
