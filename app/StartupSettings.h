#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>

namespace tl {

class SettingsStore;

/// Shown in a plain message box when the configuration key cannot be opened or created at start.
inline const char* const kConfigurationFailedLines[] = {
    QT_TRANSLATE_NOOP("tl::StartupSettings", "Tracelynx 因无法建立必要的配置信息而无法正常启动！"),
    QT_TRANSLATE_NOOP("tl::StartupSettings", "请尝试以管理员身份运行Tracelynx")};
inline const QString kConfigurationFailedText = QString::fromUtf8(kConfigurationFailedLines[0]) +
                                                QStringLiteral("\r\n") +
                                                QString::fromUtf8(kConfigurationFailedLines[1]);

/// The two designed lines in the interface language, then the settings file and the system's reason ("path: reason").
inline QString configurationFailedText(const QString& settingsFile, const QString& reason) {
    const auto line = [](const char* source) { return QCoreApplication::translate("tl::StartupSettings", source); };
    return line(kConfigurationFailedLines[0]) + QStringLiteral("\r\n") + line(kConfigurationFailedLines[1]) +
           QStringLiteral("\r\n") + settingsFile + QStringLiteral(": ") + reason;
}

/// Shown by the port list when no port is present; never remembered as a port.
inline const QString kNoPortText = QStringLiteral("无可用端口!");

/// Port name used on a fresh key: it matches no port, so the port list selects its first entry.
inline const QString kUnknownPortName = QStringLiteral("COMx");

struct StartupValues {
    QString rememberedPortName;
    std::optional<int> baudIndex; //!< nullopt: the baud list keeps its designed "128000"
    double launchCount = 1.0;     //!< already advanced for this start
    std::int32_t reserved = 0;
    int horizontalMode = 0;           //!< raw stored number: 1 scrolling, 2 refreshing, anything else automatic
    std::optional<int> pointsPerPage; //!< only 50, 100, 150, 200, 500 or 1000
    std::uint16_t channelMask = 7;    //!< lower 16 bits of the stored integer
    QString inputFormat;              //!< empty: none stored
    bool keepReceiving = false;       //!< "暂停时继续接收"
};

struct ShutdownValues {
    int baudIndex = 6;
    QString portListText; //!< the text the port list shows
    std::int32_t reserved = 0;
    int horizontalMode = 0;           //!< 0 automatic, 1 scrolling, 2 refreshing
    std::optional<int> pointsPerPage; //!< the checked page size; nullopt writes nothing
    int channelMask = 7;              //!< 0 ... 1023, rebuilt from the traces
    QString inputFormat;              //!< the format choice's key; empty writes nothing
    bool keepReceiving = false;
};

/// Reads the configuration key at start, writing the defaults of absent values and the advanced launch
/// count. nullopt when the key can be neither opened nor created; then nothing was read or written.
std::optional<StartupValues> readStartupSettings(SettingsStore& store);

/// Writes the settings back at close. Fails silently when the key cannot be opened.
void writeShutdownSettings(SettingsStore& store, const ShutdownValues& values);

/// The number after the first three characters of a port list text ("COM12" -> 12), if it is one.
std::optional<int> portNumberOf(const QString& portListText);

} // namespace tl
