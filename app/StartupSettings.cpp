/*
 * Moves the remembered settings between a SettingsStore and two plain structs, one filled at start
 * and one written back at close. Reading also stores a default for most absent numbers, while
 * writing skips values that carry nothing to remember. Both directions open the same key and close
 * it when done; a key that cannot be opened ends either one before any value is touched. The port
 * is kept as a number and as a name, and a stored name wins.
 */
#include "StartupSettings.h"

#include <QCoreApplication>

#include "ConfigurationKey.h"
#include "SettingsStore.h"

#include <algorithm>
#include <array>

namespace tl {

namespace {

constexpr std::array kPageSizes{50, 100, 150, 200, 500, 1000};

// Reads an integer value, writing and returning `fallback` when it is absent or unreadable.
qint32 integerOrDefault(SettingsStore& store, const QString& name, qint32 fallback) {
    if (const auto value = store.readInteger(name))
        return *value;
    store.writeInteger(name, fallback);
    return fallback;
}

} // namespace

std::optional<int> portNumberOf(const QString& portListText) {
    // The three characters dropped are not checked, and a text of three or fewer leaves nothing.
    // The digit test also refuses a sign or a space, which toInt would accept: "COM-1" gives
    // nullopt. The ok flag still catches a number too large for int.
    const QString rest = portListText.mid(3);
    if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const int number = rest.toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<StartupValues> readStartupSettings(SettingsStore& store) {
    if (!store.openKey(config::kKey, true))
        return std::nullopt;
    StartupValues values;

    if (const auto number = store.readInteger(config::kPortNumber)) {
        values.rememberedPortName = QStringLiteral("COM") + QString::number(*number);
    } else {
        // The stored 1 takes effect at the next start; this one uses a name that matches no port.
        store.writeInteger(config::kPortNumber, 1);
        values.rememberedPortName = kUnknownPortName;
    }
    if (const auto name = store.readString(config::kPortName); name && !name->isEmpty())
        values.rememberedPortName = *name;

    if (const auto index = store.readInteger(config::kBaudIndex))
        values.baudIndex = *index;
    else
        store.writeInteger(config::kBaudIndex, 6);

    // Written back at once, so a stored 4 becomes 5 however this run ends.
    const auto launches = store.readFloat(config::kLaunchCount);
    values.launchCount = launches ? *launches + 1.0 : 1.0;
    store.writeFloat(config::kLaunchCount, values.launchCount);

    values.reserved = integerOrDefault(store, config::kReserved, 0);
    values.horizontalMode = integerOrDefault(store, config::kHorizontalMode, 0);

    // A number outside the list, such as 300, stays in the store and leaves pointsPerPage empty.
    const qint32 page = integerOrDefault(store, config::kPointsPerPage, 100);
    if (std::find(kPageSizes.begin(), kPageSizes.end(), page) != kPageSizes.end())
        values.pointsPerPage = page;

    values.channelMask = static_cast<std::uint16_t>(integerOrDefault(store, config::kChannelMask, 7) & 0xFFFF);
    values.inputFormat = store.readString(config::kInputFormat).value_or(QString());
    values.keepReceiving = store.readInteger(config::kKeepReceiving).value_or(0) == 1;

    store.closeKey();
    return values;
}

void writeShutdownSettings(SettingsStore& store, const ShutdownValues& values) {
    if (!store.openKey(config::kKey, true))
        return;
    store.writeInteger(config::kBaudIndex, values.baudIndex);
    // The "no port" entry is shown in the interface language; neither spelling names a port.
    const QString noPortShown = QCoreApplication::translate("tl::PortList", "无可用端口!");
    if (!values.portListText.isEmpty() && values.portListText != kNoPortText && values.portListText != noPortShown)
        store.writeString(config::kPortName, values.portListText);
    // A name without a plain number after its third character leaves the old number stored;
    // reading prefers the name anyway.
    if (const auto number = portNumberOf(values.portListText))
        store.writeInteger(config::kPortNumber, *number);
    store.writeInteger(config::kReserved, values.reserved);
    store.writeInteger(config::kHorizontalMode, values.horizontalMode);
    if (values.pointsPerPage)
        store.writeInteger(config::kPointsPerPage, *values.pointsPerPage);
    store.writeInteger(config::kChannelMask, values.channelMask);
    store.writeInteger(config::kKeepReceiving, values.keepReceiving ? 1 : 0);
    if (!values.inputFormat.isEmpty())
        store.writeString(config::kInputFormat, values.inputFormat);
    store.closeKey();
}

} // namespace tl
