#pragma once
// The far end of a pseudo-terminal for tests: what is written here arrives at slavePath().

#include <QByteArray>
#include <QString>

namespace tl::test {

class PtyMaster {
public:
    PtyMaster();
    ~PtyMaster();
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    bool valid() const { return fd_ >= 0; }
    const QString& slavePath() const { return slave_; }

    /// Writes every byte (blocking); false when the master is closed or the write fails.
    bool write(const QByteArray& bytes);
    /// Writes what fits within `timeoutMs` without blocking longer; returns the bytes written.
    qsizetype tryWrite(const QByteArray& bytes, int timeoutMs);
    /// Reads what the slave's side sent until `count` bytes came or `timeoutMs` passed without a byte (a slave
    /// not opened yet counts as silence).
    QByteArray read(qsizetype count, int timeoutMs);
    /// Closes the master, which hangs up the slave as a pulled-out adapter would.
    void close();

private:
    int fd_ = -1;
    QString slave_;
};

} // namespace tl::test
