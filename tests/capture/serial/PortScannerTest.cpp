// Virtual port links in the per-user folder: listed by full path when their target exists.
#include "PortScanner.h"
#include "PtyMaster.h"
#include "VirtualPortDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace tl {
namespace {

// symlink() does not ask whether the target exists, which is how the tests make a stale link.
bool link(const QString& target, const QString& path) {
    return ::symlink(target.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
}

// Points XDG_STATE_HOME at a temporary folder for each test, so the user's own port links are
// neither seen nor changed.
class VirtualPorts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(state_.isValid());
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so
        // whether it was set is kept apart for TearDown().
        saved_ = qgetenv("XDG_STATE_HOME");
        hadState_ = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
        // Asked for only after the variable is changed. The folder itself is not created here;
        // tests that need it make it.
        portDir_ = QString::fromStdString(virtualPortDir());
        ASSERT_EQ(portDir_, state_.path() + QStringLiteral("/tracelynx/ports"));
    }
    void TearDown() override {
        if (hadState_)
            qputenv("XDG_STATE_HOME", saved_);
        else
            qunsetenv("XDG_STATE_HOME");
    }

    QTemporaryDir state_;
    QString portDir_;
    QByteArray saved_;
    bool hadState_ = false;
};

TEST_F(VirtualPorts, MissingFolderListsNothing) {
    EXPECT_TRUE(PortScanner::virtualPorts(portDir_).isEmpty());
    // The real ports differ from machine to machine, so the expected list is built from them;
    // without any, the list holds one placeholder entry.
    const QStringList system = PortScanner::systemPorts();
    EXPECT_EQ(PortScanner::scan().entries(), system.isEmpty() ? QStringList{PortList::noPortEntry()} : system);
}

TEST_F(VirtualPorts, LiveLinksListedStaleAndPlainEntriesSkipped) {
    ASSERT_TRUE(QDir().mkpath(portDir_));
    test::PtyMaster simulator, emulator;
    ASSERT_TRUE(simulator.valid() && emulator.valid());
    const QString dir = portDir_ + QLatin1Char('/');
    ASSERT_TRUE(link(simulator.slavePath(), dir + QStringLiteral("sim")));
    ASSERT_TRUE(link(emulator.slavePath(), dir + QStringLiteral("qemu")));
    ASSERT_TRUE(link(dir + QStringLiteral("gone-target"), dir + QStringLiteral("stale")));
    QFile plain(dir + QStringLiteral("notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("subdir")));

    // "sim" was linked first, yet "qemu" is expected first: the order is by name, not by creation.
    const QStringList expected{dir + QStringLiteral("qemu"), dir + QStringLiteral("sim")};
    EXPECT_EQ(PortScanner::virtualPorts(portDir_), expected);

    const PortList list = PortScanner::scan();
    const QStringList system = PortScanner::systemPorts();
    EXPECT_EQ(list.entries(), expected + system) << "virtual ports are listed first";
    // Two virtual ports come before the system ones, so the last index is 2 + size - 1; without
    // system ports it is 1, the entry of "sim".
    EXPECT_EQ(list.lastPortIndex(), system.size() + 1);
    EXPECT_TRUE(list.hasPorts());
    EXPECT_EQ(list.restoreIndex(dir + QStringLiteral("sim")), 1);
}

TEST_F(VirtualPorts, LinkWhoseDeviceVanishedIsDroppedAtTheNextScan) {
    ASSERT_TRUE(QDir().mkpath(portDir_));
    const QString path = portDir_ + QStringLiteral("/sim");
    {
        test::PtyMaster simulator;
        ASSERT_TRUE(simulator.valid());
        ASSERT_TRUE(link(simulator.slavePath(), path));
        EXPECT_EQ(PortScanner::virtualPorts(portDir_), QStringList{path});
    } // the master closes: its slave node disappears, the link stays behind
    // isSymLink() looks at the link itself, so it holds although the target is gone.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(PortScanner::virtualPorts(portDir_).isEmpty());
}

// On a machine without serial ports the loop has nothing to check and the test passes.
TEST(SystemPorts, AreDeviceLocations) {
    for (const QString& port : PortScanner::systemPorts())
        EXPECT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
}

} // namespace
} // namespace tl
