/*
 * Turns a LinkTarget into a link by looking its kind up in one constant table of keys and factory
 * functions; makeLink() compares keys case-sensitively and takes the first match.
 */
#include "LinkKinds.h"

#include "SerialLink.h"

#include <array>

namespace tl {

namespace {

MadeLink makeSerial(const LinkTarget& t) {
    return {std::make_unique<SerialLink>(t.address, t.rate), {}};
}

// One instantiation per network kind gives the table a plain function pointer for each; the
// target's rate is ignored.
template <NetworkKind kind> MadeLink makeNetwork(const LinkTarget& t) {
    return makeNetworkLink(kind, t.address, t.password);
}

// One line per kind of link.
const std::array kKinds{
    LinkKind{"serial", &makeSerial},
    LinkKind{"tcp", &makeNetwork<NetworkKind::Tcp>},
    LinkKind{"udp", &makeNetwork<NetworkKind::Udp>},
    LinkKind{"mqtt", &makeNetwork<NetworkKind::Mqtt>},
};

} // namespace

std::span<const LinkKind> linkKinds() {
    return kKinds;
}

MadeLink makeLink(const LinkTarget& target) {
    for (const LinkKind& k : kKinds)
        if (target.kind == QLatin1String(k.key))
            return k.make(target);
    return {nullptr, QStringLiteral("unknown link kind: ") + target.kind};
}

} // namespace tl
