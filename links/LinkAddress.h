#pragma once
// Addresses of the network links as a user types them: HOST:PORT, [ADDR:]PORT and broker URLs.
// Plain C++: the window, the settings and the capture command parse the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

struct HostPort {
    std::string host; ///< name or address without brackets; empty: any local address (listeners only)
    std::uint16_t port = 0;

    /// "host:port", with brackets around an IPv6 address.
    std::string text() const;
    bool operator==(const HostPort&) const = default;
};

struct MqttAddress {
    bool tls = false; ///< mqtts://
    std::string host;
    std::uint16_t port = 0; ///< 1883, or 8883 with TLS, when the URL names none
    std::string user;       ///< empty: anonymous
    std::string password;   ///< never shown: see safeText()
    std::string topic;      ///< subscription filter or publishing prefix; may hold + and #

    /// The URL with the password left out ("mqtt://user@host:1883/topic"), for captions and logs.
    std::string safeText() const;
    bool operator==(const MqttAddress&) const = default;
};

/// A parse outcome: the value, or the message to show.
template <typename T> struct Parsed {
    std::optional<T> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

/// "HOST:PORT" or "[V6]:PORT" for a client; the host is required, the port is 1..65535.
Parsed<HostPort> parseHostPort(std::string_view text);
/// "PORT", "ADDR:PORT" or "[V6]:PORT" for a listener; no address means every local address.
Parsed<HostPort> parseListenAddress(std::string_view text);
enum class TopicUse {
    Subscribe, ///< a filter: + stands for one whole level, # for the rest and only last
    Publish,   ///< a prefix: no wildcards; one trailing '/' is dropped
};

/// "mqtt[s]://[USER[:PASSWORD]@]HOST[:PORT]/TOPIC"; the topic is required. User and password are
/// percent-decoded, so "%40" stands for '@' and "%3A" for ':'.
Parsed<MqttAddress> parseMqttUrl(std::string_view text, TopicUse use);

} // namespace tl
