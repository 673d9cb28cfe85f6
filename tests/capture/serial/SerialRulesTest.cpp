// Port list composition, selection restore, line timing rules and the open error texts.
#include "PortList.h"
#include "PtyMaster.h"
#include "SerialErrorText.h"
#include "SerialSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tl {
namespace {

// With nothing found, the placeholder takes index 0, which is both the last index and the restored
// one, even when the remembered text is the placeholder itself. The index therefore cannot show
// that there is no port; hasPorts() does.
TEST(PortList, EmptyScanGivesThePlaceholderOnly) {
    const PortList list(QStringList{});
    EXPECT_EQ(list.entries(), QStringList{QStringLiteral("无可用端口!")});
    EXPECT_EQ(list.lastPortIndex(), 0);
    EXPECT_FALSE(list.hasPorts());
    EXPECT_EQ(list.restoreIndex(QStringLiteral("无可用端口!")), 0);
}

// The repeated COM5 must survive and COM5 must stay ahead of COM3, so neither sorting nor removing
// duplicates is allowed. Four entries make 3 the last index.
TEST(PortList, KeepsScanOrderUnsortedAndUnfiltered) {
    const QStringList found{QStringLiteral("COM5"), QStringLiteral("COM3"), QStringLiteral("COM5"),
                            QStringLiteral("/dev/ttyUSB0")};
    const PortList list(found);
    EXPECT_EQ(list.entries(), found);
    EXPECT_EQ(list.lastPortIndex(), 3);
    EXPECT_TRUE(list.hasPorts());
}

// One row for restoreIndex(): the scan result, the text saved earlier, and the index into the
// entries that must come back.
struct RestoreCase {
    QStringList found;
    QString remembered;
    int expected;
};

// Index 0 stands for a match on the first entry as well as for no match, so only the rows
// expecting 1 or 2 prove that the search found something. With COM3, COM5, COM5 the answer is 1,
// not 2.
TEST(PortList, RestoreSelection) {
    const QString com3 = QStringLiteral("COM3"), com5 = QStringLiteral("COM5");
    const RestoreCase cases[] = {
        {{com3, com5}, com5, 1},                         // remembered port present
        {{com3, com5}, com3, 0},                         // it is the first entry
        {{com3, com5}, QStringLiteral("COM7"), 0},       // absent: entry 0
        {{com3, com5}, QStringLiteral("com5"), 0},       // case-sensitive
        {{com3, com5}, QStringLiteral("COM5 "), 0},      // exact
        {{com5}, com5, 0},                               // one port: always 0
        {{com3}, QStringLiteral("COM9"), 0},             //
        {{com3, com5, com5}, com5, 1},                   // first match wins
        {{com3, QStringLiteral("COM4"), com5}, com5, 2}, // the last entry is compared too
        {{}, com5, 0},                                   // no port
        {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyACM0")}, QStringLiteral("/dev/ttyACM0"), 1},
    };
    for (const RestoreCase& c : cases) {
        const PortList list(c.found);
        EXPECT_EQ(list.restoreIndex(c.remembered), c.expected)
            << c.found.join(QLatin1Char(',')).toStdString() << " / " << c.remembered.toStdString();
    }
}

TEST(SerialSettings, BaudList) {
    const QStringList expected{"4800", "9600", "19200", "38400", "57600", "115200", "128000", "256000"};
    EXPECT_EQ(SerialSettings::baudRates(), expected);
    // The default is kept as a position, so adding or moving a rate ahead of it changes which rate
    // it names. Here index 6 gives 128000, the same rate that baudFromText() falls back to.
    EXPECT_EQ(SerialSettings::baudRates().at(SerialSettings::kDefaultBaudIndex), QStringLiteral("128000"));
}

// The whole text must be a positive integer, otherwise 128000 is used: "9600x" is not cut to 9600,
// and "0" and "-9600" are turned down although they are numbers. The rate need not be in the list,
// as 2000000 shows.
TEST(SerialSettings, BaudFromText) {
    const std::pair<const char*, int> cases[] = {
        {"4800", 4800},  {"115200", 115200}, {"256000", 256000}, {"2000000", 2000000}, {"", 128000},
        {"abc", 128000}, {"9600x", 128000},  {"0", 128000},      {"-9600", 128000},    {"96.00", 128000},
    };
    for (const auto& [text, baud] : cases)
        EXPECT_EQ(SerialSettings::baudFromText(QString::fromLatin1(text)), baud) << text;
}

// The step lies just above 9600, which still belongs to the slow side: 9600 gives 20 and 40 ms,
// 9601 gives 1 and 20 ms. On either side the rate makes no further difference, from 300 up to
// 2000000.
TEST(SerialSettings, ReadIntervalAndCollectLimit) {
    struct Case {
        int baud, intervalMs, limitMs;
    };
    const Case cases[] = {{300, 20, 40},   {4800, 20, 40},  {9600, 20, 40},  {9601, 1, 20},
                          {19200, 1, 20},  {38400, 1, 20},  {57600, 1, 20},  {115200, 1, 20},
                          {128000, 1, 20}, {256000, 1, 20}, {2000000, 1, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(SerialSettings::readIntervalMs(c.baud), c.intervalMs) << c.baud;
        EXPECT_EQ(SerialSettings::collectLimitMs(c.baud), c.limitMs) << c.baud;
    }
}

TEST(SerialErrorText, FixedTexts) {
    EXPECT_EQ(SerialErrorText::openError(), QStringLiteral("端口打开错误！"));
    // The trailing space belongs to the expected text; trimming it breaks the comparison.
    EXPECT_EQ(SerialErrorText::notCommHandle(), QStringLiteral("File handle is not a comm handle "));
    EXPECT_EQ(SerialErrorText::noPermission(QStringLiteral("dialout")),
              QStringLiteral("当前用户无权访问该端口（请将用户加入 dialout 组）。"));
    EXPECT_EQ(SerialErrorText::busy(), QStringLiteral("该端口正被其他程序占用。"));
}

// Each row fills OpenFailure in the order error, exists, accessDenied, terminal, group. A
// permission error yields the group hint when access is denied and the busy text otherwise, each
// on a second line. An unsupported operation gives the handle text alone, without the general
// line, and only if the path is no terminal.
TEST(SerialErrorText, ForOpenFailure) {
    const QString open = QStringLiteral("端口打开错误！");
    const QString nl = QStringLiteral("\n");
    struct Case {
        OpenFailure failure;
        QString expected;
    };
    const Case cases[] = {
        {{QSerialPort::DeviceNotFoundError, false, false, true, {}}, open},
        {{QSerialPort::DeviceNotFoundError, true, false, true, {}}, open},
        {{QSerialPort::PermissionError, true, true, true, QStringLiteral("dialout")},
         open + nl + QStringLiteral("当前用户无权访问该端口（请将用户加入 dialout 组）。")},
        {{QSerialPort::PermissionError, true, true, true, QStringLiteral("uucp")},
         open + nl + QStringLiteral("当前用户无权访问该端口（请将用户加入 uucp 组）。")},
        {{QSerialPort::PermissionError, true, false, true, {}}, open + nl + QStringLiteral("该端口正被其他程序占用。")},
        {{QSerialPort::UnsupportedOperationError, true, false, false, {}},
         QStringLiteral("File handle is not a comm handle ")},
        {{QSerialPort::UnsupportedOperationError, true, false, true, {}}, open},
        {{QSerialPort::UnknownError, true, false, true, {}}, open},
        {{QSerialPort::OpenError, true, false, true, {}}, open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialErrorText::forOpenFailure(c.failure), c.expected) << c.expected.toStdString();
}

// A bare name is looked up under /dev, while an absolute path passes through unchanged, even
// outside /dev.
TEST(SerialErrorText, SystemLocation) {
    EXPECT_EQ(SerialErrorText::systemLocation(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialErrorText::systemLocation(QStringLiteral("/dev/pts/3")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(SerialErrorText::systemLocation(QStringLiteral("/tmp/x/ttyA")), QStringLiteral("/tmp/x/ttyA"));
}

TEST(SerialErrorText, ProbeRealDevices) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regular = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The pty has to stay open until the loop is over, because its slave path exists only as long
    // as the master does.
    test::PtyMaster pty;
    ASSERT_TRUE(pty.valid());

    struct Case {
        QString path;
        QSerialPort::SerialPortError error;
        bool exists, terminal;
    };
    // A missing path still counts as a terminal, so it is not mistaken for a file of the wrong
    // kind. The pty row passes in PermissionError for a device this process may open: accessDenied
    // must stay false, which forOpenFailure() then words as a busy port.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing")), QSerialPort::DeviceNotFoundError, false, true},
        {regular, QSerialPort::UnsupportedOperationError, true, false},
        {dir.path(), QSerialPort::UnsupportedOperationError, true, false},
        {QStringLiteral("/dev/null"), QSerialPort::UnsupportedOperationError, true, false},
        {pty.slavePath(), QSerialPort::PermissionError, true, true},
    };
    for (const Case& c : cases) {
        const OpenFailure f = SerialErrorText::probe(c.path, c.error);
        EXPECT_EQ(f.exists, c.exists) << c.path.toStdString();
        EXPECT_EQ(f.terminal, c.terminal) << c.path.toStdString();
        EXPECT_FALSE(f.accessDenied) << c.path.toStdString();
    }
    // The bare name must resolve to /dev/null for its group to be found, and the group is filled
    // in although access is not denied.
    EXPECT_EQ(SerialErrorText::probe(QStringLiteral("null"), QSerialPort::UnsupportedOperationError).group,
              QStringLiteral("root"));
}

// A user outside the device's group is told which group to join. Needs root to become that user.
TEST(SerialErrorText, ProbeNamesTheGroupOfADeniedDevice) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    test::PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    const QByteArray path = pty.slavePath().toLocal8Bit();
    // Mode 0660 leaves nothing for other users, so a process that is neither the owner nor in the
    // group is denied.
    ASSERT_EQ(::chmod(path.constData(), 0660), 0);
    const group* owner = ::getgrgid(5);
    ASSERT_NE(owner, nullptr);
    // getgrgid() returns storage that a later lookup may overwrite, so the name is copied here for
    // the expected text.
    const QString groupName = QString::fromLocal8Bit(owner->gr_name);
    ASSERT_EQ(::chown(path.constData(), 0, owner->gr_gid), 0);

    // Giving up root with setuid() cannot be undone in this process, so a child does it and the
    // test runner keeps its rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once setuid() has dropped root, setgid() would no longer be
        // permitted.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        // Failed assertions in the child would not reach the parent's results, so the exit code
        // carries the verdict: 10 for a failed switch of user, 11 for access not reported as
        // denied, 12 for a wrong text, 0 for success. _exit() also keeps the child from going on
        // with the remaining tests.
        const OpenFailure f = SerialErrorText::probe(pty.slavePath(), QSerialPort::PermissionError);
        const QString text = SerialErrorText::forOpenFailure(f);
        const QString expected =
            QStringLiteral("端口打开错误！\n当前用户无权访问该端口（请将用户加入 %1 组）。").arg(groupName);
        ::_exit(!f.accessDenied ? 11 : text != expected ? 12 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child ended by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace tl
