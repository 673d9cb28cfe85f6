#pragma once
// The load command: choosing and checking a CSV file, the preview, and feeding its samples.

#include "CsvDocument.h"
#include "SampleFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QFileDialog;
class QTimer;
class TData_In_Form;

namespace tl {

class DataHost;

/// Feeds the file column by column through the main window's sample path, each column one sample of
/// all ten channels (those the file lacks read 0). A normal load runs in slices of about 15 ms
/// between which the window stays responsive; a replay is paced at a steady rate (samples per second,
/// chosen in the preview). Either ends when the pause button is pressed, on abort() (the main window
/// closes) or at a cell that is not a number.
class LoadControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultReplayRate = 1000;
    static constexpr int kMinColumnsForced = 600; ///< more columns than this: a replay forces fixed scrolling

    explicit LoadControl(DataHost& host, QObject* parent = nullptr);
    ~LoadControl() override;

    void attachPreview(TData_In_Form* preview);
    TData_In_Form* preview() const { return preview_; }

    void Normal_Load_ItemClick();
    /// "确定载入": checks the row count and the first sample, and starts the feeding (which clears the
    /// chart first) once the preview closed.
    void Load_ButtonClick();
    /// "重新载入": another file into the preview, without the load command's checks.
    void Reload_ButtonClick();
    /// The feeding: prepares the main window and starts feeding slices.
    void Loading_Data_Pro();

    /// Ends a feeding at its next sample without the closing message.
    void abort() { aborted_ = feeding_; }
    bool feeding() const { return feeding_; }
    /// Samples fed by the current or last feeding.
    std::size_t fed() const { return fed_; }
    const CsvDocument* document() const { return document_.get(); }
    QString chosenPath() const { return chosenPath_; }

    QFileDialog* OpenDialog = nullptr; ///< "打开数据文件", made by the first load command

Q_SIGNALS:
    /// The feeding ended (completely or not) and the main window was restored.
    void feedingFinished();

private:
    bool chooseFile();
    /// Reads the chosen file; on refusal shows why (when `report`) and returns nothing.
    std::shared_ptr<CsvDocument> readChosen(bool report);
    void feedSlice();
    /// False when the feeding must stop before this sample.
    bool feedOne();
    void finish();
    /// Why a confirmed file cannot be loaded as channels (the second line of "载入数据错误！"): its
    /// line count, or why the file taken by "重新载入" was not read.
    QString refusalReason() const;
    /// The first channel (1-based) whose first cell is not a number in a row-layout CSV; 0: none.
    std::size_t firstUnreadableChannel() const;
    /// Samples the feeding will give: the file's, or the CSV document's columns after the labels.
    std::size_t sampleCount() const;

    DataHost& host_;
    TData_In_Form* preview_ = nullptr;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
    std::shared_ptr<CsvDocument> document_;
    std::unique_ptr<SampleFile> file_; ///< an HDF5 or column CSV file; document_ then holds its preview
    QString chosenPath_;
    QString refusal_; ///< why the chosen file was not read, for a confirm after a failed reload

    bool feeding_ = false;
    bool aborted_ = false;
    bool replay_ = false;
    int rate_ = kDefaultReplayRate;
    std::size_t channels_ = 0;
    std::size_t samples_ = 0;
    std::size_t fed_ = 0;
    std::vector<std::size_t> gaps_; ///< the file's gap marks, in order, marked as the feeding passes them
    std::size_t nextGap_ = 0;
    std::vector<CsvDocument::RowCursor> cursors_;
    std::array<float, 10> column_{};
    bool badCell_ = false;
    std::size_t badChannel_ = 0;
};

} // namespace tl
