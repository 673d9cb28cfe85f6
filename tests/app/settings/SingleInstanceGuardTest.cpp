// The single-instance guard between real processes.
#include "SingleInstanceGuard.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the probe program as separate processes that share one temporary runtime folder, so the
// probes of one test compete for the same lock file without touching a lock of the user's session.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.isValid()); }

    std::unique_ptr<QProcess> start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(TL_INSTANCE_PROBE), {});
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // Starts a probe and waits for its first line.
    std::pair<std::unique_ptr<QProcess>, QByteArray> startAndRead() {
        auto process = start();
        // Waits until a whole line is there or the process has ended. A busy probe exits right
        // after printing, and its output can still be read then.
        while (!process->canReadLine() && process->state() != QProcess::NotRunning)
            process->waitForReadyRead(10000);
        const QByteArray line = process->readLine().trimmed();
        return {std::move(process), line};
    }

    // Closing the channel ends the probe's stdin, so a holder returns from getline(), releases the
    // guard and exits with 0. A busy probe has ended by itself with 3.
    static int finish(QProcess& process) {
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(10000));
        return process.exitCode();
    }

    QTemporaryDir runtime;
};

} // namespace

TEST_F(SingleInstanceTest, SecondProcessIsRefusedWhileTheFirstRuns) {
    auto [first, firstLine] = startAndRead();
    ASSERT_TRUE(firstLine.startsWith("held ")) << firstLine.constData();
    // mid(5) skips "held " and leaves the path of the lock file.
    EXPECT_EQ(QString::fromLocal8Bit(firstLine.mid(5)), runtime.path() + "/SingleApp.lock");

    auto [second, secondLine] = startAndRead();
    EXPECT_EQ(secondLine, "busy");
    EXPECT_EQ(finish(*second), 3);
    EXPECT_EQ(first->state(), QProcess::Running); // the running copy is not disturbed

    EXPECT_EQ(finish(*first), 0);
    // With the first process gone the same lock must be free again.
    auto [third, thirdLine] = startAndRead();
    EXPECT_TRUE(thirdLine.startsWith("held ")) << thirdLine.constData();
    EXPECT_EQ(finish(*third), 0);
}

TEST_F(SingleInstanceTest, LockOfAKilledProcessIsTakenOver) {
    auto [first, firstLine] = startAndRead();
    ASSERT_TRUE(firstLine.startsWith("held "));
    // kill() gives the probe no chance to run the guard's destructor, so the lock file is not
    // cleaned up.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(runtime.path() + "/SingleApp.lock")); // left behind by the killed process

    auto [next, nextLine] = startAndRead();
    EXPECT_TRUE(nextLine.startsWith("held ")) << nextLine.constData();
    EXPECT_EQ(finish(*next), 0);
}

TEST_F(SingleInstanceTest, GuardInThisProcessRefusesAProbe) {
    // Set before the guard is made, so that this process and the probe look for the lock in the
    // same folder.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        tl::SingleInstanceGuard guard;
        ASSERT_TRUE(guard.tryAcquire());
        EXPECT_TRUE(guard.tryAcquire()); // asking again keeps it
        auto [probe, line] = startAndRead();
        EXPECT_EQ(line, "busy");
        EXPECT_EQ(finish(*probe), 3);
    }
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + "/SingleApp.lock")); // released with the guard
    qunsetenv("XDG_RUNTIME_DIR");
}
