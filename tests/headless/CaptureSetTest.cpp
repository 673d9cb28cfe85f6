// tracelynx-capture --set against a real pseudo-terminal standing in for the device: what is sent and when,
// the device's answers in the report and the exit status, and a port that refuses writing.
#include "CaptureChild.h"
#include "ChildProcess.h"
#include "FrameBytes.h"
#include "PtyMaster.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::deadlineIn;
using test::PtyMaster;

/// The set command for variable `id`: 0x40, id, the little-endian single, 0x29.
QByteArray setCommand(int id, float value) {
    char bytes[7] = {0x40, char(id), 0, 0, 0, 0, 0x29};
    std::memcpy(bytes + 2, &value, 4);
    return QByteArray(bytes, 7);
}

/// The terminal in raw mode without echo, as the port leaves it when it closes (it restores what it found):
/// frames written after the program ended must not come back as if the program had sent them.
void makeRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << path;
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::cfmakeraw(&t);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
}

class CaptureSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("tl-set-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        out = (dir / "out.csv").string();
        ASSERT_TRUE(pty.valid());
        makeRaw(pty.slavePath().toStdString());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> command(std::vector<std::string> extra) const {
        std::vector<std::string> argv{kProgram, "--port", pty.slavePath().toStdString(), "--out", out};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    /// Frames one by one until the child ends (or 20 s); its exit status.
    std::optional<int> streamUntilExit(ChildProcess& child, int from = 0) {
        std::optional<int> status;
        const auto end = std::chrono::steady_clock::now() + 20s;
        for (int i = from; !(status = child.wait(deadlineIn(0ms))) && std::chrono::steady_clock::now() < end; ++i) {
            if (!pty.write(frameBytes(i)))
                break;
            std::this_thread::sleep_for(1ms);
        }
        return status ? status : child.wait(deadlineIn(10s));
    }

    std::filesystem::path dir;
    std::string out;
    PtyMaster pty;
};

// By id the command goes out as soon as the port is open, once; nothing answers, so the file is written and
// the status says the set was not acknowledged.
TEST_F(CaptureSetTest, ById_IsSentOnceAtOpenAndUnansweredGivesStatusThree) {
    ChildProcess child(command({"--frames", "200", "--set", "3=1.5"}));
    EXPECT_EQ(pty.read(7, 10000), setCommand(3, 1.5f));
    const auto status = streamUntilExit(child);
    const std::string err = child.drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 3) << err;
    EXPECT_NE(err.find("--set 3=1.5: sent to variable 3, not acknowledged"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(pty.read(1, 200), QByteArray()) << "sent once only";
}

// By name the command waits for the description; an ack, a nak and a name never described are each reported.
TEST_F(CaptureSetTest, ByName_WaitsForTheDescriptionAndEachAnswerIsReported) {
    ChildProcess child(
        command({"--format", "auto", "--frames", "400", "--set", "gain=2", "--set", "9=4", "--set", "kp=1"}));
    EXPECT_EQ(pty.read(7, 10000), setCommand(9, 4.f)) << "by id: at once";
    EXPECT_EQ(pty.read(7, 300), QByteArray()) << "gain is not described yet";
    QByteArray described = "#TLX ch=1 name=temp unit=degC\r\n#TLX var=1 name=gain value=1\r\n";
    for (int i = 0; i < 10; ++i)
        described += frameBytes(i);
    ASSERT_TRUE(pty.write(described));
    EXPECT_EQ(pty.read(7, 10000), setCommand(1, 2.f));
    ASSERT_TRUE(pty.write("#TLX ack var=1 value=2\r\n#TLX nak var=9\r\n"));
    const auto status = streamUntilExit(child, 10);
    const std::string err = child.drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 3) << err;
    for (const char* line :
         {"--set gain=2: acknowledged, variable 1 holds 2\n", "--set 9=4: the device has no variable 9\n",
          "--set kp=1: not sent, the device described no variable of that name\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " in:\n" << err;
}

// A port the user may read but not write (run as an unprivileged user, since root may write any device): the
// capture goes on read-only, and the set is reported as not sent with the reason.
TEST_F(CaptureSetTest, AReadOnlyPortStillCapturesAndTheSetIsNotSent) {
    constexpr uid_t kNobody = 65534;
    const std::string slave = pty.slavePath().toStdString();
    ASSERT_EQ(::chown(slave.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(slave.c_str(), 0400), 0);
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::vector<std::string> argv{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (std::string& a : command({"--frames", "150", "--set", "1=1"}))
        argv.push_back(std::move(a));
    ChildProcess child(argv, {{"HOME", dir.string()}});
    ASSERT_TRUE(waitForReader(child)); // earlier bytes would be discarded at the open
    const auto status = streamUntilExit(child);
    const std::string err = child.drainStderr(deadlineIn(2s));
    EXPECT_EQ(status, 3) << err;
    EXPECT_NE(err.find("--set 1=1: not sent, the link cannot send: "), std::string::npos) << err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex(R"(samples (\d+))"))) << err;
    EXPECT_EQ(m[1], "150");
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(pty.read(1, 200), QByteArray()) << "nothing was written to the port";
}

} // namespace
} // namespace tl
