// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed answers per path, or no answer at all.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    LocalHttpServer();

    /// http://127.0.0.1:<port><path>
    QUrl url(const QString& path) const;
    void serve(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    /// Requests for `path` are read and never answered.
    void hang(const QString& path);
    int requests(const QString& path) const { return requests_.value(path); }
    bool listening() const { return server_.isListening(); }

    /// A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    void onConnection();
    void onRequest(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, QPair<QByteArray, QByteArray>> answers_;
    QSet<QString> hanging_;
    QHash<QString, int> requests_;
};
