/*
 * Keeps a table of the three network link kinds and turns a kind and its address text into a
 * closed link or an error text. Lookups by enum value or by list entry hand out references into
 * that table, which lives until the program ends, so callers may keep them. makeNetworkLink() runs
 * the text through the kind's own parser first, so a link object is built only from an address
 * that parsed.
 */
#include "NetworkLinks.h"

#include "LinkAddress.h"
#include "MqttLink.h"
#include "TcpLink.h"
#include "UdpLink.h"

#include <QCoreApplication>

#include <array>

namespace tl {
namespace {

const std::array<NetworkKindInfo, 3>& table() {
    // Rows must stand in NetworkKind's order, because networkKind() uses the enum value as the
    // index. The texts stay in Chinese here and are merely marked for translation, so the table
    // does not depend on the language at first use.
    static const std::array<NetworkKindInfo, 3> kinds{{
        {NetworkKind::Tcp, QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "TCP 客户端")),
         QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "主机:端口，例如 192.168.1.50:5000")),
         QStringLiteral("TcpAddress"), QStringLiteral("--tcp")},
        {NetworkKind::Udp, QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "UDP 监听")),
         QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "[地址:]端口，例如 5000")),
         QStringLiteral("UdpAddress"), QStringLiteral("--udp")},
        {NetworkKind::Mqtt, QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "MQTT 订阅")),
         QString::fromUtf8(QT_TRANSLATE_NOOP("tl::NetworkLinks", "mqtt://主机:端口/主题，例如 mqtt://127.0.0.1/lab/#")),
         QStringLiteral("MqttAddress"), QStringLiteral("--mqtt")},
    }};
    return kinds;
}

} // namespace

std::span<const NetworkKindInfo> networkKinds() {
    return table();
}

const NetworkKindInfo& networkKind(NetworkKind kind) {
    return table()[static_cast<std::size_t>(kind)];
}

QString networkEntryText(const NetworkKindInfo& kind) {
    // The Chinese text itself is the translation key; translate() gives it back unchanged when no
    // translation is installed.
    return QCoreApplication::translate("tl::NetworkLinks", kind.listEntry.toUtf8().constData());
}

QString networkPlaceholderText(const NetworkKindInfo& kind) {
    return QCoreApplication::translate("tl::NetworkLinks", kind.placeholder.toUtf8().constData());
}

QString linkAddressErrorText(const std::string& error) {
    return QCoreApplication::translate("tl::LinkAddress", error.c_str());
}

const NetworkKindInfo* networkKindForEntry(const QString& entry) {
    for (const NetworkKindInfo& k : table())
        if (k.listEntry == entry || networkEntryText(k) == entry)
            return &k;
    return nullptr;
}

MadeLink makeNetworkLink(NetworkKind kind, const QString& address, const QString& password) {
    const std::string text = address.toStdString();
    switch (kind) {
    case NetworkKind::Tcp: {
        auto r = parseHostPort(text);
        if (!r)
            return {nullptr, linkAddressErrorText(r.error)};
        return {std::make_unique<TcpLink>(*r.value), {}};
    }
    case NetworkKind::Udp: {
        auto r = parseListenAddress(text);
        if (!r)
            return {nullptr, linkAddressErrorText(r.error)};
        return {std::make_unique<UdpLink>(*r.value), {}};
    }
    case NetworkKind::Mqtt: {
        auto r = parseMqttUrl(text, TopicUse::Subscribe);
        if (!r)
            return {nullptr, linkAddressErrorText(r.error)};
        if (r.value->password.empty() && !password.isEmpty())
            r.value->password = password.toStdString();
        return {std::make_unique<MqttLink>(*r.value), {}};
    }
    }
    // Reached only by a value outside the enum. The error is empty then, so the null link is what
    // tells the caller of the failure.
    return {nullptr, {}};
}

} // namespace tl
