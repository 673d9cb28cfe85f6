/*
 * Answers HTTP requests on the loopback address from fixed replies, driven by the event loop. Each
 * connection gets a read handler that gathers bytes until the header is complete and then counts
 * the request by its path. A hanging path gets silence, a registered one its stored type and body,
 * and another one a 404.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system choose a free port, which url() reads back from the server.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void LocalHttpServer::serve(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    answers_[path] = {contentType, body};
}

void LocalHttpServer::hang(const QString& path) {
    hanging_.insert(path);
}

quint16 LocalHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LocalHttpServer::onRequest(QTcpSocket* socket) {
    // A header may arrive in several pieces, so the bytes so far are kept on the socket between
    // calls.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("request", QByteArray());
    const QList<QByteArray> parts = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = parts.size() >= 2 ? QString::fromLatin1(parts[1]) : QString();
    requests_[path] += 1;
    // The socket stays open without an answer, so the client waits until its own timeout.
    if (hanging_.contains(path))
        return;
    QByteArray status = "200 OK";
    QByteArray type = "text/plain";
    QByteArray body = "not found";
    if (const auto it = answers_.constFind(path); it != answers_.constEnd()) {
        type = it->first;
        body = it->second;
    } else {
        status = "404 Not Found";
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    socket->write(body);
    socket->disconnectFromHost();
}
