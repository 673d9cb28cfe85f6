#pragma once

namespace tl {

/// Deletes every setting of tracelynx: the parent of the configuration key with all below it. With the INI
/// backend the file goes too once nothing else is stored in it, and its folder once it is empty. True when
/// nothing of the settings is left (a missing key counts as deleted).
bool eraseAllSettings();

} // namespace tl
