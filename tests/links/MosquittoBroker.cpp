/*
 * Runs a mosquitto process for a test out of a temporary folder. start() ends an earlier run,
 * writes the configuration with a password file and certificates when asked, launches the broker
 * and returns true once a TCP connection to it succeeds. The port and TLS choice it stores are
 * what url() builds on, so url() has a usable result after start(). The folder lives as long as
 * the object, so certificates survive a restart.
 */
#include "MosquittoBroker.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace tl::test {

quint16 freeLoopbackPort() {
    QTcpServer probe;
    // Port 0 lets the system choose a free one. The probe closes when the function returns, which
    // frees the port for the broker to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

MosquittoBroker::MosquittoBroker() {
    // Merging the channels lets the single readAll() calls put error output into log_ too.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

MosquittoBroker::~MosquittoBroker() {
    stop();
}

bool MosquittoBroker::installed() {
    // With a folder list given, findExecutable() looks there and not in PATH, so a PATH without
    // /usr/sbin does not matter.
    return !QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                .isEmpty();
}

bool MosquittoBroker::makeCertificates() {
    const QString d = dir_.path() + QLatin1Char('/');
    auto run = [](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QFile ext(d + QStringLiteral("ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // The order matters: the last command signs server.csr with ca.key, both made by the earlier
    // ones, and && stops at the first failure.
    return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=test-ca", "-keyout",
                d + "ca.key", "-out", d + "ca.pem"}) &&
           run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", d + "server.key", "-out",
                d + "server.csr"}) &&
           run({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key", "-CAcreateserial",
                "-days", "2", "-extfile", d + "ext.cnf", "-out", d + "server.pem"});
}

bool MosquittoBroker::start(quint16 port, const QString& user, const QString& password, bool tls) {
    stop();
    if (!dir_.isValid())
        return false;
    port_ = port != 0 ? port : freeLoopbackPort();
    tls_ = tls;
    // server.pem comes out of the last openssl step, so finding it lets a restart reuse the
    // earlier set, and a caFile() already handed out stays valid.
    if (tls && !QFile::exists(dir_.filePath(QStringLiteral("server.pem"))) && !makeCertificates())
        return false;
    QByteArray conf = "listener " + QByteArray::number(port_) + " 127.0.0.1\n";
    if (user.isEmpty()) {
        conf += "allow_anonymous true\n";
    } else {
        const QString passwd = dir_.filePath(QStringLiteral("passwd"));
        QProcess p;
        p.start(QStringLiteral("mosquitto_passwd"),
                {QStringLiteral("-c"), QStringLiteral("-b"), passwd, user, password});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return false;
        conf += "allow_anonymous false\npassword_file " + passwd.toLocal8Bit() + "\n";
    }
    if (tls) {
        conf += "cafile " + caFile().toLocal8Bit() + "\ncertfile " +
                dir_.filePath(QStringLiteral("server.pem")).toLocal8Bit() + "\nkeyfile " +
                dir_.filePath(QStringLiteral("server.key")).toLocal8Bit() + "\n";
    }
    if (::geteuid() == 0)
        conf += "user root\n"; // else it drops to a user that cannot read this folder
    QFile file(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(conf);
    file.close();

    process_.start(QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")}),
                   {QStringLiteral("-c"), file.fileName()});
    if (!process_.waitForStarted(5000))
        return false;
    const bool up = QTest::qWaitFor(
        [this] {
            // A broker that has exited ends the wait at once instead of using up ten seconds; the
            // running() check after the wait turns that into a failure.
            if (!running())
                return true;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            return probe.waitForConnected(100);
        },
        10000);
    if (!up || !running()) {
        // The output is read before stop(), which returns early for a process that has already
        // exited and would leave it unread.
        log_ = QString::fromLocal8Bit(process_.readAll());
        stop();
        return false;
    }
    return true;
}

void MosquittoBroker::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waiting for the process to end means its listening port is released before start() binds the
    // same one again.
    process_.waitForFinished(5000);
    log_ += QString::fromLocal8Bit(process_.readAll());
}

QString MosquittoBroker::url(const QString& topic) const {
    // The topic is filled in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("%1://127.0.0.1:%2/%3")
        .arg(tls_ ? QStringLiteral("mqtts") : QStringLiteral("mqtt"))
        .arg(port_)
        .arg(topic);
}

} // namespace tl::test
