#pragma once
// The column CSV layout that spreadsheets and pandas open as it is: a header row "index" then the
// channel titles, then one row per sample "n,v1,...,vk" (n counts from 1), CR LF after every row.
// It sits beside the row-per-channel layout of LayoutWriter.h, which stays as designed.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tl {

class ByteSink;
class ChannelSource;
class VectorChannelSource;

namespace columncsv {

/// Header titles of channels 1..10; an empty title is written as "CHk".
using Titles = std::array<std::string, 10>;

/// Every channel holding points gets a column, in channel order; a channel shorter than the longest
/// leaves its cells empty past its end. Rows are formatted in parallel blocks and written in order.
/// Returns false as soon as the sink refuses bytes.
bool write(const ChannelSource& source, const Titles& titles, ByteSink& sink);

/// The first field of the line is "index" (any letter case): the line heads a column CSV.
bool isHeader(std::string_view firstLine);

struct ReadResult {
    std::size_t channels = 0;   ///< columns after the index (at most 10 are kept)
    bool badCell = false;       ///< reading stopped at a cell that is not a number
    std::size_t badChannel = 0; ///< 1-based channel of that cell
    std::size_t badSample = 0;  ///< 1-based sample (row after the header) of that cell
    std::string refusal;        ///< why nothing was read (empty: read)
};

/// Reads text in the layout above: channel k's values are its cells until its first empty one.
/// Values up to a bad cell are kept; a value after a channel's end is a bad cell too.
ReadResult read(std::string_view text, VectorChannelSource& out, Titles& titles);

} // namespace columncsv
} // namespace tl
