#pragma once

#include "ResourceLinks.h"

namespace tl {

class SettingsStore;

/// The online resources window's addresses from the open configuration key: each optional, the example
/// default when absent. The home page is the status bar's shop link `shopAddress`.
ResourceLinks readResourceLinks(const SettingsStore& store, const QString& shopAddress);

} // namespace tl
