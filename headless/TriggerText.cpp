/*
 * Reads a trigger description by cutting it at its colons and converting each field strictly; one
 * bad field makes the whole text invalid. The fields are views into the caller's string, so they
 * are used only while parseTriggerText runs.
 */
#include "TriggerText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace tl {

namespace {

// Keeps empty fields, so "1::2" gives three parts and a trailing colon adds an empty last one. An
// empty text gives one empty part.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            return parts;
        text.remove_prefix(colon + 1);
    }
}

template <class T> std::optional<T> exactNumber(std::string_view text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

std::optional<TriggerEdge> edgeNamed(std::string_view name) {
    if (name == "rising")
        return TriggerEdge::Rising;
    if (name == "falling")
        return TriggerEdge::Falling;
    if (name == "either")
        return TriggerEdge::Either;
    return std::nullopt;
}

} // namespace

std::optional<TriggerSettings> parseTriggerText(const std::string& text) {
    const std::vector<std::string_view> parts = fields(text);
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    const auto channel = exactNumber<int>(parts[0]);
    const auto edge = edgeNamed(parts[1]);
    const auto level = exactNumber<double>(parts[2]);
    // The limit on the level lies just below the largest float, so the cast further down cannot
    // overflow.
    if (!channel || *channel < 1 || *channel > 10 || !edge || !level || !std::isfinite(*level) ||
        std::abs(*level) > 3.4e38)
        return std::nullopt;
    TriggerSettings s;
    // Channels count from 1 in the text and from 0 in the settings: "10" is stored as 9.
    s.channel = *channel - 1;
    s.edge = *edge;
    s.level = static_cast<float>(*level);
    s.mode = TriggerMode::Normal;
    // Without a fourth field the default of TriggerSettings stays.
    if (parts.size() == 4) {
        const auto pre = exactNumber<double>(parts[3]);
        if (!pre || !std::isfinite(*pre) || *pre < 0 || *pre > 100)
            return std::nullopt;
        s.preTriggerPercent = *pre;
    }
    return s;
}

} // namespace tl
