#pragma once
// The serial link: opens one port with the fixed line settings, read-write (read-only when the device
// refuses writing), reads it on a thread of its own and delivers the received blocks on the thread that
// owns the link; what is sent is written by a thread of its own too.

#include "ByteLink.h"
#include "SerialReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QThread;

namespace tl {

class RecordingSlot;
class SerialWriter;

class SerialLink : public ByteLink {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);
    SerialLink(QString portName, int baud, QObject* parent = nullptr);
    ~SerialLink() override;

    /// The port open() opens: a name under /dev, a full path or a virtual port link, at `baud`.
    void setPort(QString portName, int baud);
    /// Opens the set port, 8N1, no flow control, DTR and RTS off. Waits for the reader thread to
    /// report the outcome. An open link is closed first.
    OpenResult open() override;
    OpenResult open(const QString& portName, int baud);

    /// Stops and joins the reader, which closes the port. Safe to call when closed; nothing is
    /// emitted after it returns, not even blocks already on their way.
    void close() override;

    bool isOpen() const override { return open_; }
    QString description() const override;
    QString addressText() const override { return portName_; }
    int lineRate() const override { return baud_; }
    /// The raw recording the reader writes every block to before handing it over.
    RecordingSlot& recording() override { return *recording_; }
    /// Queues the bytes for the port and returns at once; false when closed, read-only, lost or full.
    bool send(const QByteArray& bytes) override;
    bool canSend() const override;
    /// The reason shown when the port was opened read-only.
    QString sendRefusal() const override;
    /// True when the open port refused writing and is read only.
    bool readOnly() const { return open_ && readOnly_; }
    /// True while the reader thread exists and has not finished.
    bool readerRunning() const;
    const QString& portName() const { return portName_; }
    int baudRate() const { return baud_; }

private:
    void deliverBlocks(std::uint64_t session, const QList<SerialReader::TimedBlock>& blocks);
    void handleLoss(std::uint64_t session, const QString& reason);
    void joinReader();

    std::unique_ptr<RecordingSlot> recording_; ///< outlives every reader
    std::unique_ptr<SerialReader> reader_;     ///< used by thread_ only while it runs
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<SerialWriter> writer_; ///< while open read-write
    bool readOnly_ = false;
    std::uint64_t session_ = 0; ///< tells blocks of the current open from those of an earlier one
    bool open_ = false;
    QString portName_;
    int baud_ = 0;
};

} // namespace tl
