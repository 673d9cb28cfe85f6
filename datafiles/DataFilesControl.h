#pragma once
// The save, quick save and quick capture commands of the main window and the data folder.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QCustomPlot;
class QFileDialog;

namespace tl {

class ChannelSource;
class DataHost;
class LoadControl;

/// Holds the data folder and its flag, the save counter, the quick file counter (shared by quick
/// saves and captures) and the capture guard, and runs the commands the main window forwards.
class DataFilesControl : public QObject {
    Q_OBJECT
public:
    /// Names of the save dialog's filters, index 1 to 7 (6: HDF5, 7: the column CSV).
    static QStringList saveFilters();

    explicit DataFilesControl(DataHost& host, QObject* parent = nullptr);
    ~DataFilesControl() override;

    /// Start-up: the data folder by its rule, and whether it exists. The folder is not created.
    void setUpDataFolder();
    /// Puts the folder (ending with a separator) in place of the rule's, e.g. for a test.
    void setDataFolder(const QString& folder);

    void Menu_Save_ItemClick();
    /// The save dialog for channels held apart from the capture (a pinned trigger window): the same
    /// filters, counter and messages; TXT and CSV from `source`, the three pictures of `picture`.
    void saveChannels(const ChannelSource& source, QCustomPlot& picture);
    void Quick_Save_Data();
    void Save_Channel_Data();
    void Quick_Screen_Capture();
    void snapscreen(int left, int top, int right, int bottom);

    LoadControl* loader() const { return loader_; }

    QString dataFolder() const { return dataFolder_; }
    bool dataFolderFlag() const { return dataFolderFlag_; }
    std::int32_t saveCounter() const { return saveCounter_; }
    std::int32_t quickFileCounter() const { return quickFileCounter_; }
    bool captureGuard() const { return captureGuard_; }
    /// 1-based index of the filter the save dialog starts with (the last one chosen).
    int saveFilterIndex() const { return saveFilterIndex_; }

    QFileDialog* SaveDialog = nullptr; ///< "保存通道数据", made by the first save command

private:
    QFileDialog* saveDialog(); ///< SaveDialog, made when missing
    QString stemNow(std::int32_t counter) const;
    /// Writes the file of filter `index` (1 to 7); empty when done, else the reason.
    QString writeChosen(int index, const QString& path);
    /// Runs the dialog from the data folder and writes the chosen file with `write` (filter index, path).
    void runSaveDialog(const std::function<QString(int, const QString&)>& write);
    /// Writes filter `index` of `source`, the pictures from `picture`.
    static QString writeSource(const ChannelSource& source, QCustomPlot& picture, int index, const QString& path);

    DataHost& host_;
    LoadControl* loader_ = nullptr;
    QString dataFolder_;
    bool dataFolderFlag_ = false;
    std::int32_t saveCounter_ = 0;
    std::int32_t quickFileCounter_ = 0;
    bool captureGuard_ = false;
    int saveFilterIndex_ = 2;
};

} // namespace tl
