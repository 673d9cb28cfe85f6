// Files are replaced only by complete new contents; every failure is reported and leaves nothing behind.
#include "ByteSink.h"
#include "SafeFileWrite.h"
#include "TestDisks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace tl {
namespace {

// A file that cannot be opened reads as empty, so a lost target fails the comparison with the old
// content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Writes `blocks` blocks of 64 KiB.
std::function<bool(ByteSink&)> blocks(int count, char fill) {
    // The count and fill byte are captured by value, because the writer runs after this function
    // has returned. It gives up at the first block the sink refuses and passes the failure on.
    return [=](ByteSink& sink) {
        const std::string block(1 << 16, fill);
        for (int i = 0; i < count; ++i)
            if (!sink.write(block))
                return false;
        return true;
    };
}

class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("data.csv"));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the good old content\r\n");
    }
    /// Only the target (or nothing else) is left in the folder.
    void expectOnly(const QStringList& names) {
        // Hidden entries are listed too, so a leftover temporary file is noticed even if its name
        // starts with a dot.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  names);
    }
    QTemporaryDir dir;
    QString target;
};

TEST_F(SafeWriteTest, ReplacesTheFileWhenComplete) {
    // An empty string means success; any other result is the reason for the failure.
    EXPECT_EQ(writeFileSafely(target, blocks(3, 'a')), QString());
    EXPECT_EQ(readAll(target), QByteArray(3 << 16, 'a'));
    expectOnly({QStringLiteral("data.csv")});
}

TEST_F(SafeWriteTest, AWriterThatStopsLeavesTheOldFile) {
    // The write is carried out first and the result is then forced to false, so the writer fails
    // after some bytes have already been handed over.
    const QString reason = writeFileSafely(target, [](ByteSink& sink) { return sink.write("partial") && false; });
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readAll(target), "the good old content\r\n");
    expectOnly({QStringLiteral("data.csv")});
}

// A full disk, simulated by the process's file size limit: writes beyond it fail with EFBIG.
TEST_F(SafeWriteTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write goes beyond the limit. Ignored, it lets
    // the write fail with an error that the code under test can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The limit is 256 KiB and the writer wants 16 blocks of 64 KiB, 1 MiB in all, so the fifth
    // block no longer fits. Only the soft limit is lowered, so it can be raised again without
    // special rights.
    small.rlim_cur = 1 << 18;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = writeFileSafely(target, blocks(16, 'b'));
    // The limit applies to the whole process, so it is lifted before any check can fail or write
    // output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readAll(target), "the good old content\r\n");
    expectOnly({QStringLiteral("data.csv")});
}

// A real full disk: a tmpfs of 256 KiB holding the old file; the new content does not fit.
TEST(SafeWriteFullDiskTest, AFullTmpfsLeavesTheOldFileAndNamesTheReason) {
    test::SmallTmpfs disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here; the file size limit test covers the path";
    const QString target = disk.folder() + QStringLiteral("data.csv");
    {
        // The inner scope closes the file, so the old content has been written out before the disk
        // is filled.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the good old content\r\n");
    }
    // Both ways of saving are tried: one streams into a sink, the other gives the writer the path
    // of a temporary file to fill.
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture writer" : "layout writer");
        const QString reason = picture ? replaceFileSafely(target,
                                                           [](const QString& temp) {
                                                               QFile f(temp);
                                                               const QByteArray block(1 << 16, 'p');
                                                               if (!f.open(QIODevice::WriteOnly))
                                                                   return false;
                                                               for (int i = 0; i < 16; ++i)
                                                                   if (f.write(block) != block.size())
                                                                       return false;
                                                               // QFile buffers its writes, so a full disk may only
                                                               // become visible when the buffer is flushed.
                                                               return f.flush();
                                                           })
                                       : writeFileSafely(target, blocks(16, 'b'));
        EXPECT_FALSE(reason.isEmpty());
        // The picture writer reports only true or false, so the text about missing space is
        // expected from the sink alone.
        if (!picture) {
            EXPECT_TRUE(reason.contains(QStringLiteral("space"), Qt::CaseInsensitive)) << reason.toStdString();
        }
        EXPECT_EQ(readAll(target), "the good old content\r\n");
        EXPECT_EQ(QDir(disk.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("data.csv")});
    }
}

struct PathCase {
    const char* name;
    QString path;
};

TEST_F(SafeWriteTest, PathsThatCannotBeWrittenAreReported) {
    QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
    // If the current user can write everywhere, this folder is not usable, and the last case then
    // repeats the path under /proc.
    test::UnwritableFolder readOnly;
    const PathCase cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("none/data.csv"))},
        {"a folder under a file", dir.filePath(QStringLiteral("data.csv/x.csv"))},
        {"the target is a folder", dir.filePath(QStringLiteral("folder.csv"))},
        {"a folder of the kernel's", QStringLiteral("/proc/tl_data.csv")},
        {"a folder this user may not write",
         readOnly.usable() ? readOnly.folder() + QStringLiteral("data.csv") : QStringLiteral("/proc/tl_data.csv")},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeFileSafely(c.path, blocks(1, 'c')).isEmpty());
        EXPECT_FALSE(replaceFileSafely(c.path, [](const QString& temp) {
                         QFile f(temp);
                         return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
                     }).isEmpty());
    }
    // The missing folder must not have been created along the way, and no temporary file may
    // remain beside the target.
    expectOnly({QStringLiteral("data.csv"), QStringLiteral("folder.csv")});
    EXPECT_EQ(readAll(target), "the good old content\r\n");
    if (readOnly.usable()) {
        EXPECT_TRUE(QDir(readOnly.folder()).isEmpty());
    }
}

TEST_F(SafeWriteTest, APictureWriterThatFailsLeavesNoTemporaryFile) {
    EXPECT_FALSE(replaceFileSafely(target, [](const QString&) { return false; }).isEmpty());
    EXPECT_EQ(readAll(target), "the good old content\r\n");
    expectOnly({QStringLiteral("data.csv")});
    // The same call with a working writer shows that the failure before it did not block later
    // saves.
    EXPECT_TRUE(replaceFileSafely(target, [](const QString& temp) {
                    QFile f(temp);
                    return f.open(QIODevice::WriteOnly) && f.write("new") == 3;
                }).isEmpty());
    EXPECT_EQ(readAll(target), "new");
    // Temporary files are commonly created for their owner alone. The finished file must be
    // readable by others as well.
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOther);
}

} // namespace
} // namespace tl
