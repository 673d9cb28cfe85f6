// Reading the configuration key at start and writing it back at close.
#include "StartupSettings.h"
#include "ConfigHome.h"
#include "ConfigurationKey.h"
#include "SettingsStore.h"

#include <functional>
#include <map>

using namespace tl;
namespace cfg = tl::config;

namespace {

using Seed = std::function<void(SettingsStore&)>;

// Writes through a store of its own and closes it, so the code under test finds the values in the
// file. The key is created if it is missing.
void seed(const Seed& write) {
    SettingsStore store;
    ASSERT_TRUE(store.openKey(cfg::kKey, true));
    write(store);
    ASSERT_TRUE(store.closeKey());
}

// Names that are absent or hold another type are left out of the map, so comparing whole maps also
// catches a missing value. Without a key the map is empty.
std::map<QString, qint32> storedIntegers() {
    SettingsStore store;
    std::map<QString, qint32> values;
    if (!store.openKey(cfg::kKey, false))
        return values;
    for (const QLatin1String name : {cfg::kPortNumber, cfg::kBaudIndex, cfg::kReserved, cfg::kHorizontalMode,
                                     cfg::kPointsPerPage, cfg::kChannelMask})
        if (const auto value = store.readInteger(name))
            values[name] = *value;
    return values;
}

// nullopt stands for a missing key as well as for a missing name.
std::optional<QString> storedString(const QString& name) {
    SettingsStore store;
    return store.openKey(cfg::kKey, false) ? store.readString(name) : std::nullopt;
}

std::optional<double> storedLaunchCount() {
    SettingsStore store;
    return store.openKey(cfg::kKey, false) ? store.readFloat(cfg::kLaunchCount) : std::nullopt;
}

// What a start leaves in the file when nothing was stored. The values it returns can differ: a
// fresh start writes port number 1 and baud index 6, but reports the port "COMx" and no baud
// index.
const std::map<QString, qint32> kFreshIntegers{{cfg::kPortNumber, 1},      {cfg::kBaudIndex, 6},
                                               {cfg::kReserved, 0},        {cfg::kHorizontalMode, 0},
                                               {cfg::kPointsPerPage, 100}, {cfg::kChannelMask, 7}};

// Overlays the changes on the fresh values: freshWith({{cfg::kBaudIndex, 3}}) differs from
// kFreshIntegers in the baud index alone.
std::map<QString, qint32> freshWith(std::map<QString, qint32> changes) {
    auto values = kFreshIntegers;
    for (const auto& [name, value] : changes)
        values[name] = value;
    return values;
}

// One start: `stored` is the input, the fields after it are what readStartupSettings() must
// return, and `integersAfter` is what the file must hold afterwards.
struct StartCase {
    const char* name;
    Seed stored; //!< the key before the start; nullptr: no key at all
    QString portName;
    std::optional<int> baudIndex;
    double launchCount;
    std::int32_t reserved;
    int horizontalMode;
    // nullopt when the stored size is not accepted: 300 gives nullopt, yet the file keeps 300.
    std::optional<int> pointsPerPage;
    std::uint16_t channelMask;
    std::map<QString, qint32> integersAfter;
};

// A key as the first start leaves it, with launch count 1.0 and one change.
Seed firstStartWith(const QString& name, qint32 value) {
    // The name and value are captured by copy because the seed runs long after this function has
    // returned.
    return [=](SettingsStore& s) {
        for (const auto& [n, v] : kFreshIntegers)
            s.writeInteger(n, v);
        // The start under test adds one to this, hence the 2.0 in the rows built with this helper.
        s.writeFloat(cfg::kLaunchCount, 1.0);
        // Written after the fresh values, so it replaces the one with the same name.
        s.writeInteger(name, value);
    };
}

// The mask row shows how the returned and the stored value can part: 0x12345 is cut to its lower
// 16 bits, 0x2345, in memory, while the file keeps 0x12345.
const StartCase kStarts[] = {
    {"fresh configuration", nullptr, "COMx", std::nullopt, 1.0, 0, 0, 100, 7, kFreshIntegers},
    {"second start", firstStartWith(cfg::kBaudIndex, 6), "COM1", 6, 2.0, 0, 0, 100, 7, kFreshIntegers},
    {"stored mask 0", firstStartWith(cfg::kChannelMask, 0), "COM1", 6, 2.0, 0, 0, 100, 0,
     freshWith({{cfg::kChannelMask, 0}})},
    {"stored mask 1023", firstStartWith(cfg::kChannelMask, 1023), "COM1", 6, 2.0, 0, 0, 100, 1023,
     freshWith({{cfg::kChannelMask, 1023}})},
    {"mask keeps its lower 16 bits", firstStartWith(cfg::kChannelMask, 0x12345), "COM1", 6, 2.0, 0, 0, 100, 0x2345,
     freshWith({{cfg::kChannelMask, 0x12345}})},
    {"stored page size 300", firstStartWith(cfg::kPointsPerPage, 300), "COM1", 6, 2.0, 0, 0, std::nullopt, 7,
     freshWith({{cfg::kPointsPerPage, 300}})},
    {"stored page size 1000", firstStartWith(cfg::kPointsPerPage, 1000), "COM1", 6, 2.0, 0, 0, 1000, 7,
     freshWith({{cfg::kPointsPerPage, 1000}})},
    {"stored port 12", firstStartWith(cfg::kPortNumber, 12), "COM12", 6, 2.0, 0, 0, 100, 7,
     freshWith({{cfg::kPortNumber, 12}})},
    {"stored baud index 3", firstStartWith(cfg::kBaudIndex, 3), "COM1", 3, 2.0, 0, 0, 100, 7,
     freshWith({{cfg::kBaudIndex, 3}})},
    {"stored mode is raw", firstStartWith(cfg::kHorizontalMode, 7), "COM1", 6, 2.0, 0, 7, 100, 7,
     freshWith({{cfg::kHorizontalMode, 7}})},
    {"reserved is kept", firstStartWith(cfg::kReserved, -5), "COM1", 6, 2.0, -5, 0, 100, 7,
     freshWith({{cfg::kReserved, -5}})},
    {"full port name wins over the number",
     [](SettingsStore& s) {
         // Runs the common seed first and then adds the full name. The number 3 stays in the file
         // but no longer decides the port.
         firstStartWith(cfg::kPortNumber, 3)(s);
         s.writeString(cfg::kPortName, "/dev/ttyUSB0");
     },
     "/dev/ttyUSB0", 6, 2.0, 0, 0, 100, 7, freshWith({{cfg::kPortNumber, 3}})},
    {"unreadable values count as absent",
     [](SettingsStore& s) {
         // Both values have the wrong type: text for the port number, an integer for the launch
         // count. They are treated as missing and overwritten with fresh values, so the count is
         // 1.0 and not 6.0.
         s.writeString(cfg::kPortNumber, "abc");
         s.writeInteger(cfg::kLaunchCount, 5);
     },
     "COMx", std::nullopt, 1.0, 0, 0, 100, 7, kFreshIntegers},
    {"only some values present",
     [](SettingsStore& s) {
         // 41.0 becomes 42.0, the stored mode 2 is kept, and the integers that are missing are
         // filled in with the fresh ones.
         s.writeFloat(cfg::kLaunchCount, 41.0);
         s.writeInteger(cfg::kHorizontalMode, 2);
     },
     "COMx", std::nullopt, 42.0, 0, 2, 100, 7, freshWith({{cfg::kHorizontalMode, 2}})},
};

} // namespace

using StartupSettingsTest = ConfigHomeTest;

TEST_F(StartupSettingsTest, StartReadsAndCompletesTheKey) {
    for (const auto& c : kStarts) {
        SCOPED_TRACE(c.name);
        // The rows share one configuration folder, so the previous row's key has to go first.
        SettingsStore{}.deleteKey(cfg::kParentKey);
        // A Seed made from nullptr is empty and tests false, which leaves this start without a
        // key.
        if (c.stored)
            seed(c.stored);
        SettingsStore store;
        const auto values = readStartupSettings(store);
        ASSERT_TRUE(values.has_value());
        // readStartupSettings() closes the key itself before it returns.
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(values->rememberedPortName, c.portName);
        EXPECT_EQ(values->baudIndex, c.baudIndex);
        EXPECT_EQ(values->launchCount, c.launchCount);
        EXPECT_EQ(values->reserved, c.reserved);
        EXPECT_EQ(values->horizontalMode, c.horizontalMode);
        EXPECT_EQ(values->pointsPerPage, c.pointsPerPage);
        EXPECT_EQ(values->channelMask, c.channelMask);
        EXPECT_EQ(storedIntegers(), c.integersAfter);
        // The new count is on disk as soon as the start is over; it does not wait for the close.
        EXPECT_EQ(storedLaunchCount(), c.launchCount);
    }
}

TEST_F(StartupSettingsTest, EveryStartCountsOnceInMemoryAndInTheFile) {
    // Small whole numbers are exact in a double, so the loop and the comparison need no tolerance.
    for (double expected = 1.0; expected <= 3.0; expected += 1.0) {
        // A new store in each round forces the count to come from the file.
        SettingsStore store;
        const auto values = readStartupSettings(store);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->launchCount, expected);
    }
    // 3.0 = 0x4008000000000000, little-endian.
    EXPECT_EQ(fileText(cfg::kLaunchCount), QStringLiteral("@ByteArray(\\0\\0\\0\\0\\0\\0\\b@)"));
}

namespace {

// One close: the port text and page size are the input, and the three "After" fields are what the
// file must hold. They are judged against the seed of the test, which stores port number 5 and
// page size 300.
struct CloseCase {
    const char* name;
    QString portListText;
    std::optional<int> pointsPerPage;
    std::optional<qint32> portNumberAfter;
    std::optional<QString> portNameAfter;
    qint32 pointsPerPageAfter;
};

// "COM12" replaces the seeded 5 with 12. A device path has no such number, so 5 stays and only the
// name is stored. With no page size given, the seeded 300 remains.
const CloseCase kCloses[] = {
    {"COM12 stores 12", "COM12", 200, 12, "COM12", 200},
    {"no port leaves the number", "无可用端口!", 200, 5, std::nullopt, 200},
    {"empty list leaves the number", "", 50, 5, std::nullopt, 50},
    {"device path keeps the number and stores the name", "/dev/ttyACM0", 1000, 5, "/dev/ttyACM0", 1000},
    {"no checked page size writes none", "COM3", std::nullopt, 3, "COM3", 300},
};

} // namespace

TEST_F(StartupSettingsTest, CloseWritesTheWindowState) {
    for (const auto& c : kCloses) {
        SCOPED_TRACE(c.name);
        SettingsStore{}.deleteKey(cfg::kParentKey);
        // The seeded values differ from those the close is given, so an untouched entry can be
        // told from a rewritten one.
        seed([](SettingsStore& s) {
            s.writeInteger(cfg::kPortNumber, 5);
            s.writeInteger(cfg::kPointsPerPage, 300);
            s.writeFloat(cfg::kLaunchCount, 9.0);
        });
        // The store is handed over unopened: writeShutdownSettings() opens the key and closes it
        // again.
        SettingsStore store;
        ShutdownValues values;
        values.baudIndex = 2;
        values.portListText = c.portListText;
        values.reserved = 77;
        values.horizontalMode = 1;
        values.pointsPerPage = c.pointsPerPage;
        values.channelMask = 1023;
        writeShutdownSettings(store, values);
        EXPECT_FALSE(store.isOpen());

        const auto after = storedIntegers();
        EXPECT_EQ(after.at(cfg::kBaudIndex), 2);
        // count() is asked first because at() throws for a name that is not in the map.
        EXPECT_EQ(after.count(cfg::kPortNumber) ? std::optional(after.at(cfg::kPortNumber)) : std::nullopt,
                  c.portNumberAfter);
        EXPECT_EQ(storedString(cfg::kPortName), c.portNameAfter);
        EXPECT_EQ(after.at(cfg::kReserved), 77);
        EXPECT_EQ(after.at(cfg::kHorizontalMode), 1);
        EXPECT_EQ(after.at(cfg::kPointsPerPage), c.pointsPerPageAfter);
        EXPECT_EQ(after.at(cfg::kChannelMask), 1023);
        EXPECT_EQ(storedLaunchCount(), 9.0); // written only at start
    }
}

TEST_F(StartupSettingsTest, PortChosenAtCloseIsTheRememberedPortOfTheNextStart) {
    // The order matters: "ttyACM1" comes last and is the name the check after the loop expects.
    for (const QString port : {"/dev/ttyUSB0", "COM7", "ttyACM1"}) {
        SCOPED_TRACE(port.toStdString());
        SettingsStore store;
        ASSERT_TRUE(readStartupSettings(store).has_value());
        ShutdownValues values;
        values.portListText = port;
        writeShutdownSettings(store, values);
        const auto next = readStartupSettings(store);
        ASSERT_TRUE(next.has_value());
        // The port must come back letter for letter, with or without a folder and with or without
        // a COM number.
        EXPECT_EQ(next->rememberedPortName, port);
    }
    // Closing without a port keeps the last real one.
    SettingsStore store;
    ShutdownValues none;
    none.portListText = kNoPortText;
    writeShutdownSettings(store, none);
    // The notice text for "no port" is not stored as a name, so the one from the last round
    // survives.
    EXPECT_EQ(readStartupSettings(store)->rememberedPortName, QStringLiteral("ttyACM1"));
}

TEST_F(StartupSettingsTest, FormatChosenAtCloseIsTheChoiceOfTheNextStart) {
    SettingsStore store;
    ASSERT_TRUE(readStartupSettings(store).has_value());
    // The first start has already completed the key, but it adds no format.
    EXPECT_EQ(readStartupSettings(store)->inputFormat, QString()) << "a fresh key names no format";
    for (const QString format : {"text", "frames"}) {
        ShutdownValues values;
        values.inputFormat = format;
        writeShutdownSettings(store, values);
        EXPECT_EQ(readStartupSettings(store)->inputFormat, format);
    }
    // Default ShutdownValues carry no format, and that must not erase "frames".
    writeShutdownSettings(store, ShutdownValues{});
    EXPECT_EQ(readStartupSettings(store)->inputFormat, QStringLiteral("frames")) << "no choice keeps the stored one";
}

TEST_F(StartupSettingsTest, KeepReceivingWhilePausedIsRememberedAndOffOnAFreshKey) {
    SettingsStore store;
    EXPECT_FALSE(readStartupSettings(store)->keepReceiving);
    // true comes before false, so the second round fails if switching off is not written over the
    // stored true.
    for (bool on : {true, false}) {
        ShutdownValues values;
        values.keepReceiving = on;
        writeShutdownSettings(store, values);
        EXPECT_EQ(readStartupSettings(store)->keepReceiving, on);
    }
}

// The first three characters are dropped without a check, so "ABC7" gives 7. The rest must be
// digits alone: a space, a sign or a letter gives nullopt, as does an empty rest. "COM99999999999"
// fails because the number does not fit an int, and "/dev/ttyUSB0" because "v/ttyUSB0" is left.
TEST(PortNumberTest, NumberAfterTheFirstThreeCharacters) {
    const std::pair<QString, std::optional<int>> cases[] = {
        {"COM12", 12},
        {"COM1", 1},
        {"ABC7", 7},
        {"COM", std::nullopt},
        {"", std::nullopt},
        {"COMx", std::nullopt},
        {"COM 1", std::nullopt},
        {"COM1 ", std::nullopt},
        {"COM-1", std::nullopt},
        {"COM99999999999", std::nullopt},
        {"无可用端口!", std::nullopt},
        {"/dev/ttyUSB0", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(portNumberOf(text), number) << text.toStdString();
}

// The whole text is compared as UTF-8, so a lone "\n" in place of "\r\n" would fail.
TEST(StartupTextsTest, FailureMessageIsTwoLinesJoinedByCrLf) {
    EXPECT_EQ(kConfigurationFailedText.toStdString(),
              "Tracelynx 因无法建立必要的配置信息而无法正常启动！\r\n请尝试以管理员身份运行Tracelynx");
}
