/*
 * Runs the main window's save and screen capture commands and keeps the state they share. Both
 * dialog saves go through runSaveDialog, which settles filter and path and hands them to a
 * callback; the callbacks pack their data into a SaveContent, writeLayout chooses the format, and
 * a string travels back up, empty for success. Quick saves and captures skip the dialog and write
 * straight into the data folder, under a name made from the current minute and a counter. The data
 * folder has to be set before those quick commands run, since their paths are built from it.
 */
#include "DataFilesControl.h"

#include "ChartPicture.h"
#include "ColumnCsv.h"
#include "DataFolder.h"
#include "DataHost.h"
#include "FileNames.h"
#include "Hdf5Capture.h"
#include "LayoutWriter.h"
#include "LoadControl.h"
#include "Retranslation.h"
#include "SafeFileWrite.h"
#include "SampleModel.h"
#include "ScopeChart.h"
#include "TraceSource.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace tl {

namespace {

const Phrase kNothingToSave = TL_PHRASE("tl::DataFilesControl", "没有数据可以保存！");
const Phrase kSaved = TL_PHRASE("tl::DataFilesControl", "数据保存完毕！");
const Phrase kSaveFailed = TL_PHRASE("tl::DataFilesControl", "数据保存失败！");
// Runs parallel to the list in saveFilters(). The save filter index counts from 1, so filter 6
// takes entry 5, "h5"; a new filter needs an entry at the same place in both lists.
const char* const kExtensions[] = {"txt", "csv", "bmp", "jpg", "png", "h5", "csv"};
constexpr int kHdf5Filter = 6;
constexpr int kColumnCsvFilter = 7;

LocalMinute minuteNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute()};
}

// Adding in unsigned makes the counter wrap from 2147483647 to -2147483648, where a signed
// addition would be undefined behaviour.
std::int32_t next(std::int32_t n) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
}

} // namespace

QStringList DataFilesControl::saveFilters() {
    return {
        TL_PHRASE("tl::DataFilesControl", "文本文件(.txt) (*.txt)").text(),
        TL_PHRASE("tl::DataFilesControl", "文本表格(.csv) (*.csv)").text(),
        TL_PHRASE("tl::DataFilesControl", "BMP图片(.bmp) (*.bmp)").text(),
        TL_PHRASE("tl::DataFilesControl", "JPG图片(.jpg) (*.jpg)").text(),
        TL_PHRASE("tl::DataFilesControl", "PNG图片(.png) (*.png)").text(),
        TL_PHRASE("tl::DataFilesControl", "HDF5数据(.h5) (*.h5 *.hdf5)").text(),
        TL_PHRASE("tl::DataFilesControl", "按列文本表格(.csv) (*.csv)").text(),
    };
}

DataFilesControl::DataFilesControl(DataHost& host, QObject* parent) : QObject(parent), host_(host) {
    loader_ = new LoadControl(host, this);
}

QFileDialog* DataFilesControl::saveDialog() {
    // Made on first use: a file dialog starts watching and listing its folder in the background.
    if (!SaveDialog) {
        SaveDialog = new QFileDialog(host_.mainWindow());
        bindWindowTitle(SaveDialog, TL_PHRASE("tl::DataFilesControl", "保存通道数据"));
        SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog->setFileMode(QFileDialog::AnyFile);
        // The dialog asks before replacing a file; the suffix of the chosen filter is part of the
        SaveDialog->setOptions(QFileDialog::DontUseNativeDialog);
        // name it asks about. The filter box of the dialog drawn by Qt follows any change of filter,
        // also one made by selectNameFilter (filterSelected only reports a user's choice).
        if (auto* filters = SaveDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            connect(filters, &QComboBox::currentIndexChanged, this, [this](int index) {
                // A combo box reports -1 when it is emptied, which happens while its filter list
                // is being replaced.
                if (index >= 0 && index < static_cast<int>(std::size(kExtensions)))
                    SaveDialog->setDefaultSuffix(QLatin1String(kExtensions[index]));
            });
    }
    return SaveDialog;
}

DataFilesControl::~DataFilesControl() = default;

void DataFilesControl::setUpDataFolder() {
    setDataFolder(defaultDataFolder());
}

void DataFilesControl::setDataFolder(const QString& folder) {
    dataFolder_ = folder;
    // The flag records the state at this moment and is not refreshed when the folder is created or
    // removed later; Quick_Screen_Capture sets it after creating the folder itself.
    dataFolderFlag_ = QFileInfo(folder).isDir();
}

QString DataFilesControl::stemNow(std::int32_t counter) const {
    return QString::fromStdString(fileNameStem(minuteNow(), counter));
}

// ---------------------------------------------------------------- save dialog

void DataFilesControl::Menu_Save_ItemClick() {
    host_.leaveOnTop();
    // Checked before the pause and the digits are touched, so a save with nothing to write changes
    // neither.
    if (TraceSource(host_.model()).total() == 0) {
        host_.showMessage(kNothingToSave.text());
        return;
    }
    // The display is paused before the dialog opens and is left paused when the command ends.
    if (!host_.paused())
        host_.togglePause();
    if (!host_.digitsHidden())
        host_.toggleDigits();

    // Dialog and writing both finish inside this call, so a chart picture is made while
    // digitsHidden() holds; the digits are switched on again only afterwards.
    runSaveDialog([this](int index, const QString& path) { return writeChosen(index, path); });
    if (host_.digitsHidden())
        host_.toggleDigits();
}

void DataFilesControl::saveChannels(const ChannelSource& source, QCustomPlot& picture) {
    host_.leaveOnTop();
    if (source.total() == 0) {
        host_.showMessage(kNothingToSave.text());
        return;
    }
    // Capturing by reference is sound because runSaveDialog calls the function before it returns
    // and does not keep it.
    runSaveDialog([&](int index, const QString& path) { return writeSource(source, picture, index, path); });
}

void DataFilesControl::runSaveDialog(const std::function<QString(int, const QString&)>& write) {
    // Counts up when the dialog opens, so a cancelled dialog uses up a number too.
    saveCounter_ = next(saveCounter_);
    // The program's folder is read-only once installed: the dialog opens in the data folder when
    // it exists, else in the documents folder.
    QString start = dataFolder_;
    if (!QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // This call must come first: it creates the dialog that the following lines reach through the
    // SaveDialog pointer. The home folder stands in when neither the data folder nor the documents
    // folder exists.
    saveDialog()->setDirectory(QFileInfo(start).isDir() ? start : QDir::homePath());
    SaveDialog->setNameFilters(saveFilters());
    SaveDialog->selectNameFilter(saveFilters().at(saveFilterIndex_ - 1));
    // Set by hand as well, because the filter box signals only a change of index and stays silent
    // when the wanted filter is already current.
    SaveDialog->setDefaultSuffix(QLatin1String(kExtensions[saveFilterIndex_ - 1]));
    SaveDialog->selectFile(stemNow(saveCounter_));

    if (SaveDialog->exec() == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty()) {
        // indexOf gives -1 for an unknown filter text, which becomes 0 here and keeps the previous
        // choice. A known one is remembered for the next dialog.
        const int chosen = static_cast<int>(saveFilters().indexOf(SaveDialog->selectedNameFilter())) + 1;
        if (chosen >= 1)
            saveFilterIndex_ = chosen;
        QString path = SaveDialog->selectedFiles().constFirst();
        // A bare name takes the extension of the selected filter; the layout follows the filter only.
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + QLatin1String(kExtensions[saveFilterIndex_ - 1]);
        // A reason that is not empty goes to the user. On success filters 1, 2, 6 and 7 show the
        // "saved" box, while the pictures, 3 to 5, finish without a message.
        const QString failure = write(saveFilterIndex_, path);
        if (!failure.isEmpty())
            host_.showMessage(kSaveFailed.text() + QStringLiteral("\r\n") + failure);
        else if (saveFilterIndex_ <= 2 || saveFilterIndex_ >= kHdf5Filter)
            host_.showPlainMessage(kSaved.text());
    }
}

namespace {

/// What one save writes: the samples, how its pictures are made, and what the HDF5 layout is given.
struct SaveContent {
    // Held by reference, so the source must outlive this object; both callers keep it alive until
    // writeLayout returns.
    const ChannelSource& source;
    std::function<QString(const QString& path, PictureFormat format)> picture;
    std::function<std::string(const std::string& path)> hdf5; ///< empty when written, else the reason
    columncsv::Titles titles{};
};

/// Writes the layout of save filter `index` (1 to 7); empty when done, else the reason.
QString writeLayout(const SaveContent& c, int index, const QString& path) {
    switch (index) {
    case 1: {
        // Read once before writing starts, so the text carries a single time however long the
        // write takes.
        const LocalMinute now = minuteNow();
        return writeFileSafely(path, [&](ByteSink& sink) { return writeTxt(c.source, now, sink); });
    }
    case 2:
        return writeFileSafely(path, [&](ByteSink& sink) { return writeCsv(c.source, sink); });
    case 3:
        return c.picture(path, PictureFormat::Bmp);
    case 4:
        return c.picture(path, PictureFormat::Jpg);
    case kHdf5Filter:
        // The writer reports success as an empty reason while the replacing function wants true,
        // hence empty(). The reason text itself is dropped on the way. encodeName turns the path
        // into the byte form the file system expects.
        return replaceFileSafely(
            path, [&](const QString& temp) { return c.hdf5(QFile::encodeName(temp).toStdString()).empty(); });
    case kColumnCsvFilter:
        return writeFileSafely(path, [&](ByteSink& sink) { return columncsv::write(c.source, c.titles, sink); });
    default:
        return c.picture(path, PictureFormat::Png);
    }
}

} // namespace

QString DataFilesControl::writeSource(const ChannelSource& source, QCustomPlot& picture, int index,
                                      const QString& path) {
    // Channels held apart bring no titles, units, period or gaps, so the HDF5 file gets a default
    // description and the column table keeps its default titles.
    const SaveContent content{
        .source = source,
        .picture = [&](const QString& to, PictureFormat format) { return savePlotPicture(picture, to, format); },
        .hdf5 = [&](const std::string& to) { return hdf5::write(source, CaptureDescription{}, to); },
    };
    return writeLayout(content, index, path);
}

QString DataFilesControl::writeChosen(int index, const QString& path) {
    ScopeChart& chart = *host_.chart();
    const SampleModel& model = host_.model();
    const TraceSource source(model);
    SaveContent content{
        .source = source,
        .picture = [&](const QString& to, PictureFormat format) { return saveChartPicture(chart, to, format); },
        .hdf5 = [&](const std::string& to) { return hdf5::write(model, std::string(), to); },
    };
    // These titles serve the column table alone; the HDF5 branch passes the model, from which
    // titles, units, period and gaps are taken directly.
    for (int k = 0; k < SampleModel::kChannels; ++k)
        content.titles[static_cast<std::size_t>(k)] = model.title(k);
    return writeLayout(content, index, path);
}

// ---------------------------------------------------------------- quick save

void DataFilesControl::Quick_Save_Data() {
    Save_Channel_Data();
}

void DataFilesControl::Save_Channel_Data() {
    // Creating the folder does not set the flag: the next quick save finds it again.
    if (!dataFolderFlag_ && !createFolder(dataFolder_))
        return;
    const TraceSource source(host_.model());
    if (source.total() == 0)
        return;
    // Reached only with samples present, so an empty quick save uses up no number, but a failed
    // write does.
    quickFileCounter_ = next(quickFileCounter_);
    // The stem is appended directly, so the folder must end with a separator: "C:/data" without
    // one would put the file beside the folder, its name starting with "data".
    const QString path = dataFolder_ + stemNow(quickFileCounter_) + QStringLiteral(".csv");
    const QString failure = writeFileSafely(path, [&](ByteSink& sink) { return writeCsv(source, sink); });
    if (!failure.isEmpty()) {
        host_.showMessage(kSaveFailed.text() + QStringLiteral("\r\n") + failure);
        return;
    }
    host_.showNotice(TL_PHRASE("tl::DataFilesControl", "数据已保存在：%1 目录下").text().arg(dataFolder_));
}

// ---------------------------------------------------------------- quick capture

void DataFilesControl::Quick_Screen_Capture() {
    if (!dataFolderFlag_) {
        if (!createFolder(dataFolder_))
            return;
        dataFolderFlag_ = true;
    }
    // The right and bottom edges are computed as left + width and top + height, one past the last
    // pixel: a frame at 10 that is 100 wide gives 110, where QRect::right() would give 109.
    const QRect frame = host_.mainWindow()->frameGeometry();
    snapscreen(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height());
}

void DataFilesControl::snapscreen(int left, int top, int right, int bottom) {
    // A call arriving while a capture is still running returns at once. Nothing between setting
    // and clearing the guard may return early, or later captures would be blocked for good.
    if (captureGuard_)
        return;
    captureGuard_ = true;
    // Failures are not reported; a failed capture leaves no file and shows no notice.
    const QPixmap shot = grabScreenArea(left, top, right, bottom, host_.mainWindow());
    quickFileCounter_ = next(quickFileCounter_);
    const QString path = dataFolder_ + stemNow(quickFileCounter_) + QStringLiteral(".bmp");
    // This text is not shown; it only makes the result non-empty, so that no notice claims a saved
    // picture.
    const QString failure = shot.isNull()
                                ? QStringLiteral("no picture")
                                : replaceFileSafely(path, [&](const QString& temp) { return shot.save(temp, "BMP"); });
    if (failure.isEmpty())
        host_.showNotice(TL_PHRASE("tl::DataFilesControl", "图像已保存在：%1 目录下").text().arg(dataFolder_));
    captureGuard_ = false;
}

} // namespace tl
