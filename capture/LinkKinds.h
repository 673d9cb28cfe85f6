#pragma once
// The kinds of byte link a capture can open, named in one list (LinkKinds.cpp).

#include "ByteLink.h"

#include <QString>

#include <memory>
#include <span>

namespace tl {

/// What to open: the kind's key, its address (a port path, "host:port", a topic) and a rate where
/// the kind has one (bits per second of a serial line).
struct LinkTarget {
    QString kind = QStringLiteral("serial");
    QString address;
    int rate = 115200;
};

struct LinkKind {
    const char* key; ///< LinkTarget::kind and the capture command's option word: "serial"
    std::unique_ptr<ByteLink> (*make)(const LinkTarget& target);
};

std::span<const LinkKind> linkKinds();
/// A closed link set up for `target`, or nullptr when no kind has that key.
std::unique_ptr<ByteLink> makeLink(const LinkTarget& target);

} // namespace tl
