/*
 * Turns waveform values into encoded frames and sends them at a steady rate, mixing in split,
 * merged and garbage bursts at the chosen intervals. run() holds the loop: it waits for a reader,
 * lets appendFrame() fill a burst, passes it to send() and then advances the deadline. The helpers
 * share report_, where send() counts bytes and run() counts frames once their burst is out. The
 * stop flag cuts pauses short and ends the loop.
 */
#include "FrameStreamer.h"

#include "Tracelynx_DP.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tl {
namespace {

constexpr unsigned kReaderSettleUs = 50000; ///< wait after a reader appears before the first frame

using Clock = std::chrono::steady_clock;

// Zero switches a fault off; otherwise it hits multiples, so 3 gives ordinals 3, 6, 9. Ordinals
// start at 1.
bool due(unsigned every, std::uint64_t ordinal) {
    return every != 0 && ordinal % every == 0;
}

} // namespace

// options.waves must be a name that parseSet() knows, because the result is dereferenced directly.
FrameStreamer::FrameStreamer(const DevSimOptions& options, FramePort& port, const volatile std::sig_atomic_t& stop)
    : options_(options), port_(port), stop_(stop), waves_(*Waveforms::parseSet(options.waves)) {}

void FrameStreamer::appendFrame(std::vector<std::uint8_t>& burst) {
    const Waveforms::Values values = waves_.next();
    const auto n = static_cast<std::uint8_t>(options_.channels);
    // Channels count from 1 for the encoder and from 0 in the array. options_.channels may not
    // exceed the ten values that next() supplies.
    for (std::uint8_t c = 1; c <= n; ++c) {
        Tracelynx_Get_Channel_Data(values[c - 1u], c);
    }
    const std::uint8_t length = Tracelynx_Data_Generate(n);
    burst.insert(burst.end(), Tracelynx_OutPut_Buffer, Tracelynx_OutPut_Buffer + length);
}

bool FrameStreamer::send(const std::uint8_t* data, std::size_t length) {
    if (!port_.write(data, length, stop_)) {
        return false;
    }
    port_.drain();
    // Reached after a complete write, so the bytes of a burst cut off by `stop` are not counted.
    report_.bytes += length;
    return true;
}

// Sleeps in short slices so that a stop request is served promptly.
void FrameStreamer::pause(unsigned microseconds) {
    const auto end = Clock::now() + std::chrono::microseconds(microseconds);
    while (!stop_) {
        const auto now = Clock::now();
        if (now >= end) {
            break;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(50)));
    }
}

void FrameStreamer::sendGarbage() {
    std::uint8_t bytes[7];
    garbageSeed_ = garbageSeed_ * 1664525u + 1013904223u;
    // The top three bits give 0 to 7 and the remainder folds 7 back to 0, so n stays within 1 to 7
    // and fits the array. The seed starts from a constant, which makes the garbage repeat from run
    // to run.
    const std::size_t n = 1 + (garbageSeed_ >> 29) % 7;
    for (std::size_t i = 0; i < n; ++i) {
        garbageSeed_ = garbageSeed_ * 1664525u + 1013904223u;
        bytes[i] = static_cast<std::uint8_t>(garbageSeed_ >> 24);
    }
    if (send(bytes, n)) {
        ++report_.garbageBursts;
        pause(options_.silenceUs);
    }
}

DevSimReport FrameStreamer::run(const std::function<void(const DevSimReport&)>& progress) {
    const auto start = Clock::now();
    // A rate of 50 gives 20 ms between frames; zero means no pacing beyond the silence after each
    // burst.
    const auto period =
        options_.rate > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options_.rate))
            : Clock::duration::zero();
    auto next = start;
    auto nextProgress = start + std::chrono::seconds(1);
    std::vector<std::uint8_t> burst;
    burst.reserve(2 * 42);
    bool readerSettled = false;

    while (!stop_) {
        const auto now = Clock::now();
        report_.seconds = std::chrono::duration<double>(now - start).count();
        if ((options_.count != 0 && report_.frames >= options_.count) ||
            (options_.duration > 0 && report_.seconds >= options_.duration)) {
            break;
        }
        if (now >= nextProgress) {
            progress(report_);
            nextProgress = now + std::chrono::seconds(1);
        }
        if (!port_.readerPresent()) {
            pause(10'000);
            // The deadline restarts here, so time without a reader does not pile up as overdue
            // frames.
            next = Clock::now();
            readerSettled = false;
            continue;
        }
        if (!readerSettled) {
            // A reader that has just opened the port may still discard what is pending (a serial
            // link flushes its input on open): give it a moment so that frame 0 is not lost.
            pause(kReaderSettleUs);
            next = Clock::now();
            readerSettled = true;
            continue;
        }
        if (period != Clock::duration::zero() && now < next) {
            pause(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::microseconds>(next - now).count()));
            continue;
        }

        const std::uint64_t ordinal = report_.frames + 1;
        if (due(options_.garbageEvery, ordinal)) {
            sendGarbage();
        }
        burst.clear();
        appendFrame(burst);
        std::uint64_t inBurst = 1;
        // Keeps a merged burst from overshooting the count: with count 5 and 4 frames sent, 6 > 5
        // forces a single frame.
        const bool roomForTwo = options_.count == 0 || report_.frames + 2 <= options_.count;
        if (due(options_.mergeEvery, ordinal) && roomForTwo) {
            appendFrame(burst);
            inBurst = 2;
        }
        bool sent;
        // A merged burst is not split. It also skips an ordinal: merging at ordinal 3 brings
        // frames to 4, the next ordinal is 5, and a fault due at 4 does not happen.
        if (inBurst == 1 && due(options_.splitEvery, ordinal)) {
            const std::size_t half = burst.size() / 2;
            sent = send(burst.data(), half);
            pause(options_.splitGapUs);
            sent = sent && send(burst.data() + half, burst.size() - half);
            report_.split += sent ? 1 : 0;
        } else {
            sent = send(burst.data(), burst.size());
            report_.merged += (sent && inBurst == 2) ? 1 : 0;
        }
        if (!sent) {
            break;
        }
        report_.frames += inBurst;
        pause(options_.silenceUs);
        // a reader that stalled us for long does not earn a burst of catch-up frames
        next = std::max(next + period * static_cast<int>(inBurst), Clock::now() - std::chrono::seconds(1));
    }
    report_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return report_;
}

} // namespace tl
