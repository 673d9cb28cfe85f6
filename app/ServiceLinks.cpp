/*
 * Fills a ResourceLinks from the open configuration key: an address that is stored replaces the
 * one `links` started with, an unreadable one leaves it alone.
 */
#include "ServiceLinks.h"

#include "ConfigurationKey.h"
#include "SettingsStore.h"

namespace tl {

ResourceLinks readResourceLinks(const SettingsStore& store, const QString& shopAddress) {
    ResourceLinks links;
    const auto take = [&store](QLatin1String name, QString& value) { value = store.readString(name).value_or(value); };
    take(config::kMessageBoardAddress, links.messageBoard);
    take(config::kResourceCloudAddress, links.resourceCloud);
    take(config::kWebShopAddress, links.webShop);
    take(config::kForumAddress, links.forum);
    take(config::kResourceListAddress, links.resourceList);
    // Comes from the caller and is not looked up in the store.
    links.homePage = shopAddress;
    return links;
}

} // namespace tl
