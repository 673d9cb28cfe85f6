#pragma once
// The wire formats a capture can decode, named in one list (Formats.cpp).

#include "StreamDecoder.h"

#include <memory>
#include <span>
#include <string_view>

namespace tl {

struct FormatEntry {
    const char* key;     ///< settings value and command-line word: "auto", "frames", "text"
    const char* caption; ///< the port controls' choice: "Auto", "Frames", "Text"
    std::unique_ptr<StreamDecoder> (*make)();
};

/// Every format there is, the default first.
std::span<const FormatEntry> formats();
/// The entry named `key`, or nullptr.
const FormatEntry* findFormat(std::string_view key);
/// A decoder for `key`; the default format's for a key not in the list.
std::unique_ptr<StreamDecoder> makeDecoder(std::string_view key);

} // namespace tl
