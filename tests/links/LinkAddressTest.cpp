// Addresses as users type them: what each form yields, and which mistakes are refused.
#include "LinkAddress.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

struct HostPortCase {
    const char* text;
    const char* host; ///< nullptr: refused
    int port;
};

TEST(LinkAddress, ClientHostPort) {
    const HostPortCase cases[] = {
        {"127.0.0.1:5000", "127.0.0.1", 5000},
        {"  bench-3.lab:23 ", "bench-3.lab", 23},
        {"[::1]:5000", "::1", 5000},
        {"[fe80::1%eth0]:1", "fe80::1%eth0", 1},
        {"host:65535", "host", 65535},
        {"host:65536", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:", nullptr, 0},
        {"host", nullptr, 0},     // a client needs the port
        {":5000", nullptr, 0},    // and the host
        {"::1:5000", nullptr, 0}, // IPv6 without brackets is ambiguous
        {"[::1]5000", nullptr, 0},
        {"[::1:5000", nullptr, 0},
        {"host:50a0", nullptr, 0},
        {"host:+500", nullptr, 0},
        {"ho st:5000", nullptr, 0},
        {"user@host:5000", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto r = parseHostPort(c.text);
        SCOPED_TRACE(c.text);
        if (!c.host) {
            EXPECT_FALSE(r);
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.value->host, c.host);
        EXPECT_EQ(r.value->port, c.port);
    }
}

TEST(LinkAddress, ListenerAddressMayBeJustAPort) {
    const HostPortCase cases[] = {
        {"5000", "", 5000},
        {"0.0.0.0:5000", "0.0.0.0", 5000},
        {"127.0.0.1:9", "127.0.0.1", 9},
        {"[::]:5000", "::", 5000},
        {":5000", nullptr, 0},
        {"70000", nullptr, 0},
        {"localhost", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto r = parseListenAddress(c.text);
        SCOPED_TRACE(c.text);
        if (!c.host) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.value->host, c.host);
        EXPECT_EQ(r.value->port, c.port);
    }
}

TEST(LinkAddress, TextPutsBracketsAroundV6) {
    EXPECT_EQ((HostPort{"::1", 80}).text(), "[::1]:80");
    EXPECT_EQ((HostPort{"10.0.0.5", 5000}).text(), "10.0.0.5:5000");
}

struct MqttCase {
    const char* text;
    TopicUse use;
    bool ok;
    bool tls;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* topic;
};

TEST(LinkAddress, BrokerUrls) {
    const auto S = TopicUse::Subscribe;
    const auto P = TopicUse::Publish;
    const MqttCase cases[] = {
        {"mqtt://127.0.0.1/lab/#", S, true, false, "127.0.0.1", 1883, "", "", "lab/#"},
        {"mqtts://broker.lab/lab/+/frames", S, true, true, "broker.lab", 8883, "", "", "lab/+/frames"},
        {"mqtt://bench:s3cret@10.0.0.2:1884/a/b", S, true, false, "10.0.0.2", 1884, "bench", "s3cret", "a/b"},
        {"mqtt://bench@host/t", S, true, false, "host", 1883, "bench", "", "t"},
        // a password with '@' and ':' comes percent-encoded; the last '@' ends the credentials
        {"mqtt://u:p%40ss%3Aw@host/t", S, true, false, "host", 1883, "u", "p@ss:w", "t"},
        {"mqtt://u:p@ss@host/t", S, true, false, "host", 1883, "u", "p@ss", "t"},
        {"mqtt://[::1]:1883/t", S, true, false, "::1", 1883, "", "", "t"},
        {"mqtt://host/#", S, true, false, "host", 1883, "", "", "#"},
        {"mqtt://host/+/+/x", S, true, false, "host", 1883, "", "", "+/+/x"},
        {"mqtt://host/tl/bench1/", P, true, false, "host", 1883, "", "", "tl/bench1"},
        {"mqtt://host/a#", S, false, false, "", 0, "", "", ""},
        {"mqtt://host/#/a", S, false, false, "", 0, "", "", ""},
        {"mqtt://host/a+/b", S, false, false, "", 0, "", "", ""},
        {"mqtt://host/lab/#", P, false, false, "", 0, "", "", ""},
        {"mqtt://host/lab/+/x", P, false, false, "", 0, "", "", ""},
        {"mqtt://host", S, false, false, "", 0, "", "", ""},
        {"mqtt://host/", S, false, false, "", 0, "", "", ""},
        {"mqtt:///topic", S, false, false, "", 0, "", "", ""},
        {"mqtt://u:p@/topic", S, false, false, "", 0, "", "", ""},
        {"mqtt://host:99999/t", S, false, false, "", 0, "", "", ""},
        {"mqtt://u:%zz@host/t", S, false, false, "", 0, "", "", ""},
        {"mqtt://u:%4@host/t", S, false, false, "", 0, "", "", ""},
        {"http://host/t", S, false, false, "", 0, "", "", ""},
        {"host:1883/t", S, false, false, "", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = parseMqttUrl(c.text, c.use);
        ASSERT_EQ(bool(r), c.ok) << r.error;
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        EXPECT_EQ(r.value->tls, c.tls);
        EXPECT_EQ(r.value->host, c.host);
        EXPECT_EQ(r.value->port, c.port);
        EXPECT_EQ(r.value->user, c.user);
        EXPECT_EQ(r.value->password, c.password);
        EXPECT_EQ(r.value->topic, c.topic);
    }
}

TEST(LinkAddress, SafeTextNeverHoldsThePassword) {
    const auto r = parseMqttUrl("mqtts://bench:Very%2FSecret@broker:8884/lab/#", TopicUse::Subscribe);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->password, "Very/Secret");
    EXPECT_EQ(r.value->safeText(), "mqtts://bench@broker:8884/lab/#");
    const auto bad = parseMqttUrl("mqtt://bench:Secret@host:1883/lab/#/x", TopicUse::Subscribe);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error.find("Secret"), std::string::npos);
}

} // namespace
} // namespace tl
