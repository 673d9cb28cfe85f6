// tracelynx-devsim's command line and its link in the virtual port folder.
#include "ChildProcess.h"
#include "TtyReader.h"
#include "Waveforms.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tl::test::ChildProcess;
using tl::test::deadlineIn;
namespace fs = std::filesystem;

// A scratch folder that lives as long as the object and is removed with its contents. The tests
// declare it before the ChildProcess that uses it, so by reverse destruction the child is killed
// and reaped before its folder goes away.
class TempStateHome {
public:
    TempStateHome() {
        std::string tmpl = (fs::temp_directory_path() / "devsim-state-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs the
        // writable buffer of a local string.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempStateHome() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class DevSimLink : public testing::TestWithParam<int> {};

TEST_P(DevSimLink, AppearsWhileRunningAndGoesOnSignal) {
    TempStateHome state;
    // XDG_STATE_HOME points the simulator at the scratch folder, so the link it makes stays out of
    // the user's own state folder.
    ChildProcess sim({TL_DEVSIM_PATH, "--waves", "sine", "--rate", "200"}, {{"XDG_STATE_HOME", state.path()}});
    // The first line on stdout is the port's path. Reading it also serves as the wait for
    // start-up, as the link is examined right afterwards without another wait.
    const auto path = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(path.has_value());

    const fs::path dir = state.path() / "tracelynx" / "ports";
    const fs::path link = dir / ("devsim-" + std::to_string(sim.pid()));
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path(*path));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; what remains must give access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    {
        tl::test::TtyReader reader(link.string());                   // the link is a usable port name
        EXPECT_GE(reader.readFrames(5, deadlineIn(10s)).size(), 5u); // one read may complete a sixth
    }
    sim.signal(GetParam());
    // wait() reports 128 + signal number for a child that a signal killed, 130 for SIGINT and 143
    // for SIGTERM. A status of 0 therefore shows that the simulator caught the signal and left by
    // its normal exit.
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
    // symlink_status looks at the link itself. A plain exists() follows it and would also be false
    // for a link left dangling after its pseudo-terminal had closed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_NE(sim.drainStderr(deadlineIn(1s)).find("tracelynx-devsim: sent "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, DevSimLink, testing::Values(SIGINT, SIGTERM));

TEST(DevSimCommand, HelpExplainsEveryOption) {
    ChildProcess sim({TL_DEVSIM_PATH, "--help"});
    std::string help;
    // The loop ends at end of stream, when the child closes stdout; the deadline is renewed for
    // every line.
    while (auto line = sim.readStdoutLine(deadlineIn(10s))) {
        help += *line + "\n";
    }
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
    for (const char* option :
         {"--channels", "--waves", "--rate", "--silence-us", "--split", "--split-gap-us", "--merge", "--garbage",
          "--count", "--duration", "--port", "--baud", "--no-link", "--quiet", "--replay", "--speed", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(DevSimCommand, RefusesUnusableArguments) {
    // The cases cover numbers outside the range, trailing characters after a number, an unknown
    // set name, an empty value, an unknown option, an option lacking its value and a stray word.
    const std::vector<std::vector<std::string>> cases = {
        {"--channels", "0"},   {"--channels", "11"}, {"--channels", "3x"},
        {"--waves", "square"}, {"--rate", "-1"},     {"--silence-us", ""},
        {"--bogus"},           {"--count"},          {"stray"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv{TL_DEVSIM_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess sim(argv);
        // A simulator that accepted the arguments and kept running would make wait() return
        // nullopt, which also differs from 2.
        EXPECT_EQ(sim.wait(deadlineIn(10s)), 2) << args[0];
        EXPECT_FALSE(sim.readStdoutLine(deadlineIn(1s)).has_value()) << args[0] << ": printed a port";
    }
}

TEST(DevSimCommand, WritesIntoAGivenDevicePath) {
    TempStateHome dir;
    const fs::path file = dir.path() / "capture.bin";
    {
        // Created empty beforehand, so the size checked at the end counts just what the simulator
        // wrote.
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ChildProcess sim({TL_DEVSIM_PATH, "--port", file.string(), "--channels", "2", "--rate", "0", "--silence-us", "0",
                      "--count", "25", "--quiet"});
    const auto path = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, file.string());
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
    // A frame takes four bytes per channel and two more: 4 * 2 + 2 = 10 bytes for two channels, so
    // 25 frames make 250.
    EXPECT_EQ(fs::file_size(file), 25u * 10u);
}

#ifdef TL_SOCAT_PATH
// A serial device path given with --port: one end of a socat pair, read at the other end.
TEST(DevSimCommand, StreamsThroughASocatLoopback) {
    TempStateHome dir;
    const fs::path a = dir.path() / "ttyA";
    const fs::path b = dir.path() / "ttyB";
    ChildProcess socat({TL_SOCAT_PATH, "pty,raw,echo=0,link=" + a.string(), "pty,raw,echo=0,link=" + b.string()});
    const auto until = deadlineIn(10s);
    // exists() follows links, so this waits until both names lead to a terminal that is really
    // there.
    while (!(fs::exists(a) && fs::exists(b)) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(fs::exists(a) && fs::exists(b)) << "socat made no pair";

    // The far end is opened before the simulator starts, because the comparison below expects
    // frames[0] to be the first frame sent.
    tl::test::TtyReader reader(b.string());
    ChildProcess sim({TL_DEVSIM_PATH, "--port", a.string(), "--baud", "9600", "--waves", "hostile", "--channels", "6",
                      "--rate", "0", "--silence-us", "100", "--quiet"});
    const auto path = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, a.string());
    const auto& frames = reader.readFrames(50, deadlineIn(30s));
    ASSERT_GE(frames.size(), 50u);
    tl::Waveforms waves(tl::Waveforms::Set::Hostile);
    for (std::size_t i = 0; i < 50; ++i) {
        // One call per frame keeps this generator in step with the simulator's, so it must run
        // even if a frame's values were not looked at.
        const auto values = waves.next();
        ASSERT_EQ(frames[i].bits.size(), 6u);
        for (std::size_t c = 0; c < 6; ++c) {
            // Compared as bits, since a NaN is unequal to itself and 0.0 equals -0.0 when compared
            // as floats.
            ASSERT_EQ(frames[i].bits[c], std::bit_cast<std::uint32_t>(values[c])) << "frame " << i;
        }
    }
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
}
#endif

} // namespace
