#pragma once
// A TCP client link to a device or a serial-to-network bridge that listens on HOST:PORT. The socket
// lives on a thread of its own; when the peer goes away the link stays open and reconnects.

#include "ByteLink.h"
#include "LinkAddress.h"
#include "LinkThread.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace tl {

class TcpLink : public ByteLink {
    Q_OBJECT
public:
    explicit TcpLink(HostPort peer = {}, QObject* parent = nullptr);
    ~TcpLink() override;

    /// Takes effect at the next open().
    void setPeer(HostPort peer) { peer_ = std::move(peer); }
    const HostPort& peer() const { return peer_; }
    /// Pauses between reconnect tries: the first, doubled up to the longest (milliseconds).
    void setBackoff(int firstMs, int longestMs);

    /// Connects and waits for the outcome (at most the connect timeout, 3 s). A peer that refuses
    /// or does not answer fails the open; only a peer lost later is reconnected.
    OpenResult open() override;
    void close() override;
    bool isOpen() const override { return thread_.isOpen(); }
    QString description() const override;
    QString healthText() const override;
    RecordingSlot& recording() override { return *recording_; }
    /// Queues the bytes for the peer; false when closed or while reconnecting.
    bool send(const QByteArray& bytes) override;
    bool canSend() const override { return isOpen(); }

    /// Counters the reader thread keeps; read from any thread.
    struct Counters {
        std::atomic<std::uint64_t> bytes{0};
        std::atomic<std::uint64_t> blocks{0};
        std::atomic<std::uint64_t> reconnects{0};
        std::atomic<bool> connected{false};
    };
    const Counters& counters() const { return counters_; }

private:
    class Worker;

    HostPort peer_;
    std::unique_ptr<RecordingSlot> recording_;
    Counters counters_;
    LinkThread thread_;
    Worker* worker_ = nullptr; ///< thread_'s, while it runs
    int firstPauseMs_ = 100;
    int longestPauseMs_ = 5000;
};

} // namespace tl
