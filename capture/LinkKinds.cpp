/*
 * Creates links from a table of keys and factory functions, so a new kind needs only its factory
 * and a table line.
 */
#include "LinkKinds.h"

#include "SerialLink.h"

#include <array>

namespace tl {

namespace {

std::unique_ptr<ByteLink> makeSerial(const LinkTarget& t) {
    return std::make_unique<SerialLink>(t.address, t.rate);
}

// One line per kind of link.
const std::array kKinds{
    LinkKind{"serial", &makeSerial},
};

} // namespace

std::span<const LinkKind> linkKinds() {
    return kKinds;
}

std::unique_ptr<ByteLink> makeLink(const LinkTarget& target) {
    // The match is exact and case-sensitive: "Serial" finds nothing and yields nullptr.
    for (const LinkKind& k : kKinds)
        if (target.kind == QLatin1String(k.key))
            return k.make(target);
    return nullptr;
}

} // namespace tl
