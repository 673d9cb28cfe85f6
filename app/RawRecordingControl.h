#pragma once
// The main menu's "记录原始数据" switch: records every received block while the port is open.

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace tl {

class Capture;

/// While the item is checked and the capture's link is open (any kind of link), its reader writes each
/// block with its arrival time to a new raw recording in `folder`; closing the link or unchecking
/// finishes it.
class RawRecordingControl : public QObject {
    Q_OBJECT
public:
    /// Appends the check item at the end of `mainMenu`.
    RawRecordingControl(QMenu* mainMenu, Capture* capture, QString folder, QObject* parent = nullptr);

    QAction* Raw_Record_Item;

    /// The port was opened or closed (by the user or because it vanished).
    void portStateChanged(bool open);
    bool recording() const;
    /// The file being written, empty while none.
    QString currentPath() const { return current_; }
    QString folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }

signals:
    /// A recording could not be started or finished: caption and text for the message box.
    void failed(const QString& caption, const QString& text);
    /// A recording ended: a short notice naming its file.
    void finished(const QString& notice);

private:
    void onToggled(bool on);
    void start();
    void stop();
    QString newFilePath() const;

    Capture* capture_;
    QString folder_;
    QString current_;
};

} // namespace tl
