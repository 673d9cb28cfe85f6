#pragma once
// tracelynx-capture's run: a capture into a sample model, then a CSV, column CSV or HDF5 file of it.

#include "CaptureOptions.h"
#include "DeviceSession.h"
#include "SampleModel.h"
#include "StreamDecoder.h"
#include "TriggerEngine.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

namespace tl {

class Capture;
class MqttPublisher;

/// Runs in a QCoreApplication's event loop: opens the port, collects samples until the count, the
/// time or stop() (the signal handlers), then writes the file and ends the loop with the exit status.
/// With --publish every sample also goes to the broker, flushed as often as the window's display tick.
/// With a trigger it ends at the first triggered window and writes that window only.
/// The device's description lines name the model's channels and give its period (the file's period
/// mark); each --set is sent once, when its id is known, and its answer reported at the end.
class CaptureCommand : public QObject, private DecodeSink {
    Q_OBJECT
public:
    CaptureCommand(CaptureOptions options, std::FILE* err, QObject* parent = nullptr);
    ~CaptureCommand() override;

    /// Opens the link; false (status 1, reason written) when it cannot be opened.
    bool start();
    /// Ends the capture at the next turn of the event loop, writing what it has (async-signal-safe).
    static void requestStop() { stopRequested_.store(true); }

    int exitStatus() const { return status_; }
    const SampleModel& model() const { return model_; }

private:
    void onSample(std::span<const float> values) override;
    void onTextLine(std::string_view line) override;
    void finish(int status, const QString& reason = {});
    /// Sends every --set not sent yet whose id is known now (by id, or by a name the device described).
    void sendDueSets();
    /// One stderr line per --set; false when one was not acknowledged.
    bool reportSets();
    /// The first complete triggered window whose pre-trigger part lies within the capture.
    std::optional<TriggerWindow> triggeredWindow();
    bool writeOut();

    CaptureOptions options_;
    std::FILE* err_;
    SampleModel model_;
    std::unique_ptr<Capture> capture_;
    std::unique_ptr<MqttPublisher> publisher_; ///< with --publish
    device::DeviceSession device_;
    struct SetState {
        enum class Stage { Waiting, Sent, NotSent, Acknowledged, Refused };
        Stage stage = Stage::Waiting;
        int id = 0;     ///< once known
        float held = 0; ///< the value the device acknowledged
        QString why;    ///< NotSent: the link's reason
    };
    std::vector<SetState> sets_; ///< one per options_.sets
    std::optional<TriggerEngine> trigger_;
    std::uint64_t triggersLookedAt_ = 0;
    std::optional<TriggerWindow> window_;
    std::string startTime_; ///< when the link opened, ISO 8601 UTC (the HDF5 file's start_time)
    long long samples_ = 0;
    int status_ = 0;
    bool finished_ = false;
    static std::atomic<bool> stopRequested_;
};

} // namespace tl
