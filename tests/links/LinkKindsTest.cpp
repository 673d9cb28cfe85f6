// The one list of link kinds: every key makes its own kind of link; an unknown kind is refused.
#include "LinkKinds.h"
#include "SerialLink.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace tl {
namespace {

TEST(LinkKinds, EveryKindIsListedOnceAndMakesAClosedLinkForAGoodAddress) {
    // The map doubles as the set of keys the test expects, so a new kind needs an address here
    // before the test can pass.
    const std::map<std::string, QString> goodAddress{{"serial", QStringLiteral("/dev/ttyUSB0")},
                                                     {"tcp", QStringLiteral("127.0.0.1:5000")},
                                                     {"udp", QStringLiteral("5000")},
                                                     {"mqtt", QStringLiteral("mqtt://127.0.0.1/lab/x")}};
    std::set<std::string> keys;
    for (const LinkKind& k : linkKinds()) {
        // insert() reports false in second when the key is already in the set, which is how a kind
        // listed twice shows up.
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        // This has to stop the test, because goodAddress.at() below throws for a key the map
        // lacks.
        ASSERT_TRUE(goodAddress.count(k.key)) << "a kind without a case here: " << k.key;
        LinkTarget t;
        t.kind = QString::fromLatin1(k.key);
        t.address = goodAddress.at(k.key);
        const MadeLink made = makeLink(t);
        ASSERT_NE(made.link, nullptr) << k.key << ": " << made.error.toStdString();
        EXPECT_FALSE(made.link->isOpen()) << k.key;
    }
    // The loop has already ruled out duplicate and unexpected keys, so equal sizes mean that no
    // key of the map is missing from linkKinds().
    EXPECT_EQ(keys.size(), goodAddress.size());
}

TEST(LinkKinds, ASerialTargetKeepsItsPortAndRate) {
    // The kind is left at its default, so the test also pins that a target without a chosen kind
    // makes a serial link.
    LinkTarget t;
    t.address = QStringLiteral("/tmp/ttyV0");
    t.rate = 921600;
    const MadeLink made = makeLink(t);
    // qobject_cast gives null for another kind of link, so the assertion must come before the
    // pointer is used.
    auto* serial = qobject_cast<SerialLink*>(made.link.get());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->addressText(), QStringLiteral("/tmp/ttyV0"));
    EXPECT_EQ(serial->lineRate(), 921600);
}

TEST(LinkKinds, AnUnknownKindOrABadAddressGivesAReasonAndNoLink) {
    LinkTarget pigeon;
    pigeon.kind = QStringLiteral("carrier-pigeon");
    LinkTarget badTcp;
    badTcp.kind = QStringLiteral("tcp");
    badTcp.address = QStringLiteral("no port here");
    for (const LinkTarget& t : {pigeon, badTcp}) {
        const MadeLink made = makeLink(t);
        EXPECT_EQ(made.link, nullptr) << t.kind.toStdString();
        EXPECT_FALSE(made.error.isEmpty()) << t.kind.toStdString();
    }
}

} // namespace
} // namespace tl
