#pragma once
// The file readers' reasons (plain C++, English) in the interface language where they are shown.

#include <QString>

#include <string>

namespace tl {

/// `reason` as the user reads it: a known reason translated (its channel name or figures kept),
/// any other reason unchanged.
QString fileReasonText(const std::string& reason);

} // namespace tl
