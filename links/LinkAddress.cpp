/*
 * Parses the network addresses a user types: HOST:PORT, a listening port with an optional address,
 * and MQTT URLs with credentials and topic. The three public parsers trim the text, peel off what
 * is particular to their form and leave the host and port to splitHostPort. A result carries
 * either a value or one of the messages below as its error, and parsing stops at the first
 * problem. The messages are source phrases that are translated only when shown.
 */
#include "LinkAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tl {
namespace {

// Marked for lupdate without Qt here; shown translated by linkAddressErrorText (NetworkLinks.h).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, source) source
#endif
const char* const kNoAddress = QT_TRANSLATE_NOOP("tl::LinkAddress", "请输入地址。");
const char* const kBadPort = QT_TRANSLATE_NOOP("tl::LinkAddress", "端口号必须是 1 到 65535 之间的数字。");
const char* const kNoHost = QT_TRANSLATE_NOOP("tl::LinkAddress", "缺少主机名或 IP 地址。");
const char* const kBadHost = QT_TRANSLATE_NOOP("tl::LinkAddress", "主机名中有不允许的字符。");
// Also reported when the brackets are there but unclosed or do not hold a valid-looking IPv6
// address.
const char* const kBareV6 = QT_TRANSLATE_NOOP("tl::LinkAddress", "IPv6 地址需写在方括号中，例如 [::1]:5000。");
const char* const kBadScheme = QT_TRANSLATE_NOOP("tl::LinkAddress", "地址须以 mqtt:// 或 mqtts:// 开头。");
const char* const kNoTopic = QT_TRANSLATE_NOOP("tl::LinkAddress", "缺少主题，例如 mqtt://127.0.0.1:1883/lab/#。");
const char* const kBadFilter =
    QT_TRANSLATE_NOOP("tl::LinkAddress", "主题中的 + 和 # 必须单独占一级，# 只能在最后一级。");
const char* const kWildcardPrefix = QT_TRANSLATE_NOOP("tl::LinkAddress", "发布前缀中不能有 + 或 #。");
const char* const kBadEscape = QT_TRANSLATE_NOOP("tl::LinkAddress", "用户名或密码中的 % 编码无效。");

// With digits only and at most five of them, the number cannot exceed 99999, so from_chars neither
// overflows nor stops early and its result needs no check. Port 0 is refused, which leaves 0 free
// to mean "no port given" in splitHostPort.
std::optional<std::uint16_t> parsePort(std::string_view s) {
    if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v < 1 || v > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

// Rejects blanks, control characters and the characters that separate parts of a URL. The cast
// matters where char is signed: bytes of a UTF-8 name would be negative and fail the first
// comparison.
bool hostCharsOk(std::string_view h) {
    return std::all_of(h.begin(), h.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f && c != '/' && c != '@' && c != '[' && c != ']' && c != '?' && c != '#';
    });
}

/// An IPv6 address, optionally with a zone ("fe80::1%eth0").
bool v6CharsOk(std::string_view h) {
    // Without a '%' the address is the whole text and the zone is empty, which is fine; with one,
    // an empty zone as in "fe80::1%" is refused. This checks characters only, not whether the
    // groups form a real address.
    const auto percent = h.find('%');
    const std::string_view address = h.substr(0, percent);
    const std::string_view zone = percent == std::string_view::npos ? std::string_view{} : h.substr(percent + 1);
    const bool addressOk =
        address.find(':') != std::string_view::npos && std::all_of(address.begin(), address.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
        });
    const bool zoneOk =
        (percent == std::string_view::npos || !zone.empty()) && std::all_of(zone.begin(), zone.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        });
    return addressOk && zoneOk;
}

/// "HOST:PORT" / "[V6]:PORT"; with `portOptional`, a missing ":PORT" leaves port 0.
Parsed<HostPort> splitHostPort(std::string_view s, bool portOptional) {
    Parsed<HostPort> r;
    HostPort hp;
    std::string_view portText;
    bool hasPort = false;
    // For "[::1]:5000" the bracket closes at index 4, the host becomes "::1" without brackets, and
    // the rest, ":5000", gives the port text.
    if (!s.empty() && s.front() == '[') {
        const auto close = s.find(']');
        if (close == std::string_view::npos || !v6CharsOk(s.substr(1, close - 1))) {
            r.error = kBareV6;
            return r;
        }
        hp.host = std::string(s.substr(1, close - 1));
        const std::string_view rest = s.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                r.error = kBadHost;
                return r;
            }
            portText = rest.substr(1);
            hasPort = true;
        }
    } else {
        const auto colon = s.rfind(':');
        // More than one colon outside brackets is taken for a bare IPv6 address, where the port
        // could not be told from the last group.
        if (colon != std::string_view::npos && s.find(':') != colon) {
            r.error = kBareV6;
            return r;
        }
        if (colon != std::string_view::npos) {
            portText = s.substr(colon + 1);
            hasPort = true;
        }
        hp.host = std::string(s.substr(0, colon));
        if (hp.host.empty()) {
            r.error = kNoHost;
            return r;
        }
        if (!hostCharsOk(hp.host)) {
            r.error = kBadHost;
            return r;
        }
    }
    // A colon with nothing after it counts as a port, so "host:" is an error even where the port
    // is optional.
    if (hasPort || !portOptional) {
        const auto port = parsePort(portText);
        if (!port) {
            r.error = kBadPort;
            return r;
        }
        hp.port = *port;
    }
    r.value = std::move(hp);
    return r;
}

// Only moves the ends of the view, so the result still points into the caller's text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Turns each %XX into one byte and gives none for a cut-off or non-hex escape: "p%40s" becomes
// "p@s", while "p%4" and "p%4g" fail. A '+' stays a plus sign.
std::optional<std::string> percentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        unsigned v = 0;
        // The length test must come first, since the pointers passed to from_chars reach two
        // characters past the '%'. Comparing the end pointer makes sure that both were hex digits.
        if (i + 2 >= s.size() || std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16).ptr != s.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

// Walks the topic level by level. "lab/+/x" and "lab/#" pass; "lab/a+" fails because the wildcard
// shares its level, and "#/x" because # is not last. Empty levels are allowed.
bool filterOk(std::string_view topic) {
    std::size_t start = 0;
    while (true) {
        const auto end = topic.find('/', start);
        const std::string_view level = topic.substr(start, end == std::string_view::npos ? end : end - start);
        const bool last = end == std::string_view::npos;
        if (level.find_first_of("+#") != std::string_view::npos) {
            if (level.size() != 1)
                return false;
            if (level == "#" && !last)
                return false;
        }
        if (last)
            return true;
        start = end + 1;
    }
}

// A host with a colon is IPv6 and gets its brackets back, so that the port's colon stays distinct:
// "::1" is written "[::1]".
std::string hostText(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

std::string HostPort::text() const {
    return hostText(host) + ":" + std::to_string(port);
}

std::string MqttAddress::safeText() const {
    std::string s = tls ? "mqtts://" : "mqtt://";
    if (!user.empty())
        s += user + "@";
    return s + hostText(host) + ":" + std::to_string(port) + "/" + topic;
}

Parsed<HostPort> parseHostPort(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return {std::nullopt, kNoAddress};
    return splitHostPort(text, false);
}

Parsed<HostPort> parseListenAddress(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return {std::nullopt, kNoAddress};
    // A bare port is tried first and leaves the host empty; splitHostPort would read "5000" as a
    // host without a port. A number out of range, such as "70000", falls through and ends there as
    // a bad port.
    if (const auto port = parsePort(text))
        return {HostPort{{}, *port}, {}};
    if (text.front() == ':')
        return {std::nullopt, kNoHost};
    return splitHostPort(text, false);
}

// The use decides how the topic is judged: a subscription may contain wildcards, a publish prefix
// may not.
Parsed<MqttAddress> parseMqttUrl(std::string_view text, TopicUse use) {
    Parsed<MqttAddress> r;
    text = trimmed(text);
    if (text.empty()) {
        r.error = kNoAddress;
        return r;
    }
    MqttAddress a;
    // The scheme is matched in lower case only, and the prefix lengths removed are those of the
    // two literals.
    if (text.starts_with("mqtts://")) {
        a.tls = true;
        text.remove_prefix(8);
    } else if (text.starts_with("mqtt://")) {
        text.remove_prefix(7);
    } else {
        r.error = kBadScheme;
        return r;
    }
    // The first '/' ends the host part, so a '/' in the credentials must be written %2F; later
    // ones belong to the topic.
    const auto slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    std::string_view topic = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);

    // The password may hold '@' only percent-encoded, so the last '@' ends the credentials.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view cred = authority.substr(0, at);
        // The first ':' ends the user name, so a password may contain plain colons but a user name
        // needs %3A. Splitting comes before decoding, or an encoded separator would cut the text
        // in the wrong place.
        const auto colon = cred.find(':');
        const auto user = percentDecoded(cred.substr(0, colon));
        const auto password =
            colon == std::string_view::npos ? std::optional<std::string>{""} : percentDecoded(cred.substr(colon + 1));
        if (!user || !password) {
            r.error = kBadEscape;
            return r;
        }
        a.user = *user;
        a.password = *password;
        authority = authority.substr(at + 1);
    }
    if (authority.empty()) {
        r.error = kNoHost;
        return r;
    }
    auto hp = splitHostPort(authority, true);
    if (!hp) {
        r.error = hp.error;
        return r;
    }
    a.host = hp.value->host;
    // Port 0 can only mean that none was written, so the usual MQTT port is used: 8883 with TLS,
    // 1883 without.
    a.port = hp.value->port != 0 ? hp.value->port : static_cast<std::uint16_t>(a.tls ? 8883 : 1883);

    // Drops one closing slash, because the prefix gets its own separator when extended: "lab/"
    // becomes "lab". This precedes the empty test so that a lone "/" is reported as a missing
    // topic.
    if (use == TopicUse::Publish && topic.ends_with('/'))
        topic.remove_suffix(1);
    if (topic.empty()) {
        r.error = kNoTopic;
        return r;
    }
    if (use == TopicUse::Subscribe && !filterOk(topic)) {
        r.error = kBadFilter;
        return r;
    }
    if (use == TopicUse::Publish && topic.find_first_of("+#") != std::string_view::npos) {
        r.error = kWildcardPrefix;
        return r;
    }
    a.topic = std::string(topic);
    r.value = std::move(a);
    return r;
}

} // namespace tl
