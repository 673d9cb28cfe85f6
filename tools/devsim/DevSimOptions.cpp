/*
 * Turns the simulator's command line into a DevSimCommand and supplies its help text. getopt_long
 * walks the arguments, each value is checked as it is met, and the first problem ends parsing with
 * a message in error. Nothing is printed and the process is not ended here; the caller has to look
 * at help and error before using the options. The scan works on getopt's global variables, so two
 * threads must not parse at the same time.
 */
#include "DevSimOptions.h"

#include "Waveforms.h"

#include <getopt.h>

#include <charconv>
#include <limits>
#include <string_view>

namespace tl {
namespace {

// Reads the whole text as one number and writes out only on success, so a rejected value leaves
// the default in place. "12x" fails because reading stops before the end, an overflowing number
// fails through ec, and "-1" is no valid text for an unsigned type. T is deduced from out and both
// limits together, so the limits must be written in the exact type of the field.
template <typename T> bool parseNumber(std::string_view text, T& out, T lo, T hi) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty() || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

// Numbering starts at 256, above every character code, so these values cannot collide with the
// short option letters in the same switch.
enum LongOnly { kSplit = 256, kSplitGap, kMerge, kGarbage, kNoLink, kReplay, kSpeed };

} // namespace

DevSimCommand parseDevSimCommand(int argc, char** argv) {
    // With a null flag pointer getopt_long returns the last field, which is what the switch tests.
    // The row of zeros ends the table for getopt and also for the name search further down.
    static const option longOptions[] = {
        {"channels", required_argument, nullptr, 'c'},
        {"waves", required_argument, nullptr, 'w'},
        {"rate", required_argument, nullptr, 'r'},
        {"silence-us", required_argument, nullptr, 's'},
        {"split", required_argument, nullptr, kSplit},
        {"split-gap-us", required_argument, nullptr, kSplitGap},
        {"merge", required_argument, nullptr, kMerge},
        {"garbage", required_argument, nullptr, kGarbage},
        {"duration", required_argument, nullptr, 'd'},
        {"count", required_argument, nullptr, 'n'},
        {"port", required_argument, nullptr, 'p'},
        {"baud", required_argument, nullptr, 'b'},
        {"no-link", no_argument, nullptr, kNoLink},
        {"quiet", no_argument, nullptr, 'q'},
        {"replay", required_argument, nullptr, kReplay},
        {"speed", required_argument, nullptr, kSpeed},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    // Ten seconds, the longest gap or silence accepted.
    constexpr unsigned kMaxUs = 10'000'000;
    constexpr unsigned kMaxEvery = std::numeric_limits<unsigned>::max();

    DevSimCommand cmd;
    DevSimOptions& o = cmd.options;
    // Keeps getopt from printing its own messages; errors are reported through cmd.error instead.
    opterr = 0;
    // Restarts the scan at the first argument, so the function can be called more than once in a
    // process.
    optind = 1;
    int opt;
    // The leading colon in the option string makes a missing value come back as ':', which lets it
    // be told apart from an unknown option.
    while ((opt = getopt_long(argc, argv, ":c:w:r:s:d:n:p:b:qh", longOptions, nullptr)) != -1) {
        // Options without a value leave optarg null. The view points into argv, so it is copied
        // only where a string field stores it.
        const std::string_view arg = optarg != nullptr ? optarg : "";
        bool ok = true;
        switch (opt) {
        case 'c':
            ok = parseNumber(arg, o.channels, 1, 10);
            break;
        case 'w':
            o.waves = arg;
            // The name is stored first and then checked by the waveform code itself, so the
            // accepted names are kept in one place.
            ok = Waveforms::parseSet(o.waves).has_value();
            break;
        case 'r':
            ok = parseNumber(arg, o.rate, 0.0, 100000.0);
            break;
        case 's':
            ok = parseNumber(arg, o.silenceUs, 0u, kMaxUs);
            break;
        case kSplit:
            ok = parseNumber(arg, o.splitEvery, 0u, kMaxEvery);
            break;
        case kSplitGap:
            ok = parseNumber(arg, o.splitGapUs, 0u, kMaxUs);
            break;
        case kMerge:
            ok = parseNumber(arg, o.mergeEvery, 0u, kMaxEvery);
            break;
        case kGarbage:
            ok = parseNumber(arg, o.garbageEvery, 0u, kMaxEvery);
            break;
        case 'd':
            ok = parseNumber(arg, o.duration, 0.0, 1e9);
            break;
        case 'n':
            // The limits are spelled as std::uint64_t because a plain 0 would deduce a different
            // type and not compile.
            ok = parseNumber(arg, o.count, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max());
            break;
        case 'p':
            o.device = arg;
            // Only an empty path is refused here; whether the device can be opened is not looked
            // at.
            ok = !o.device.empty();
            break;
        case 'b':
            ok = parseNumber(arg, o.baud, 1u, 4000000u);
            break;
        case kNoLink:
            o.link = false;
            break;
        case kReplay:
            o.replay = arg;
            ok = !o.replay.empty();
            break;
        case kSpeed:
            ok = parseNumber(arg, o.speed, 0.0, 1e6);
            break;
        case 'q':
            o.quiet = true;
            break;
        // Help wins over whatever follows it, but a bad option before it has already returned an
        // error.
        case 'h':
            cmd.help = true;
            return cmd;
        // By now optind has moved past the option that lacks its value, so the element before it
        // is the one to name.
        case ':':
            cmd.error = std::string("option ") + argv[optind - 1] + " needs a value";
            return cmd;
        default:
            cmd.error = std::string("unknown option ") + argv[optind - 1];
            return cmd;
        }
        if (!ok) {
            // Finds the long name by the returned value, so a short option is reported by its long
            // form too: -c 99 gives "bad value '99' for --channels".
            const option* o2 = longOptions;
            while (o2->name != nullptr && o2->val != opt) {
                ++o2;
            }
            cmd.error = "bad value '" + std::string(arg) + "' for --" + (o2->name != nullptr ? o2->name : "?");
            return cmd;
        }
    }
    // getopt has moved plain arguments behind the options, so optind now points at the first of
    // them. None are accepted, and the first is named.
    if (optind < argc) {
        cmd.error = std::string("unexpected argument ") + argv[optind];
    }
    return cmd;
}

// The defaults and limits in this text are typed by hand; a change to DevSimOptions or to the
// checks in the parser has to be repeated here.
std::string devSimHelp(const char* program) {
    std::string h = std::string("Usage: ") + program + " [OPTION]...\n";
    // In a raw string line breaks and leading spaces are printed as they stand, so the text has to
    // start at the left margin and keep its columns.
    h += R"(Streams Tracelynx channel frames into a new pseudo-terminal (or a given serial device), the way a
device with the Tracelynx_DP module sends them: every frame one burst, then a silence.

The first line on stdout is the port path. A new pseudo-terminal is also linked into the per-user virtual
port folder as devsim-<pid>, so that the desktop program lists it; the link goes when the simulator ends.
While no program has the pseudo-terminal open nothing is sent and the signals stand still.
On exit (end of count or duration, SIGINT, SIGTERM) a report of what was sent goes to stderr.

Signals:
  -c, --channels N      channels per frame, 1 ... 10 (default 10)
  -w, --waves SET       demo     pitch, roll, course in degrees on 1-3; sine, square, ramp, noise,
                                 triangle, two-tone sine, frame number on 4-10 (the demo firmware's)
                        sine     a sine per channel, channel c with amplitude c and period 50c frames
                        counter  channel c of frame f carries 10f + c (exact up to 2^24)
                        hostile  NaN payloads, signed zeros, denormals, infinities, marker bytes
                        (default demo)
Timing:
  -r, --rate FPS        frames per second, 0 = as fast as possible (default 100)
  -s, --silence-us US   silence after each burst in microseconds, 0 = back to back (default 1500)
Faults (K: every K-th frame, 0 = off):
      --split K         send the frame in two pieces with a gap inside
      --split-gap-us US gap inside a split frame (default 5000)
      --merge K         send the frame and the next one in one burst
      --garbage K       send a burst of 1 ... 7 garbage bytes before the frame
Run:
  -n, --count N         stop after N frames (default: no limit)
  -d, --duration S      stop after S seconds (default: no limit)
  -p, --port PATH       write to PATH (a serial port, one end of a socat pair) instead of a new
                        pseudo-terminal; no link is made
  -b, --baud RATE       line rate for --port when it is a serial port (default 115200)
      --no-link         do not link the pseudo-terminal into the virtual port folder
Replay:
      --replay FILE     send the blocks of a raw recording (made by tracelynx with "记录原始数据")
                        at their recorded times instead of generating frames; the signal and fault
                        options do not apply. A damaged recording is played up to the damage.
      --speed X         replay X times faster (default 1; 0 = as fast as the reader takes it)
  -q, --quiet           no start-up line and no progress lines on stderr; the final report stays
  -h, --help            this text
)";
    return h;
}

} // namespace tl
