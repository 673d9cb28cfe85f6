/*
 * Records a live link into a sample model and writes the result to a file when the run ends. start
 * opens the link and sets up the timers; from then on decoded samples and text lines arrive
 * through the sink callbacks. Samples go to the publisher, the model and the trigger, while text
 * lines update the device description and settle pending set requests. The sample limit, the time
 * limit, a stop request, a trigger window and a lost link all lead to finish, which acts once: it
 * closes the link, writes the file, reports and ends the event loop.
 */
#include "CaptureCommand.h"

#include "Capture.h"
#include "ColumnCsv.h"
#include "Hdf5Capture.h"
#include "LayoutWriter.h"
#include "LinkKinds.h"
#include "MqttPublisher.h"
#include "SafeFileWrite.h"
#include "TraceSource.h"
#include "TraceStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <string>

namespace tl {

std::atomic<bool> CaptureCommand::stopRequested_{false};

namespace {
// A stop request is noticed at the next poll, about 20 ms later at most while the event loop is
// free.
constexpr int kStopPollMs = 20;
constexpr int kPublishTickMs = 33;
} // namespace

CaptureCommand::CaptureCommand(CaptureOptions options, std::FILE* err, QObject* parent)
    : QObject(parent), options_(std::move(options)), err_(err),
      capture_(std::make_unique<Capture>(static_cast<DecodeSink&>(*this))) {
    // The format is set before start opens the link, so decoding begins with the right one.
    capture_->setFormat(options_.format);
    if (options_.trigger)
        trigger_.emplace(*options_.trigger);
    connect(capture_.get(), &Capture::linkLost, this, [this](const QString& why) { finish(1, why); });
    // Marks the break in the model, from where writeOut passes it on to the file description.
    connect(capture_.get(), &Capture::streamBroken, this, [this] { model_.markGap(); });
}

// Defined here because the header only forward-declares Capture and MqttPublisher, and their
// unique_ptr members need the complete types to delete them.
CaptureCommand::~CaptureCommand() = default;

bool CaptureCommand::start() {
    LinkTarget target;
    target.kind = QString::fromStdString(options_.kind);
    target.address = QString::fromStdString(options_.port);
    target.rate = options_.baud;
    MadeLink made = makeLink(target);
    // A link that could not be made is turned into a failed open, so both failures share the
    // report below.
    const ByteLink::OpenResult r =
        made.link ? capture_->open(std::move(made.link)) : ByteLink::OpenResult{false, made.error};
    if (!r.ok) {
        std::fprintf(err_, "tracelynx-capture: %s: %s\n", options_.shownAddress().c_str(), qPrintable(r.errorText));
        status_ = 1;
        // Makes a later finish return at once, so a run that never opened writes no output file.
        finished_ = true;
        return false;
    }
    startTime_ = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    auto* poll = new QTimer(this);
    // The static flag is polled because a signal handler may not call into Qt; finish therefore
    // runs in the event loop.
    connect(poll, &QTimer::timeout, this, [this] {
        if (stopRequested_.load())
            finish(0);
    });
    poll->start(kStopPollMs);
    if (!options_.publish.empty()) {
        MqttPublisher::Settings s;
        s.broker = *parseMqttUrl(options_.publish, TopicUse::Publish).value; // checked with the options
        publisher_ = std::make_unique<MqttPublisher>();
        publisher_->start(std::move(s));
        publisher_->setSource(capture_->link()->description().toStdString(), options_.format);
        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this] { publisher_->flush(); });
        tick->start(kPublishTickMs);
    }
    // Zero means no time limit; 2.5 seconds becomes a 2500 ms timer.
    if (options_.seconds > 0)
        QTimer::singleShot(static_cast<int>(options_.seconds * 1000.0), this, [this] { finish(0); });
    sets_.resize(options_.sets.size());
    // Requests given by number can go out now. Those given by name usually wait until onTextLine
    // sees the variable described.
    sendDueSets();
    return true;
}

void CaptureCommand::sendDueSets() {
    ByteLink* link = capture_->link();
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        SetState& state = sets_[i];
        const SetRequest& set = options_.sets[i];
        // Leaving Waiting is final for sending: later calls skip the entry, so a request is tried
        // once even if the link turned it down.
        if (state.stage != SetState::Stage::Waiting)
            continue;
        // An id of 0 means the request names its variable, which is looked up in what the device
        // has described so far.
        const auto id = set.id != 0 ? std::optional<int>(set.id) : device_.description().variableId(set.name);
        if (!id)
            continue;
        state.id = *id;
        const auto command = device::encodeSetCommand(*id, set.value);
        const QByteArray bytes(reinterpret_cast<const char*>(command->data()), qsizetype(command->size()));
        if (link && link->send(bytes)) {
            state.stage = SetState::Stage::Sent;
        } else {
            state.stage = SetState::Stage::NotSent;
            state.why = link ? link->sendRefusal() : QString();
        }
    }
}

bool CaptureCommand::reportSets() {
    bool all = true;
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        const SetState& state = sets_[i];
        const char* set = options_.sets[i].text.c_str();
        switch (state.stage) {
        case SetState::Stage::Acknowledged:
            std::fprintf(err_, "tracelynx-capture: --set %s: acknowledged, variable %d holds %.9g\n", set, state.id,
                         double(state.held));
            // Skips the all = false below; the other stages break out of the switch and reach it.
            continue;
        case SetState::Stage::Refused:
            std::fprintf(err_, "tracelynx-capture: --set %s: the device has no variable %d\n", set, state.id);
            break;
        case SetState::Stage::Sent:
            std::fprintf(err_, "tracelynx-capture: --set %s: sent to variable %d, not acknowledged\n", set, state.id);
            break;
        case SetState::Stage::NotSent:
            std::fprintf(err_, "tracelynx-capture: --set %s: not sent, the link cannot send%s%s\n", set,
                         state.why.isEmpty() ? "" : ": ", qPrintable(state.why));
            break;
        case SetState::Stage::Waiting:
            std::fprintf(err_, "tracelynx-capture: --set %s: not sent, the device described no variable of that name\n",
                         set);
            break;
        }
        all = false;
    }
    return all;
}

void CaptureCommand::onSample(std::span<const float> values) {
    if (finished_)
        return;
    // The publisher counts samples from 0 and the model from 1, so the first sample is passed as 0
    // here and as 1 to append. The increment must stay between the two calls.
    if (publisher_)
        publisher_->addSample(static_cast<std::uint64_t>(samples_), values);
    ++samples_;
    model_.append(values, static_cast<std::int32_t>(samples_));
    // The assignment is intended: it keeps the window that finish and writeOut use later. The
    // trigger is tested before the frame limit, so a window completed by the last allowed sample
    // still counts.
    if (trigger_ && (window_ = triggeredWindow()))
        finish(0);
    else if (options_.frames > 0 && samples_ >= options_.frames)
        finish(0);
}

std::optional<TriggerWindow> CaptureCommand::triggeredWindow() {
    trigger_->catchUp(model_.trace(trigger_->settings().channel));
    // Each new trigger count is examined once; without a new trigger there is nothing to decide.
    if (trigger_->triggerCount() == triggersLookedAt_)
        return std::nullopt;
    triggersLookedAt_ = trigger_->triggerCount();
    // A trigger before the pre-trigger share had samples would leave a hole: the next one counts.
    const std::optional<TriggerWindow> w = trigger_->window();
    // A window that would start at -20 lacks 20 samples before the trigger and is passed over, and
    // the capture goes on.
    return w && w->start >= 0 ? w : std::nullopt;
}

void CaptureCommand::onTextLine(std::string_view line) {
    if (finished_)
        return;
    if (options_.echoText)
        std::fprintf(err_, "%.*s\n", int(line.size()), line.data());
    const auto parsed = device_.takeLine(line, model_);
    if (!parsed)
        return;
    if (std::holds_alternative<device::VariableLine>(*parsed)) {
        // The line may have supplied the id that a request given by name is waiting for.
        sendDueSets();
        return;
    }
    const auto* ack = std::get_if<device::AckLine>(&*parsed);
    const auto* nak = std::get_if<device::NakLine>(&*parsed);
    for (SetState& state : sets_) {
        // Replies are matched by variable id, and one reply settles every entry with that id that
        // is still in the Sent stage.
        if (state.stage != SetState::Stage::Sent || state.id != (ack ? ack->id : nak ? nak->id : -1))
            continue;
        state.stage = ack ? SetState::Stage::Acknowledged : SetState::Stage::Refused;
        if (ack)
            state.held = ack->value;
    }
}

void CaptureCommand::finish(int status, const QString& reason) {
    if (finished_)
        return;
    // Set before the link is closed, so samples, lines or a second finish that arrive during the
    // shutdown are ignored.
    finished_ = true;
    capture_->close();
    if (publisher_)
        publisher_->stop(); // sends what is queued first
    status_ = status;
    if (!reason.isEmpty())
        std::fprintf(err_, "tracelynx-capture: %s: %s\n", options_.shownAddress().c_str(), qPrintable(reason));
    // With a trigger set, an incomplete capture is not written in place of the window, and the run
    // counts as failed.
    if (trigger_ && !window_) {
        std::fprintf(err_,
                     "tracelynx-capture: no trigger (%s) with a complete window of %zu samples before the "
                     "capture ended; nothing written\n",
                     triggerStateName(trigger_->state()), trigger_->settings().windowLength);
        status_ = 1;
    } else if (!writeOut()) {
        status_ = 1;
    }
    // Status 3 means that the file was written but a set request was not acknowledged; it never
    // replaces an earlier failure status.
    if (!reportSets() && status_ == 0)
        status_ = 3;
    const DecodeCounters c = capture_->counters();
    std::fprintf(err_, "samples %lld, bytes dropped %llu, resyncs %llu, text lines %llu\n", samples_,
                 static_cast<unsigned long long>(c.bytesDropped), static_cast<unsigned long long>(c.resyncs),
                 static_cast<unsigned long long>(c.textLines));
    std::fflush(err_);
    QCoreApplication::exit(status_);
}

bool CaptureCommand::writeOut() {
    // What was captured is written also when the link was lost; with a trigger, the window only.
    VectorChannelSource window;
    CaptureDescription description;
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        description.titles[static_cast<std::size_t>(k)] = model_.title(k);
        description.units[static_cast<std::size_t>(k)] = model_.unit(k);
    }
    description.samplePeriod = model_.samplePeriod();
    description.gaps = model_.gaps();
    if (window_) {
        // triggeredWindow lets only starts of 0 or more through, so the conversion to unsigned
        // cannot wrap.
        const auto begin = static_cast<std::size_t>(window_->start);
        for (int k = 0; k < SampleModel::kChannels; ++k) {
            const TraceStore& t = model_.trace(k);
            // The end is capped at the trace's size, so a trace shorter than the window is not
            // read past its end.
            for (std::size_t i = begin, end = std::min(t.size(), begin + window_->length); i < end; ++i)
                window.channels[static_cast<std::size_t>(k)].push_back(t.value(i));
        }
        description.gaps.clear(); // the window's marks, counted from its first sample
        for (std::size_t gap : model_.gaps())
            if (gap > begin && gap < begin + window_->length)
                description.gaps.push_back(gap - begin);
    } else {
        // The recorded time is when the link opened, which fits the whole capture but not a window
        // cut from it.
        description.startTime = startTime_;
    }
    const TraceSource whole(model_);
    // The cast gives both branches the base type, so the reference binds to one of the two locals
    // without a copy.
    const ChannelSource& source = window_ ? static_cast<const ChannelSource&>(window) : whole;
    const QString path = QString::fromStdString(options_.out);
    QString failure;
    switch (options_.layout) {
    case CaptureOptions::OutLayout::Hdf5:
        // The HDF5 writer needs a file name rather than a byte sink, so it gets the temporary
        // path. Its own reason is printed here because the callback can only return success or
        // failure.
        failure = replaceFileSafely(path, [&](const QString& temp) {
            const std::string why = hdf5::write(source, description, QFile::encodeName(temp).toStdString());
            if (!why.empty())
                std::fprintf(err_, "tracelynx-capture: %s\n", why.c_str());
            return why.empty();
        });
        break;
    case CaptureOptions::OutLayout::ColumnCsv:
        failure =
            writeFileSafely(path, [&](ByteSink& sink) { return columncsv::write(source, description.titles, sink); });
        break;
    case CaptureOptions::OutLayout::Csv:
        failure = writeFileSafely(path, [&](ByteSink& sink) { return writeCsv(source, sink); });
        break;
    }
    // An empty text means success; otherwise finish turns the false result into status 1.
    if (!failure.isEmpty()) {
        std::fprintf(err_, "tracelynx-capture: %s: %s\n", options_.out.c_str(), qPrintable(failure));
        return false;
    }
    return true;
}

} // namespace tl
