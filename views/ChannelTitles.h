#pragma once
// Channel titles of the independent channel view: design values, loading at creation, storing.

#include <QString>

#include <array>

namespace tl {

class ChannelTitleStore;

using ChannelTitleArray = std::array<QString, 10>; ///< title of channel c at index c - 1

/// "CH1" … "CH10".
QString defaultTitle(int channel);
ChannelTitleArray defaultTitles();

/// At window creation: a stored title replaces the current one; a title that is not stored is written
/// with its current value. Without a key the titles stay as they are and nothing is written.
ChannelTitleArray loadTitles(ChannelTitleStore* store, const ChannelTitleArray& current);

/// When the title dialog closes: all ten titles are written in channel order. False without a key.
bool storeTitles(ChannelTitleStore* store, const ChannelTitleArray& titles);

} // namespace tl
