#pragma once
// The network link kinds a user can pick besides the serial ports, and the one place that turns a
// kind and its address text into a link.

#include "ByteLink.h"

#include <QString>

#include <memory>
#include <span>
#include <string>

namespace tl {

enum class NetworkKind { Tcp, Udp, Mqtt };

struct NetworkKindInfo {
    NetworkKind kind;
    QString listEntry;    ///< the port list's entry in Chinese (remembered so in the settings)
    QString placeholder;  ///< the address field's hint in Chinese
    QString settingsName; ///< value name of the remembered address
    QString option;       ///< tracelynx-capture's option
};

/// TCP, UDP, MQTT in the port list's order.
std::span<const NetworkKindInfo> networkKinds();
const NetworkKindInfo& networkKind(NetworkKind kind);
/// The list entry and the address hint in the interface language.
QString networkEntryText(const NetworkKindInfo& kind);
QString networkPlaceholderText(const NetworkKindInfo& kind);
/// An address parser's error (LinkAddress.h) in the interface language.
QString linkAddressErrorText(const std::string& error);
/// The kind whose list entry is `entry` in Chinese or the interface language, if it is one.
const NetworkKindInfo* networkKindForEntry(const QString& entry);

struct MadeLink {
    std::unique_ptr<ByteLink> link; ///< null when the address was refused
    QString error;
};

/// A closed link for `address` ("HOST:PORT", "[ADDR:]PORT", "mqtt[s]://…/TOPIC"). `password`, when
/// not empty, stands in for one the MQTT URL leaves out.
MadeLink makeNetworkLink(NetworkKind kind, const QString& address, const QString& password = {});

} // namespace tl
