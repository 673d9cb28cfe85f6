#pragma once
// The serial connection of the main window: opens one port read-only with the fixed line settings,
// reads it on a thread of its own and delivers the received blocks on the thread that owns the link.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QThread;

namespace tl {

class RecordingSlot;
class SerialReader;

class SerialLink : public QObject {
    Q_OBJECT
public:
    struct OpenResult {
        bool ok = false;
        QString errorText; ///< the message to show when !ok
    };

    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    /// Opens `portName` (a name under /dev, a full path or a virtual port link) at `baud`, 8N1, no
    /// flow control, DTR and RTS off. Waits for the reader thread to report the outcome. An open
    /// link is closed first.
    OpenResult open(const QString& portName, int baud);

    /// Stops and joins the reader, which closes the port. Safe to call when closed; nothing is
    /// emitted after it returns, not even blocks already on their way.
    void close();

    bool isOpen() const { return open_; }
    /// The raw recording the reader writes every block to before handing it over.
    RecordingSlot& recording() { return *recording_; }
    /// True while the reader thread exists and has not finished.
    bool readerRunning() const;
    const QString& portName() const { return portName_; }
    int baudRate() const { return baud_; }

signals:
    /// One block of 1 … 1024 received bytes, in arrival order.
    void blockReceived(const QByteArray& block);
    /// The open port failed (device gone); the link is already closed when this arrives. Once per open.
    void portLost(const QString& reason);

private:
    void deliverBlocks(std::uint64_t session, const QList<QByteArray>& blocks);
    void handleLoss(std::uint64_t session, const QString& reason);
    void joinReader();

    std::unique_ptr<RecordingSlot> recording_; ///< outlives every reader
    std::unique_ptr<SerialReader> reader_;     ///< used by thread_ only while it runs
    std::unique_ptr<QThread> thread_;
    std::uint64_t session_ = 0; ///< tells blocks of the current open from those of an earlier one
    bool open_ = false;
    QString portName_;
    int baud_ = 0;
};

} // namespace tl
