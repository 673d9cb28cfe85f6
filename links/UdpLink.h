#pragma once
// A UDP listener link on [ADDR:]PORT: every datagram that arrives is one block, so a device that
// sends one frame per datagram keeps the one-block-one-frame rule of the frame decoder.

#include "ByteLink.h"
#include "LinkAddress.h"
#include "LinkThread.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tl {

class UdpLink : public ByteLink {
    Q_OBJECT
public:
    /// An empty host listens on every local address.
    explicit UdpLink(HostPort local = {}, QObject* parent = nullptr);
    ~UdpLink() override;

    void setLocal(HostPort local) { local_ = std::move(local); }
    const HostPort& local() const { return local_; }
    /// The port bound by the last successful open (the system's choice when local().port was 0).
    std::uint16_t boundPort() const { return boundPort_; }

    /// Binds the port (on the link's own thread) and waits for the outcome.
    OpenResult open() override;
    void close() override;
    bool isOpen() const override { return thread_.isOpen(); }
    QString description() const override;
    QString healthText() const override;
    RecordingSlot& recording() override { return *recording_; }

    struct Counters {
        std::atomic<std::uint64_t> datagrams{0};
        std::atomic<std::uint64_t> bytes{0};
    };
    const Counters& counters() const { return counters_; }

private:
    class Worker;

    HostPort local_;
    std::unique_ptr<RecordingSlot> recording_;
    Counters counters_;
    std::uint16_t boundPort_ = 0;
    LinkThread thread_;
};

} // namespace tl
