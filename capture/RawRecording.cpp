/*
 * Computes a checksum by feeding the bytes to zlib piece by piece, carrying the running value
 * along.
 */
#include "RawRecording.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace tl::rawrec {

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t length) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (length > 0) {
        // zlib takes the length as uInt, which can be narrower than size_t.
        const auto n = static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, data, n);
        data += n;
        length -= n;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace tl::rawrec
