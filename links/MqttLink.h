#pragma once
// A link that subscribes to a topic filter on an MQTT broker: each message payload is one block.
// libmosquitto's own thread receives; the broker connection comes back by itself.

#include "ByteLink.h"
#include "LinkAddress.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tl {

class MqttClient;

class MqttLink : public ByteLink {
    Q_OBJECT
public:
    /// `address.topic` is the subscription filter (+ and # allowed).
    explicit MqttLink(MqttAddress address = {}, QObject* parent = nullptr);
    ~MqttLink() override;

    void setAddress(MqttAddress address) { address_ = std::move(address); }
    const MqttAddress& address() const { return address_; }
    /// Trusted certificates for mqtts:// (PEM); empty: the system's.
    void setCaFile(QString path) { caFile_ = std::move(path); }

    /// Connects and waits for the broker's answer (at most 5 s).
    OpenResult open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    /// The URL without the password.
    QString description() const override;
    QString healthText() const override;
    RecordingSlot& recording() override { return *recording_; }

    struct Counters {
        std::atomic<std::uint64_t> messages{0};
        std::atomic<std::uint64_t> bytes{0};
        std::atomic<std::uint64_t> reconnects{0};
        std::atomic<bool> connected{false};
    };
    const Counters& counters() const { return counters_; }

private:
    template <typename F> void post(std::uint64_t session, F&& f);

    MqttAddress address_;
    QString caFile_;
    std::unique_ptr<RecordingSlot> recording_;
    std::unique_ptr<MqttClient> client_;
    Counters counters_;
    std::uint64_t session_ = 0;
    bool open_ = false;
};

} // namespace tl
