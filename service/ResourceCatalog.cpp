/*
 * Downloads the resource list and publishes it in the public Res_ members. fetch() starts the
 * request, onReadyRead() gathers bytes up to the limit, and onFinished() judges the result and
 * either replaces the list or calls fail(). Each accepted fetch ends in one fetchFinished(), with
 * Res_List_Loading already cleared, so a slot may start the next fetch.
 */
#include "ResourceCatalog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tl {

ResourceCatalog::ResourceCatalog(QObject* parent) : QObject(parent) {}

void ResourceCatalog::fetch() {
    if (Res_List_Loading)
        return;
    Res_List_Loading = true;
    const QString scheme = listAddress_.scheme().toLower();
    if (!listAddress_.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported from the event loop like every other failure, never from inside the caller.
        QTimer::singleShot(0, this, &ResourceCatalog::fail);
        return;
    }
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(listAddress_);
    request.setTransferTimeout(timeoutMs_);
    body_.clear();
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &ResourceCatalog::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ResourceCatalog::onFinished);
}

void ResourceCatalog::onReadyRead() {
    if (!reply_)
        return;
    const qint64 room = static_cast<qint64>(kResourceListMaxBytes) - body_.size();
    if (room > 0)
        body_ += reply_->read(room);
    // abort() emits finished() at once, so onFinished() runs inside this call and reply_ is null
    // afterwards.
    if (body_.size() >= static_cast<qsizetype>(kResourceListMaxBytes) && reply_->bytesAvailable() > 0)
        reply_->abort(); // the rest is never read; what arrived is judged as it is
}

void ResourceCatalog::onFinished() {
    QNetworkReply* reply = reply_;
    // Cleared first, so a later call finds no reply and returns.
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        const qint64 room = static_cast<qint64>(kResourceListMaxBytes) - body_.size();
        if (room > 0)
            body_ += reply->read(room);
    }
    // A time-out can end with the same error code as the abort in onReadyRead(); the full buffer
    // tells them apart, and a cancelled reply with less data fails.
    const bool cutOff = reply->error() == QNetworkReply::OperationCanceledError &&
                        body_.size() >= static_cast<qsizetype>(kResourceListMaxBytes);
    // Reads as 0 when the reply carries no HTTP status, which is let through.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if ((reply->error() != QNetworkReply::NoError && !cutOff) || (status != 0 && status != 200)) {
        fail();
        return;
    }
    // The lines are copies, so body_ can be cleared next.
    const std::vector<std::string> lines = splitResourceLines(std::string_view(body_.constData(), body_.size()));
    body_.clear();
    if (!hasResourceMarkers(lines)) {
        fail();
        return;
    }
    // The old list is replaced only after the new one has passed, so a failed fetch leaves the
    // previous rows, count and version in place.
    Res_List.clear();
    for (const std::string& line : lines)
        Res_List << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const ResourceSummary summary = summarizeResources(rows());
    Res_Count = summary.count;
    Res_Latest_Version = summary.latestVersion;
    Res_List_Ready = true;
    Res_List_Loading = false;
    emit fetchFinished(true);
}

void ResourceCatalog::fail() {
    Res_List_Loading = false;
    emit fetchFinished(false);
}

std::vector<ResourceRow> ResourceCatalog::rows() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(Res_List.size()));
    // Back to UTF-8, the form the parser reads.
    for (const QString& line : Res_List)
        lines.push_back(line.toStdString());
    return parseResourceRows(lines);
}

} // namespace tl
