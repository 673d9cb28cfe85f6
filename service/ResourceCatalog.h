#pragma once

#include "ResourceList.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace tl {

/// The fetched resource list and its state, shared by the main window and the online resources window.
/// fetch() downloads the list from an http or https address with a time-out; at most kResourceListMaxBytes are
/// read. A list is taken only when it holds the "$$$" and "###" lines in that order.
class ResourceCatalog : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit ResourceCatalog(QObject* parent = nullptr);

    void setListAddress(const QUrl& url) { listAddress_ = url; }
    QUrl listAddress() const { return listAddress_; }
    /// Longest silence of the connection before the fetch counts as failed.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    /// Starts a fetch unless one is under way; returns at once. Res_List_Loading is true until it ends.
    void fetch();

    /// The table rows of Res_List.
    std::vector<ResourceRow> rows() const;

    QStringList Res_List;
    bool Res_List_Ready = false;
    bool Res_List_Loading = false;
    int Res_Count = 0;
    float Res_Current_Version = 1.0f;
    float Res_Latest_Version = 0.0f;

Q_SIGNALS:
    /// The fetch ended, with a usable list (`ok`) or without.
    void fetchFinished(bool ok);

private:
    void onReadyRead();
    void onFinished();
    void fail();

    QNetworkAccessManager* network_ = nullptr; //!< made at the first fetch
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    QUrl listAddress_;
    int timeoutMs_ = kDefaultTimeoutMs;
};

} // namespace tl
