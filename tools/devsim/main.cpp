// tracelynx-devsim: a device that streams Tracelynx channel frames into a pseudo-terminal or serial port.
#include "DevSimOptions.h"
#include "FramePort.h"
#include "FrameStreamer.h"
#include "PortLink.h"
#include "RecordingPlayer.h"
#include "VirtualPortDir.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

// The one thing the handler touches. The streamer and the player hold references to it and poll
// it.
volatile std::sig_atomic_t g_stop = 0;

void onStopSignal(int) {
    g_stop = 1;
}

void installHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocking call returns at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // With SIGPIPE ignored, writing to a closed pipe fails with an error that FramePort::write()
    // turns into an exception, so main() still cleans up.
    std::signal(SIGPIPE, SIG_IGN);
}

void printReport(const char* prefix, const tl::DevSimReport& r) {
    std::fprintf(stderr, "%s%llu frames, %llu bytes in %.1f s (split %llu, merged bursts %llu, garbage bursts %llu)\n",
                 prefix, static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.bytes), r.seconds,
                 static_cast<unsigned long long>(r.split), static_cast<unsigned long long>(r.merged),
                 static_cast<unsigned long long>(r.garbageBursts));
}

} // namespace

// Returns 0 after a normal run, including one ended by a signal, 1 for a runtime error or a
// damaged recording, and 2 for bad arguments.
int main(int argc, char** argv) {
    const tl::DevSimCommand cmd = tl::parseDevSimCommand(argc, argv);
    if (cmd.help) {
        std::fputs(tl::devSimHelp(argv[0]).c_str(), stdout);
        return 0;
    }
    if (!cmd.error.empty()) {
        std::fprintf(stderr, "tracelynx-devsim: %s\nTry '%s --help'.\n", cmd.error.c_str(), argv[0]);
        return 2;
    }
    const tl::DevSimOptions& o = cmd.options;
    // Installed before the port and link exist, so an interrupt ends the loops and lets the
    // destructors remove the link instead of killing the process.
    installHandlers();
    try {
        tl::FramePort port = o.device.empty() ? tl::FramePort::openPty() : tl::FramePort::openDevice(o.device, o.baud);
        // Declared after the port and therefore destroyed before it: the link is gone by the time
        // the pty closes.
        std::optional<tl::PortLink> link;
        if (port.isPty() && o.link) {
            // The link is a convenience, so its failure is reported and streaming goes on. The pid
            // in the name keeps simulators running side by side apart.
            try {
                link.emplace(tl::virtualPortDir(), "devsim-" + std::to_string(::getpid()), port.path());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tracelynx-devsim: no port link: %s\n", e.what());
            }
        }
        // Standard output carries just the path, so a script can read it; messages go to stderr.
        // The flush matters when stdout is a pipe, which is buffered in blocks.
        std::printf("%s\n", port.path().c_str());
        std::fflush(stdout);
        if (!o.quiet) {
            if (!o.replay.empty())
                std::fprintf(stderr, "tracelynx-devsim: replaying %s on %s\n", o.replay.c_str(), port.path().c_str());
            else
                std::fprintf(stderr, "tracelynx-devsim: %d channel(s) of '%s' on %s%s%s\n", o.channels, o.waves.c_str(),
                             port.path().c_str(), link ? ", listed as " : "", link ? link->path().c_str() : "");
        }
        if (!o.replay.empty()) {
            tl::RecordingPlayer player(o.replay, o.speed, port, g_stop);
            const tl::ReplayReport r = player.run();
            port.linger(std::chrono::seconds(2));
            std::fprintf(stderr, "tracelynx-devsim: replayed %llu blocks, %llu bytes in %.1f s\n",
                         static_cast<unsigned long long>(r.blocks), static_cast<unsigned long long>(r.bytes),
                         r.seconds);
            // Checked after the counts are printed, so the user sees how much was played before
            // the damage.
            if (r.damaged) {
                std::fprintf(stderr, "tracelynx-devsim: %s: %s\n", o.replay.c_str(), r.reason.c_str());
                return 1;
            }
            return 0;
        }
        tl::FrameStreamer streamer(o, port, g_stop);
        // run() calls this from its own loop, so capturing `o` by reference is enough. `quiet`
        // silences the progress lines but not the final report.
        const tl::DevSimReport report = streamer.run([&o](const tl::DevSimReport& r) {
            if (!o.quiet) {
                printReport("tracelynx-devsim: ", r);
            }
        });
        port.linger(std::chrono::seconds(2));
        printReport("tracelynx-devsim: sent ", report);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tracelynx-devsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
