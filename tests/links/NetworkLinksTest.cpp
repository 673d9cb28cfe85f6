// Kind + address text -> a closed link that names what it will connect to, or the parser's message.
#include "NetworkLinks.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(NetworkLinks, AddressTextBecomesALinkOrAMessage) {
    struct Case {
        NetworkKind kind;
        const char* address;
        const char* password;
        const char* description; ///< nullptr: refused
    };
    // TCP needs a host with its port, so a bare 5000 is refused, while UDP takes it as listening
    // on any address. MQTT fills in port 1883, leaves the password out of the description wherever
    // it came from, and refuses a # that is not the last topic level.
    const Case cases[] = {
        {NetworkKind::Tcp, "127.0.0.1:5000", "", "tcp 127.0.0.1:5000"},
        {NetworkKind::Tcp, "[::1]:23", "", "tcp [::1]:23"},
        {NetworkKind::Tcp, "5000", "", nullptr},
        {NetworkKind::Udp, "5000", "", "udp *:5000"},
        {NetworkKind::Udp, "127.0.0.1:5001", "", "udp 127.0.0.1:5001"},
        {NetworkKind::Udp, "host", "", nullptr},
        {NetworkKind::Mqtt, "mqtt://u:pw@127.0.0.1/lab/#", "", "mqtt://u@127.0.0.1:1883/lab/#"},
        {NetworkKind::Mqtt, "mqtt://u@127.0.0.1/lab/#", "from-field", "mqtt://u@127.0.0.1:1883/lab/#"},
        {NetworkKind::Mqtt, "mqtt://127.0.0.1/lab/#/x", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const MadeLink made = makeNetworkLink(c.kind, QString::fromUtf8(c.address), QString::fromUtf8(c.password));
        if (!c.description) {
            EXPECT_FALSE(made.link);
            EXPECT_FALSE(made.error.isEmpty());
            // A refused case has no link, so the checks below must not be reached.
            continue;
        }
        ASSERT_TRUE(made.link) << made.error.toStdString();
        EXPECT_FALSE(made.link->isOpen());
        EXPECT_EQ(made.link->description().toStdString(), c.description);
    }
}

TEST(NetworkLinks, KindsAreListedOnceEachWithTheirOption) {
    const auto kinds = networkKinds();
    ASSERT_EQ(kinds.size(), 3u);
    QStringList options;
    for (const NetworkKindInfo& k : kinds) {
        // Addresses are compared, not contents: both lookups must lead to this very entry. That
        // holds only while networkKinds() returns a view of the shared table and not a copy. An
        // entry text used twice would fail here, as the lookup could return just one of them.
        EXPECT_EQ(networkKindForEntry(k.listEntry), &k);
        EXPECT_EQ(&networkKind(k.kind), &k);
        options << k.option;
    }
    EXPECT_EQ(options, (QStringList{"--tcp", "--udp", "--mqtt"}));
    // Text that names no network kind, such as a serial device path, gives null rather than a
    // default kind.
    EXPECT_EQ(networkKindForEntry(QStringLiteral("/dev/ttyACM0")), nullptr);
}

} // namespace
} // namespace tl
