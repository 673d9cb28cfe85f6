#include "ConfigTitleStore.h"

#include "ConfigurationKey.h"

namespace tl {

bool ConfigTitleStore::open() {
    return store_.openKey(config::kKey, true);
}

std::optional<QString> ConfigTitleStore::readTitle(int channel) {
    if (!store_.valueExists(config::channelTitle(channel)))
        return std::nullopt;
    // A value of another type reads as an empty title rather than as a missing one.
    return store_.readString(config::channelTitle(channel)).value_or(QString());
}

void ConfigTitleStore::writeTitle(int channel, const QString& title) {
    store_.writeString(config::channelTitle(channel), title);
}

void ConfigTitleStore::close() {
    store_.closeKey();
}

} // namespace tl
