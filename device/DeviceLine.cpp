/*
 * Turns one line of text into a typed message, or nothing if a part it needs is malformed. The
 * text is cut into key and value views first, then the leading bare word or the keys present
 * decide which message to build. Numbers and names are checked here, so later code can index by
 * channel without checking again. The views point into the caller's line; texts that outlive the
 * call are copied into strings.
 */
#include "DeviceLine.h"

#include <charconv>
#include <map>

namespace tl::device {

namespace {

using Fields = std::map<std::string_view, std::string_view, std::less<>>;

/// Splits at blanks; a later duplicate key wins. Returns the first token when it has no '=' (ack, nak).
std::string_view splitFields(std::string_view rest, Fields& fields) {
    std::string_view word;
    bool first = true;
    while (!rest.empty()) {
        const auto blank = rest.find(' ');
        const auto token = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        if (token.empty())
            continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const auto eq = token.find('=');
        if (eq == std::string_view::npos) {
            // A bare word after the first token is dropped: "ack var=3" yields "ack", "var=3 ack"
            // yields an empty word.
            if (first)
                word = token;
        } else {
            fields[token.substr(0, eq)] = token.substr(eq + 1);
        }
        first = false;
    }
    return word;
}

template <typename T> std::optional<T> wholeNumber(std::string_view text, T low, T high) {
    T value{};
    const auto end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "12x" is
    // rejected rather than read as 12.
    if (text.empty() || read.ec != std::errc() || read.ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<float> floatNumber(std::string_view text) {
    float value = 0;
    const auto end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // An overflowing number such as "1e99" fails through read.ec; "inf" and "nan" are read as
    // floats.
    if (text.empty() || read.ec != std::errc() || read.ptr != end)
        return std::nullopt;
    return value;
}

const std::string_view* find(const Fields& fields, std::string_view key) {
    const auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
}

std::optional<DeviceLine> channelLine(const Fields& fields, std::string_view ch) {
    ChannelLine line;
    const auto channel = wholeNumber(ch, 1, kChannels);
    if (!channel)
        return std::nullopt;
    line.channel = *channel;
    for (auto [key, target] : {std::pair{"name", &line.name}, std::pair{"unit", &line.unit}}) {
        if (const auto* text = find(fields, key)) {
            // One bad text rejects the whole line, so a good name is not applied beside a bad
            // unit.
            if (!isValidName(*text))
                return std::nullopt;
            *target = std::string(*text);
        }
    }
    return line;
}

std::optional<DeviceLine> variableLine(const Fields& fields, std::string_view var) {
    const auto id = wholeNumber(var, 1, kVariables);
    const auto* name = find(fields, "name");
    if (!id || !name || !isValidName(*name))
        return std::nullopt;
    VariableLine line{*id, std::string(*name), std::nullopt};
    if (const auto* value = find(fields, "value")) {
        line.value = floatNumber(*value);
        if (!line.value)
            return std::nullopt;
    }
    return line;
}

} // namespace

bool isValidName(std::string_view text) {
    if (text.empty() || text.size() > kNameMax)
        return false;
    for (unsigned char c : text)
        if (c < 0x21 || c > 0x7E || c == '$')
            return false;
    return true;
}

std::optional<DeviceLine> parseDeviceLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (!line.starts_with(kLinePrefix))
        return std::nullopt;
    Fields fields;
    const auto word = splitFields(line.substr(kLinePrefix.size()), fields);
    const auto* var = find(fields, "var");
    if (word == "ack" || word == "nak") {
        // Wider than the 1 to 16 of a description, since a device may refuse an id it does not
        // have.
        const auto id = var ? wholeNumber(*var, 0, 255) : std::nullopt;
        if (!id)
            return std::nullopt;
        if (word == "nak")
            return NakLine{*id};
        const auto* value = find(fields, "value");
        const auto number = value ? floatNumber(*value) : std::nullopt;
        if (!number)
            return std::nullopt;
        return AckLine{*id, *number};
    }
    if (!word.empty())
        return std::nullopt; // a kind of line this program does not know
    // With both keys present, ch wins over var.
    if (const auto* ch = find(fields, "ch"))
        return channelLine(fields, *ch);
    if (var)
        return variableLine(fields, *var);
    if (const auto* period = find(fields, "period_us")) {
        // Starting at 1 keeps 0 free to mean that no period was described.
        const auto us = wholeNumber<std::uint32_t>(*period, 1, UINT32_MAX);
        if (!us)
            return std::nullopt;
        return PeriodLine{*us};
    }
    return std::nullopt;
}

} // namespace tl::device
