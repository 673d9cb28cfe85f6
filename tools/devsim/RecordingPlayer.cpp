/*
 * Replays the blocks of a recording into a port at their recorded times. run() opens the
 * recording, waits for a reader and lets it settle, then alternates between reading a block,
 * sleeping until it is due and writing it. The end of the recording, damage or the stop flag ends
 * the loop.
 */
#include "RecordingPlayer.h"

#include "RawRecordReader.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tl {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReaderSettle = std::chrono::milliseconds(50); ///< as the frame streamer waits

void sleepSliced(Clock::time_point until, const volatile std::sig_atomic_t& stop) {
    while (!stop) {
        const auto now = Clock::now();
        if (now >= until)
            return;
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(50)));
    }
}

} // namespace

RecordingPlayer::RecordingPlayer(std::string path, double speed, FramePort& port,
                                 const volatile std::sig_atomic_t& stop)
    : path_(std::move(path)), speed_(speed), port_(port), stop_(stop) {}

ReplayReport RecordingPlayer::run() {
    ReplayReport report;
    RawRecordReader reader(path_);
    // Damage found on opening returns an empty report at once, without waiting for a reader.
    if (reader.status() == RawRecordReader::Status::Damaged) {
        report.damaged = true;
        report.reason = reader.reason();
        return report;
    }
    while (!stop_ && !port_.readerPresent())
        sleepSliced(Clock::now() + std::chrono::milliseconds(10), stop_);
    sleepSliced(Clock::now() + kReaderSettle, stop_);

    const auto start = Clock::now();
    RawRecordReader::Record record;
    while (!stop_) {
        const RawRecordReader::Status s = reader.next(record);
        if (s == RawRecordReader::Status::End)
            break;
        if (s == RawRecordReader::Status::Damaged) {
            report.damaged = true;
            report.reason = reader.reason();
            break;
        }
        if (speed_ > 0) {
            // Due times are measured from the common start, so delays in writing do not add up. A
            // block recorded at 3,000,000 us plays 1.5 s after the start at speed 2.
            const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double, std::micro>(record.timeUs / speed_));
            sleepSliced(due, stop_);
        }
        // A block interrupted by `stop` is left out of the counts.
        if (!port_.write(record.bytes.data(), record.bytes.size(), stop_))
            break;
        port_.drain();
        ++report.blocks;
        report.bytes += record.bytes.size();
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return report;
}

} // namespace tl
