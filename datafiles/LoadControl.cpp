/*
 * Loads a capture file into the host in small steps on the event loop. A chosen file is read,
 * checked and shown in the preview; once confirmed, it is fed sample by sample through
 * DataHost::ingest() from a timer, either as fast as possible or paced as a replay. document_
 * holds the row layout that is previewed and validated, while file_, when set, is the reader that
 * supplies the samples instead. Loading_Data_Pro() resets the feeding state, feedSlice() calls
 * feedOne() until the data or the load ends, and finish() gives the controls back.
 */
#include "LoadControl.h"

#include "DataHost.h"
#include "FileReasonText.h"
#include "PeriodMark.h"
#include "Retranslation.h"
#include "TData_In_Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace tl {

namespace {

constexpr qint64 kSliceMs = 15;         // a normal load's work between two turns of the event loop
constexpr int kReplayTickMs = 10;       // the replay's pacing tick
constexpr qint64 kReplayCatchUpMs = 50; // after a stall at most this much is fed at once

const Phrase kLoadFailed = TL_PHRASE("tl::LoadControl", "载入失败！");

/// The open dialog's filters in the interface language, keeping the chosen one.
void translateOpenFilters(QFileDialog* dialog) {
    const QStringList filters{TL_PHRASE("tl::LoadControl", "文本表格(*.csv) (*.csv)").text(),
                              TL_PHRASE("tl::LoadControl", "HDF5数据(*.h5) (*.h5 *.hdf5)").text()};
    // The choice is kept by position because the filter texts change with the language, and it
    // must be read before setNameFilters() replaces the list. indexOf() gives -1 for no match,
    // which max() turns into the first filter.
    const qsizetype chosen = std::max<qsizetype>(0, dialog->nameFilters().indexOf(dialog->selectedNameFilter()));
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.at(std::min<qsizetype>(chosen, filters.size() - 1)));
}

} // namespace

LoadControl::LoadControl(DataHost& host, QObject* parent) : QObject(parent), host_(host) {
    timer_ = new QTimer(this);
    // A coarse timer may drift by about 5 percent and group its wake-ups; the short replay tick
    // needs the precise kind.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &LoadControl::feedSlice);
}

LoadControl::~LoadControl() = default;

// Links both ways, so the preview can call back into this object. A null preview is accepted,
// which is why the other methods test preview_ before using it.
void LoadControl::attachPreview(TData_In_Form* preview) {
    preview_ = preview;
    if (preview)
        preview->attachLoader(this);
}

bool LoadControl::chooseFile() {
    // Made on first use: a file dialog starts watching and listing its folder in the background.
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(host_.mainWindow());
        bindWindowTitle(OpenDialog, TL_PHRASE("tl::LoadControl", "打开数据文件"));
        OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setFileMode(QFileDialog::ExistingFile);
        OpenDialog->setOptions(QFileDialog::DontUseNativeDialog);
        Retranslation::instance().onChange(
            OpenDialog, [dialog = OpenDialog] { translateOpenFilters(dialog); }, "nameFilters");
        translateOpenFilters(OpenDialog);
    }
    // The start folder is set only until a file has been chosen; later openings stay in the folder
    // the dialog was left in.
    if (chosenPath_.isEmpty()) {
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        OpenDialog->setDirectory(QFileInfo(docs).isDir() ? docs : QDir::homePath());
    }
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return false;
    chosenPath_ = OpenDialog->selectedFiles().constFirst();
    return true;
}

// Returns the document to preview, or null with the reason in refusal_. For an HDF5 or column file
// it also sets file_, and the returned document then holds only the preview text; for a row CSV
// file_ stays null and the document itself is the data. With report false no message is shown, and
// refusal_ is kept for refusalReason().
std::shared_ptr<CsvDocument> LoadControl::readChosen(bool report) {
    file_.reset();
    refusal_.clear();
    auto doc = std::make_shared<CsvDocument>();
    const std::string path = QFile::encodeName(chosenPath_).toStdString();
    // An HDF5 capture or a column CSV is fed from its own reader; its preview is shown in the row layout.
    std::string refusal;
    if (hdf5::isHdf5File(path)) {
        file_ = SampleFile::openHdf5(path, refusal);
        if (!file_) {
            refusal_ = fileReasonText(refusal);
            if (report)
                host_.showMessage(kLoadFailed.text() + QStringLiteral("\r\n") + refusal_);
            return nullptr;
        }
        doc->setBytes(file_->previewText());
        return doc;
    }
    const CsvDocument::ReadResult r = doc->readFile(QFile::encodeName(chosenPath_).toStdString());
    if (r.status == CsvDocument::Status::TooLarge) {
        refusal_ = TL_PHRASE("tl::LoadControl", "文件大于 %1 MB。").text().arg(CsvDocument::kMaxFileBytes >> 20);
        if (report)
            host_.showMessage(kLoadFailed.text() + QStringLiteral("\r\n") + refusal_);
        return nullptr;
    }
    if (r.status != CsvDocument::Status::Ok) {
        refusal_ = TL_PHRASE("tl::LoadControl", "无法读取 %1：%2")
                       .text()
                       .arg(QFileInfo(chosenPath_).fileName(), QString::fromStdString(r.reason));
        if (report)
            host_.showMessage(kLoadFailed.text());
        return nullptr;
    }
    // A header carrying the row layout's mark takes precedence; only an unmarked file with at
    // least one row is tried as columns. The row count must be tested before line(0) is read.
    if (!doc->headerMarked() && doc->keptRows() > 0 && columncsv::isHeader(doc->line(0))) {
        file_ = SampleFile::fromColumns(doc->text(), refusal);
        if (!file_) {
            refusal_ = fileReasonText(refusal);
            if (report)
                host_.showMessage(kLoadFailed.text() + QStringLiteral("\r\n") + refusal_);
            return nullptr;
        }
        auto preview = std::make_shared<CsvDocument>();
        preview->setBytes(file_->previewText());
        return preview;
    }
    return doc;
}

void LoadControl::Normal_Load_ItemClick() {
    if (feeding_)
        return;
    host_.leaveOnTop();
    if (!host_.paused())
        host_.togglePause();
    if (host_.portOpen())
        host_.togglePort();
    if (!chooseFile())
        return;
    std::shared_ptr<CsvDocument> doc = readChosen(true);
    if (!doc)
        return;
    if (doc->textEmpty()) {
        host_.showMessage(TL_PHRASE("tl::LoadControl", "不能载入空文件！").text());
        return;
    }
    if (!doc->headerMarked()) {
        host_.showMessage(TL_PHRASE("tl::LoadControl", "文件格式错误！").text());
        return;
    }
    // The file read for the checks fills the preview; it is not read a second time. The capture
    // stays until the load is confirmed: a preview left without loading changes nothing.
    document_ = std::move(doc);
    if (!preview_)
        return;
    preview_->showDocument(document_);
    preview_->Label2->setText(QString::number(sampleCount()));
    // After acceptance document_ and file_ stay set, because Loading_Data_Pro() reads them once
    // the preview has closed. Leaving the preview any other way drops both.
    if (preview_->exec() != QDialog::Accepted) {
        preview_->showDocument(nullptr);
        document_.reset();
        file_.reset();
    }
}

// Swaps the previewed file. Cancelling the file dialog keeps the present document, while a file
// that fails to read leaves document_ null without a message; pressing load then shows the stored
// reason.
void LoadControl::Reload_ButtonClick() {
    if (!chooseFile())
        return;
    document_.reset();
    if (preview_)
        preview_->showDocument(nullptr);
    document_ = readChosen(false);
    if (preview_ && document_) {
        preview_->showDocument(document_);
        preview_->Label2->setText(QString::number(sampleCount()));
    }
}

// Explains why Load_ButtonClick() turned the document down. The result is empty for 2 to 11 rows,
// the range that method accepts.
QString LoadControl::refusalReason() const {
    if (!document_)
        return refusal_;
    const std::size_t rows = document_->lineCount();
    if (rows == 0)
        return TL_PHRASE("tl::LoadControl", "文件是空的。").text();
    if (rows == 1)
        return TL_PHRASE("tl::LoadControl", "第 1 行之后没有通道数据行。").text();
    if (rows > 11)
        return TL_PHRASE("tl::LoadControl", "第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 %1 行。")
            .text()
            .arg(rows);
    return {};
}

// Returns the 1-based channel whose first value is not a number, or 0 when there is none. Only the
// row layout is tested, as a file with its own reader does not take its samples from document_.
// The subtraction below relies on the caller having checked that there are at least two rows.
std::size_t LoadControl::firstUnreadableChannel() const {
    if (file_ || !document_ || sampleCount() == 0)
        return 0;
    const std::size_t channels = document_->lineCount() - 1;
    for (std::size_t k = 1; k <= channels; ++k)
        if (!csv::parseNumber(document_->field(k, 1)))
            return k;
    return 0;
}

void LoadControl::Load_ButtonClick() {
    const std::size_t rows = document_ ? document_->lineCount() : 0;
    // One header row plus one to ten channel rows; a missing document counts as 0 rows and is
    // refused here too.
    if (rows < 2 || rows > 11) {
        const QString reason = refusalReason();
        host_.showMessage(TL_PHRASE("tl::LoadControl", "载入数据错误！").text() +
                          (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return;
    }
    // A first sample that cannot be read would load nothing: the capture is left as it is.
    if (const std::size_t channel = firstUnreadableChannel()) {
        if (preview_)
            preview_->accept();
        host_.showMessage(TL_PHRASE("tl::LoadControl", "未载入任何数据！").text() + QStringLiteral("\r\n") +
                          TL_PHRASE("tl::LoadControl", "通道 %1 的第 1 个数据不是数字。").text().arg(channel));
        return;
    }
    // Counted as the row layout's columns, the label column included, whatever the file's layout.
    const bool manyColumns = sampleCount() + 1 > kMinColumnsForced;
    const bool replay = preview_ && preview_->Message_Button->isChecked();
    // Fixed scrolling is selected in two of the four cases: a long capture that is replayed, or a
    // short one that is loaded at once. The other two leave the scrolling mode alone.
    if (manyColumns == replay)
        host_.selectFixedScrolling();
    if (preview_)
        preview_->accept();
    // The feeding begins once the preview has closed and the load command has returned.
    QTimer::singleShot(0, this, &LoadControl::Loading_Data_Pro);
}

void LoadControl::Loading_Data_Pro() {
    // This runs from a queued call, so the document may have been dropped or another load started
    // since it was posted.
    if (feeding_ || !document_)
        return;
    feeding_ = true;
    aborted_ = false;
    fed_ = 0;
    badCell_ = false;
    replay_ = preview_ && preview_->Message_Button->isChecked();
    rate_ = preview_ ? preview_->Rate_SpinBox->value() : kDefaultReplayRate;

    host_.setFeedingControls(true);
    host_.setPauseButton(false);
    const std::size_t rows = document_->lineCount();
    // The header row is not a channel: 4 rows give 3 channels.
    channels_ = rows >= 2 && rows <= 11 ? rows - 1 : 0;
    if (channels_ == 0) {
        aborted_ = true; // nothing to feed, nothing to announce
        finish();
        return;
    }
    host_.clearChart();
    // Channel numbers count from 1 in this call but from 0 in setChannelTexts() below.
    for (std::size_t c = 1; c <= 10; ++c)
        host_.setChannelShown(static_cast<int>(c), c <= channels_);
    host_.setRateTimer(true);

    // Fixed once for the whole load; feedOne() and finish() compare fed_ with it to tell a
    // complete load from one cut short.
    samples_ = sampleCount();
    // A CSV written with a period keeps the capture in seconds; one without leaves the period as it was.
    if (!file_)
        if (const double period = periodFromMark(document_->field(0, 0)); period > 0)
            host_.setSamplePeriod(period);
    // An HDF5 or column file describes its capture: titles, units, period, where samples were lost.
    gaps_.clear();
    nextGap_ = 0;
    if (file_) {
        const CaptureDescription& d = file_->description();
        for (std::size_t k = 0; k < 10; ++k)
            host_.setChannelTexts(static_cast<int>(k), d.titles[k], d.units[k]);
        if (d.samplePeriod > 0)
            host_.setSamplePeriod(d.samplePeriod);
        gaps_ = d.gaps;
        // feedOne() walks the gaps with an index that only moves forward, so they must be in
        // ascending order.
        std::sort(gaps_.begin(), gaps_.end());
    }
    // Row 0 is the header and field 0 of each row its label, so channel k is read from row k
    // starting at field 1.
    cursors_.clear();
    if (!file_)
        for (std::size_t k = 1; k <= channels_; ++k)
            cursors_.emplace_back(*document_, k, 1);
    // Channels the file does not have keep this 0 in each sample fed from a row CSV.
    column_.fill(0.0f);
    clock_.start();
    // An interval of 0 fires on each turn of the event loop, so a normal load uses the idle time
    // between other events.
    timer_->start(replay_ ? kReplayTickMs : 0);
}

// Feeds one sample of all channels and returns true, or returns false when nothing more is to be
// fed: the host is paused, the load is aborted, the samples are used up or a cell is bad.
// feedSlice() answers false with finish(), so a pause ends the load instead of suspending it.
bool LoadControl::feedOne() {
    if (host_.paused() || aborted_ || fed_ >= samples_)
        return false;
    if (file_) {
        if (!file_->next(column_.data()))
            return false;
        // The mark is set before the sample it belongs to is ingested. With gaps 5 and 9 the index
        // rests on 5 until five samples are in, marks, then waits for 9.
        for (; nextGap_ < gaps_.size() && gaps_[nextGap_] <= fed_; ++nextGap_)
            if (gaps_[nextGap_] == fed_)
                host_.markGap();
        host_.ingest(column_);
        ++fed_;
        return true;
    }
    // The whole column is read first: a sample with a cell that is not a number is not fed at all.
    std::array<float, 10> next = column_;
    // Values go into the copy, and column_ is replaced only after all cells have parsed, so a bad
    // cell in channel 3 does not leave channels 1 and 2 half updated.
    for (std::size_t k = 0; k < channels_; ++k) {
        const std::optional<float> v = csv::parseNumber(cursors_[k].next());
        if (!v) {
            badCell_ = true;
            badChannel_ = k + 1;
            return false;
        }
        next[k] = *v;
    }
    column_ = next;
    host_.ingest(column_);
    ++fed_;
    return true;
}

void LoadControl::feedSlice() {
    if (!feeding_)
        return;
    if (replay_) {
        // Due samples follow the clock, so the pace stays steady whatever a repaint costs.
        const qint64 elapsed = clock_.elapsed();
        // Counted from the start of the load, not from the last tick, so rounding does not add up:
        // at a rate of 200 per second, 35 ms make 7 samples due.
        const auto due = static_cast<std::size_t>(elapsed * rate_ / 1000);
        std::size_t budget = due > fed_ ? due - fed_ : 0;
        // At 200 per second one tick feeds at most 10 samples. What is held back is not lost,
        // since due keeps counting and later ticks work it off. The lower bound of 1 keeps slow
        // rates moving: at 15 per second the product falls below one sample.
        const auto catchUp = static_cast<std::size_t>(std::max<qint64>(1, kReplayCatchUpMs * rate_ / 1000));
        if (budget > catchUp) {
            budget = catchUp;
        }
        for (std::size_t i = 0; i < budget; ++i)
            if (!feedOne()) {
                finish();
                return;
            }
        // The budget can run out exactly on the last sample, with no feedOne() call left to report
        // the end.
        if (fed_ >= samples_)
            finish();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        // The clock is read once per 256 samples to keep its cost small, so a slice may overrun
        // kSliceMs by the time one such batch takes.
        for (int i = 0; i < 256; ++i)
            if (!feedOne()) {
                finish();
                return;
            }
        if (slice.elapsed() >= kSliceMs)
            return;
    }
}

// Common end of a load, whether complete, stopped or aborted. The timer is stopped and feeding_
// cleared before the message is shown, so no further slice runs if events are handled meanwhile.
// The signal comes last, after the controls are restored.
void LoadControl::finish() {
    timer_->stop();
    feeding_ = false;
    cursors_.clear();
    host_.setRateTimer(false);
    host_.setFeedingControls(false);
    host_.setPauseButton(true);
    // The column reader keeps its own record of a bad cell. It is reported only when all its
    // samples went in; a load stopped earlier did not get that far.
    if (file_ && fed_ == samples_ && file_->columnResult().badCell) {
        badCell_ = true;
        badChannel_ = file_->columnResult().badChannel;
    }
    if (!aborted_) {
        QString text = TL_PHRASE("tl::LoadControl", "数据载入完毕！").text();
        // fed_ counts the good samples, so the failing one is fed_ + 1 when counted from 1: after
        // 41 fed samples the message names number 42.
        if (badCell_)
            text +=
                QStringLiteral("\r\n") + TL_PHRASE("tl::LoadControl", "通道 %1 的第 %2 个数据不是数字，载入停在此处。")
                                             .text()
                                             .arg(badChannel_)
                                             .arg(fed_ + 1);
        host_.showMessage(text);
    }
    Q_EMIT feedingFinished();
}

// Samples per channel, taken from the reader when there is one. In the row layout the label column
// is left out, so 1001 columns give 1000 samples; testing for 0 columns first keeps the unsigned
// subtraction from wrapping.
std::size_t LoadControl::sampleCount() const {
    if (file_)
        return file_->samples();
    return document_ && document_->columns() > 0 ? document_->columns() - 1 : 0;
}

} // namespace tl
