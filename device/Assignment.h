#pragma once
// `NAME=VALUE` as given to the capture command's --set.

#include <optional>
#include <string>
#include <string_view>

namespace tl::device {

struct Assignment {
    std::string name;
    float value = 0;
};

/// nullopt unless NAME is a valid variable name and VALUE one number.
std::optional<Assignment> parseAssignment(std::string_view text);

} // namespace tl::device
