#pragma once
// Layout of a raw recording: every byte the serial link received, with its block boundaries and
// arrival times, so a capture can be replayed into the program or re-decoded later.
//
// All numbers little-endian. Header:
//   0  8  magic "TLXRAW\x1a\n"
//   8  2  version (1)
//  10  2  header size in bytes (records start there)
//  12  4  line rate in baud
//  16  8  wall-clock start, microseconds since 1970-01-01 UTC
//  24  2  port name length P
//  26  P  port name, UTF-8
// Then records, one per received block:
//   0  1  marker 0xB1
//   1  2  block length L, 1 … 1024
//   3  8  arrival time, microseconds since the recording started (never decreasing)
//  11  4  CRC-32 (zlib) of the L block bytes
//  15  L  the bytes

#include <cstddef>
#include <cstdint>
#include <string>

namespace tl::rawrec {

inline constexpr char kMagic[8] = {'T', 'L', 'X', 'R', 'A', 'W', '\x1a', '\n'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kFixedHeader = 26;
inline constexpr std::size_t kMaxPortName = 1024;
inline constexpr std::uint8_t kRecordMarker = 0xB1;
inline constexpr std::size_t kRecordHead = 15;
inline constexpr std::size_t kMaxBlock = 1024;
inline constexpr const char* kFileSuffix = ".tlraw";

struct Header {
    std::uint32_t baud = 0;
    std::int64_t startUnixUs = 0;
    std::string portName;
};

/// CRC-32 as zlib computes it.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t length);

} // namespace tl::rawrec
