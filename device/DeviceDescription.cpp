/*
 * Folds parsed device lines into one picture of the device and reports whether each one altered
 * it, so a caller can skip work for repeated lines. Variables are keyed by id; a lookup by name
 * walks them in id order.
 */
#include "DeviceDescription.h"

#include <bit>

namespace tl::device {

namespace {

// Compares bits: a repeated NaN counts as unchanged, while 0.0 and -0.0 differ.
bool sameValue(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() == b.has_value() &&
           (!a || std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b));
}

template <typename T> bool assign(T& target, T value) {
    if (target == value)
        return false;
    target = std::move(value);
    return true;
}

} // namespace

bool DeviceDescription::apply(const DeviceLine& line) {
    if (const auto* ch = std::get_if<ChannelLine>(&line)) {
        // Unchecked index: it relies on the parser admitting only channels 1 to 10.
        const auto k = static_cast<std::size_t>(ch->channel - 1);
        bool changed = false;
        if (ch->name)
            changed |= assign(names_[k], *ch->name);
        if (ch->unit)
            changed |= assign(units_[k], *ch->unit);
        return changed;
    }
    if (const auto* period = std::get_if<PeriodLine>(&line))
        return assign(periodUs_, period->periodUs);
    if (const auto* var = std::get_if<VariableLine>(&line)) {
        // Creates the entry on first sight; a line without a value clears the one held.
        auto& v = variables_[var->id];
        const bool changed = v.name != var->name || !sameValue(v.value, var->value);
        v.name = var->name;
        v.value = var->value;
        return changed;
    }
    if (const auto* ack = std::get_if<AckLine>(&line)) {
        const auto it = variables_.find(ack->id);
        // An ack for an undescribed id creates no entry.
        if (it == variables_.end() || sameValue(it->second.value, ack->value))
            return false;
        it->second.value = ack->value;
        return true;
    }
    return false;
}

void DeviceDescription::clear() {
    *this = DeviceDescription{};
}

std::optional<int> DeviceDescription::variableId(std::string_view name) const {
    for (const auto& [id, v] : variables_)
        if (v.name == name)
            return id;
    return std::nullopt;
}

} // namespace tl::device
