/*
 * Builds the publisher's sample lines and status document as plain text. Numbers go through
 * numtext, and strings in the JSON through one escaping helper.
 */
#include "PublishText.h"

#include "NumberText.h"

#include <cmath>
#include <cstdio>

namespace tl {
namespace {

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        // Where char is signed, UTF-8 bytes are negative and would pass as control characters; the
        // cast keeps them at 0x80 and above, so they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

void appendSampleLine(std::string& out, std::uint64_t index, std::span<const float> values) {
    char buf[numtext::kMaxChars + 1];
    out += std::to_string(index);
    for (const float v : values) {
        out += ',';
        // The call returns the length written, so buf needs no terminator.
        out.append(buf, numtext::formatGeneral(static_cast<double>(v), buf));
    }
    out += '\n';
}

std::string statusJson(const PublishStatus& status) {
    std::string out = status.connected ? "{\"connected\":true,\"port\":" : "{\"connected\":false,\"port\":";
    appendJsonString(out, status.port);
    out += ",\"format\":";
    appendJsonString(out, status.format);
    out += ",\"rate\":";
    // JSON has no NaN or infinity; a rate is never negative.
    const double rate = std::isfinite(status.rate) && status.rate > 0 ? status.rate : 0.0;
    // Rounds to one decimal: 999.96 becomes 9999.6, then 10000, then 1000.
    out += numtext::formatGeneral(std::round(rate * 10) / 10);
    out += '}';
    return out;
}

} // namespace tl
