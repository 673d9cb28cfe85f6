#pragma once
// The one interface every byte source implements: a serial port, a network socket, a broker
// subscription. A link never sees a format; it carries blocks of bytes with their arrival time.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

namespace tl {

class RecordingSlot;

/// Blocks are delivered on the thread that owns the link, in arrival order, by queued call from
/// the link's own reader. After close() returns nothing more is emitted.
class ByteLink : public QObject {
    Q_OBJECT
public:
    struct OpenResult {
        bool ok = false;
        QString errorText; ///< the message to show when !ok
    };

    using QObject::QObject;
    ~ByteLink() override = default;

    /// Opens the link to what it was configured for; an open link is closed first.
    virtual OpenResult open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /// Short text naming what the link is connected to ("/dev/ttyACM0 115200", "tcp 127.0.0.1:5000").
    virtual QString description() const = 0;
    /// What the link is opened on as a raw recording names it: a port path, "host:port".
    virtual QString addressText() const { return description(); }
    /// Bits per second of the line, for the frame rates it allows; 0 where a rate means nothing.
    virtual int lineRate() const { return 0; }
    /// Lines of the link's own counters for the link-health text (may be empty).
    virtual QString healthText() const { return {}; }
    /// The raw recording the link's reader writes every block to before handing it over.
    virtual RecordingSlot& recording() = 0;
    /// Sends bytes to the peer; false when the link cannot send (closed, read-only, refused).
    virtual bool send(const QByteArray& bytes) {
        (void)bytes;
        return false;
    }
    /// True while send() can succeed: the link is open and its kind sends.
    virtual bool canSend() const { return false; }
    /// Why an open link cannot send, to show beside the disabled controls; empty when no reason is known.
    virtual QString sendRefusal() const { return {}; }

signals:
    /// One block of received bytes; `arrivalUs` is steady-clock microseconds when it was read.
    void blockReceived(const QByteArray& block, qint64 arrivalUs);
    /// The open link failed (device gone, peer closed); the link is already closed when this arrives.
    void linkLost(const QString& reason);
    /// The peer went away and the link, still open, reconnects by itself: bytes are missing between
    /// the blocks before and after, and a partial frame must be forgotten. Once per outage.
    void interrupted(const QString& reason);
    /// The link reconnected after interrupted(); blocks follow again.
    void resumed();
};

} // namespace tl
