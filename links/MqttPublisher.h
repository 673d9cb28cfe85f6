#pragma once
// Publishes every captured sample to an MQTT broker: PREFIX/samples gets one message of text lines
// per display tick, PREFIX/status (retained) what is connected. The caller's thread only copies
// samples; formatting and sending happen on the publisher's own thread behind a bounded queue.

#include "LinkAddress.h"
#include "PublishText.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tl {

class MqttPublisher {
public:
    struct Settings {
        MqttAddress broker;   ///< topic: the prefix
        std::string clientId; ///< empty: the library picks one
        std::string caFile;   ///< for mqtts://; empty: the system's certificates
    };

    /// Samples waiting to be sent, at most; a tick that would pass it is counted as not published.
    static constexpr std::size_t kQueueSamples = 1u << 20;

    MqttPublisher() = default;
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    /// Starts the thread, which connects and keeps reconnecting; returns at once.
    void start(Settings settings);
    /// Sends what is queued, publishes the status as disconnected, joins the thread.
    void stop();
    bool running() const { return thread_.joinable(); }

    /// Caller's thread: copies one sample (1..10 values) into the running tick.
    void addSample(std::uint64_t index, std::span<const float> values);
    /// Caller's thread: hands the running tick to the publisher thread (once per display tick).
    void flush();
    /// What the status message says besides connected and rate.
    void setSource(std::string port, std::string format);

    std::uint64_t published() const { return published_.load(); }
    std::uint64_t notPublished() const { return notPublished_.load(); }
    bool connected() const { return connected_.load(); }
    /// Lines for the link-health text.
    std::string healthText() const;

private:
    struct Tick {
        std::vector<std::uint64_t> indexes;
        std::vector<std::uint8_t> counts;
        std::vector<float> values;
        std::size_t samples() const { return indexes.size(); }
    };

    void run(Settings settings);
    void send(class MqttClient& client, const std::string& topic, const Tick& tick, std::string& text);

    Tick current_; ///< caller's thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Tick> queue_;
    std::size_t queuedSamples_ = 0;
    PublishStatus source_;       ///< guarded by mutex_
    bool statusChanged_ = false; ///< guarded by mutex_
    bool stopping_ = false;      ///< guarded by mutex_
    std::atomic<bool> connected_{false};
    std::atomic<std::uint64_t> published_{0};
    std::atomic<std::uint64_t> notPublished_{0};
    std::atomic<std::uint64_t> reconnects_{0};
    std::string where_; ///< broker URL without password, for the health text
    std::thread thread_;
};

} // namespace tl
