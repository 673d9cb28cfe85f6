#pragma once
// What the independent channel view needs of the settings store for its ten channel titles.

#include <QString>

#include <optional>

namespace tl {

/// The configuration key as the channel titles see it. The program implements it over its settings
/// store; the view never opens the store itself.
class ChannelTitleStore {
public:
    virtual ~ChannelTitleStore() = default;
    /// Opens the configuration key, creating it if absent; false if it cannot be opened.
    virtual bool open() = 0;
    /// The stored title of channel 1..10; nullopt when the value does not exist.
    virtual std::optional<QString> readTitle(int channel) = 0;
    virtual void writeTitle(int channel, const QString& title) = 0;
    /// Stores what was written and closes the key.
    virtual void close() = 0;
};

} // namespace tl
