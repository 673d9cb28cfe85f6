#pragma once
// Every kind of byte link, named in one list (LinkKinds.cpp): the serial port and the network kinds.

#include "NetworkLinks.h"

#include <QString>

#include <span>

namespace tl {

/// What to open: the kind's key, its address (a port path, "HOST:PORT", an MQTT URL) and the line
/// rate where the kind has one (bits per second of a serial line).
struct LinkTarget {
    QString kind = QStringLiteral("serial");
    QString address;
    int rate = 115200;
    QString password; ///< stands in for one an MQTT URL leaves out
};

struct LinkKind {
    const char* key; ///< LinkTarget::kind: "serial", "tcp", "udp", "mqtt"
    MadeLink (*make)(const LinkTarget& target);
};

std::span<const LinkKind> linkKinds();
/// A closed link set up for `target`; no link and the reason for an unknown kind or a bad address.
MadeLink makeLink(const LinkTarget& target);

} // namespace tl
