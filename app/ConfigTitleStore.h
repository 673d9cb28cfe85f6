#pragma once
// The channel titles' view of the configuration key, over the settings store.

#include "ChannelTitleStore.h"
#include "SettingsStore.h"

namespace tl {

/// Values "CH1-Title" … "CH10-Title" of the configuration key, strings.
class ConfigTitleStore : public ChannelTitleStore {
public:
    bool open() override;
    std::optional<QString> readTitle(int channel) override;
    void writeTitle(int channel, const QString& title) override;
    void close() override;

private:
    SettingsStore store_;
};

} // namespace tl
