// The INI-backed settings store: types, creation, unwritable locations, atomic replacement, key deletion.
#include "SettingsStore.h"
#include "ConfigHome.h"
#include "ConfigurationKey.h"
#include "StartupSettings.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using tl::SettingsStore;

namespace {

// Returns 0 when stat() fails, so a caller has to rule out 0 before comparing two results.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Replaces the content of an existing file, but the folder must already exist because QFile does
// not create it. A failed ASSERT leaves this helper only, not the calling test.
void makeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder\n");
}

} // namespace

using SettingsStoreTest = ConfigHomeTest;

// The second store is a new object, so what it reads has passed through the file and not through
// memory of the first.
TEST_F(SettingsStoreTest, ValuesKeepTheirTypesAcrossStores) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.openKey(tl::config::kKey, true));
        store.writeInteger("I", -123456);
        store.writeFloat("D", 2.5);
        store.writeString("S", QStringLiteral("/dev/ttyUSB0, 端口"));
        ASSERT_TRUE(store.closeKey());
    }
    SettingsStore store;
    ASSERT_TRUE(store.openKey(tl::config::kKey, false));
    EXPECT_TRUE(store.valueExists("I"));
    EXPECT_FALSE(store.valueExists("missing"));
    EXPECT_EQ(store.readInteger("I"), -123456);
    // 2.5 has an exact binary form and is stored as its raw bytes, so comparing with == is sound.
    EXPECT_EQ(store.readFloat("D"), 2.5);
    EXPECT_EQ(store.readString("S"), QStringLiteral("/dev/ttyUSB0, 端口"));
    // A value of another type does not read as a different type.
    EXPECT_EQ(store.readFloat("I"), std::nullopt);
    EXPECT_EQ(store.readInteger("D"), std::nullopt);
    EXPECT_EQ(store.readString("D"), std::nullopt);
    // A missing name and a value of the wrong type both read as nullopt; valueExists() is what
    // tells them apart.
    EXPECT_EQ(store.readInteger("missing"), std::nullopt);
    // The double is eight little-endian bytes: 2.5 = 0x4004000000000000.
    EXPECT_EQ(fileText("D"), QStringLiteral("@ByteArray(\\0\\0\\0\\0\\0\\0\\x4@)"));
    // Integers are stored as plain decimal text, unlike doubles.
    EXPECT_EQ(fileText("I"), QStringLiteral("-123456"));
}

// A failed open without creation must leave no trace, so the INI file is still absent afterwards.
TEST_F(SettingsStoreTest, OpeningWithoutCreationNeedsAnExistingKey) {
    SettingsStore store;
    EXPECT_FALSE(store.openKey(tl::config::kKey, false));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::iniFilePath()));
}

TEST_F(SettingsStoreTest, WritesWithoutAnOpenKeyAreIgnored) {
    SettingsStore store;
    store.writeInteger("I", 1);
    // Closing a store that was never opened counts as success, and the dropped write does not
    // create the file.
    EXPECT_TRUE(store.closeKey());
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::iniFilePath()));
}

// Each case makes a location that cannot hold the INI file; root cannot get around any of them.
struct UnwritableCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing and get
    // the folder as an argument.
    void (*prepare)(const QString& home);
    const char* configHome; //!< relative to the temporary folder
    const char* reason;     //!< the system's reason that failureReason() gives
};

// The obstacle moves one level down the path from row to row: above the configuration folder, the
// folder itself, the program folder, the INI file. The reason follows the obstacle: a file in the
// middle of a path gives "Not a directory", a file where the last folder should be made gives
// "File exists", and a folder in place of the file gives "Is a directory".
const UnwritableCase kUnwritable[] = {
    {"folder below a regular file", [](const QString& home) { makeFile(home + "/plain"); }, "plain/config",
     "Not a directory"},
    {"configuration folder is a regular file", [](const QString& home) { makeFile(home + "/config"); }, "config",
     "Not a directory"},
    {"program folder is a regular file",
     [](const QString& home) {
         // The parent folder is made first, since makeFile() cannot create it.
         QDir().mkpath(home + "/config");
         makeFile(home + "/config/Tracelynx");
     },
     "config", "File exists"},
    {"settings file is a folder", [](const QString& home) { QDir().mkpath(home + "/config/Tracelynx/tracelynx.ini"); },
     "config", "Is a directory"},
};

TEST_F(SettingsStoreTest, UnwritableLocationFailsToOpenAndStartAndIsSilentAtClose) {
    for (const auto& c : kUnwritable) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps the obstacle of one case out of the next.
        QTemporaryDir dir;
        c.prepare(dir.path());
        // This overrides the folder chosen by SetUp(); TearDown() later puts back the value saved
        // before the test.
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/" + c.configHome).toLocal8Bit());
        SettingsStore store;
        EXPECT_FALSE(store.openKey(tl::config::kKey, true));
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(store.failureReason().toStdString(), c.reason);
        EXPECT_EQ(tl::readStartupSettings(store), std::nullopt);
        EXPECT_EQ(store.failureReason().toStdString(), c.reason) << "readStartupSettings keeps the reason";
        tl::writeShutdownSettings(store, tl::ShutdownValues{});
        // isFile() is used instead of exists() because in the last row a folder already stands at
        // this path.
        EXPECT_FALSE(QFileInfo(SettingsStore::iniFilePath()).isFile());
    }
}

TEST_F(SettingsStoreTest, FileIsReplacedThroughATemporaryFile) {
    SettingsStore store;
    ASSERT_TRUE(store.openKey(tl::config::kKey, true));
    store.writeInteger("I", 1);
    ASSERT_TRUE(store.closeKey());
    const QString file = SettingsStore::iniFilePath();
    const ino_t before = inodeOf(file);
    // Without this check a failed stat() before the second write would let the inode comparison
    // below pass for no reason.
    ASSERT_NE(before, 0u);

    ASSERT_TRUE(store.openKey(tl::config::kKey, true));
    store.writeInteger("I", 2);
    ASSERT_TRUE(store.closeKey());
    // A rename puts a new inode in place; writing in place would keep the old one.
    EXPECT_NE(inodeOf(file), before);
    EXPECT_EQ(fileText("I"), QStringLiteral("2"));
    // Neither the probe of openKey nor the temporary file of the write stays behind.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"tracelynx.ini"});
}

TEST_F(SettingsStoreTest, DeletingTheParentKeyRemovesEverySetting) {
    SettingsStore store;
    // A first start fills the key, so there is something to delete.
    ASSERT_TRUE(tl::readStartupSettings(store).has_value());
    ASSERT_TRUE(store.openKey(tl::config::kKey, false));
    store.closeKey();

    EXPECT_TRUE(store.deleteKey(tl::config::kParentKey));
    EXPECT_FALSE(store.openKey(tl::config::kKey, false));
    // Deleting the parent takes the nested key with it, and neither can then be opened without
    // creation.
    EXPECT_FALSE(store.openKey(tl::config::kParentKey, false));
    EXPECT_EQ(fileText(tl::config::kLaunchCount), std::nullopt);
    // The next start finds no settings and begins again at one launch.
    const auto again = tl::readStartupSettings(store);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->launchCount, 1.0);
    // Deleting what is not there succeeds.
    EXPECT_TRUE(store.deleteKey("\\{00000000-0000-0000-0000-000000000000}"));
}

TEST_F(SettingsStoreTest, UnparsableFileIsStillUsedAndRewritten) {
    const QString file = SettingsStore::iniFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    makeFile(file);
    {
        QFile f(file);
        // Append keeps the line that makeFile() wrote, so the file holds text without "=", an
        // unclosed section and an entry with no name.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[broken\n=x\n");
    }
    SettingsStore store;
    const auto values = tl::readStartupSettings(store);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->launchCount, 1.0);
    // The default mask 7 can be read from the file, which shows that the start wrote its values
    // despite the broken content.
    EXPECT_EQ(fileText(tl::config::kChannelMask), QStringLiteral("7"));
}
