#pragma once
// Text of a data file from its bytes: byte-order marks for UTF-8 and UTF-16.

#include <string>

namespace tl {

/// A UTF-8 mark is dropped; UTF-16 (either byte order, by its mark) is converted to UTF-8, broken
/// surrogates becoming U+FFFD; bytes without a mark are taken as they are (8-bit text).
std::string decodeText(std::string bytes);

} // namespace tl
