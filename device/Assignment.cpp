/*
 * Splits the text at its first '=' and checks both sides; a further '=' would belong to the value
 * part and be judged by parseValueText.
 */
#include "Assignment.h"

#include "DeviceLine.h"
#include "SetCommand.h"

namespace tl::device {

std::optional<Assignment> parseAssignment(std::string_view text) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || !isValidName(text.substr(0, eq)))
        return std::nullopt;
    const auto value = parseValueText(text.substr(eq + 1));
    if (!value)
        return std::nullopt;
    return Assignment{std::string(text.substr(0, eq)), *value};
}

} // namespace tl::device
