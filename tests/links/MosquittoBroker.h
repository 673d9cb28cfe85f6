#pragma once
// A real Debian mosquitto broker on 127.0.0.1 at a free port, started and stopped by a test.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tl::test {

class MosquittoBroker {
public:
    MosquittoBroker();
    ~MosquittoBroker();

    static bool installed();

    /// Starts on `port` (0: a free one); with `user`, anonymous clients are refused and only
    /// user/password get in. `tls` adds a certificate made for 127.0.0.1 (caFile() to trust it).
    bool start(quint16 port = 0, const QString& user = {}, const QString& password = {}, bool tls = false);
    /// Kills the broker, as a broker host that goes away does.
    void stop();
    bool running() const { return process_.state() == QProcess::Running; }

    quint16 port() const { return port_; }
    QString url(const QString& topic) const;
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString log() const { return log_; }

private:
    bool makeCertificates();

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    bool tls_ = false;
    QString log_;
};

/// A free TCP port on 127.0.0.1 (free when asked; nothing holds it).
quint16 freeLoopbackPort();

} // namespace tl::test
