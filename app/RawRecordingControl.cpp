/*
 * Starts and stops raw recordings on the capture from two inputs, the menu item and the port
 * state. A recording starts when both are on, whichever came last, and stops as soon as either
 * goes off. The capture owns the recording itself; this class picks the file name and reports the
 * outcome through failed() and finished().
 */
#include "RawRecordingControl.h"

#include "Capture.h"
#include "RawRecording.h"
#include "Retranslation.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <memory>

namespace tl {

RawRecordingControl::RawRecordingControl(QMenu* mainMenu, Capture* capture, QString folder, QObject* parent)
    : QObject(parent), capture_(capture), folder_(std::move(folder)) {
    Raw_Record_Item = mainMenu->addAction(QString());
    bindText(Raw_Record_Item, TL_PHRASE("tl::RawRecordingControl", "记录原始数据"));
    Raw_Record_Item->setObjectName(QStringLiteral("Raw_Record_Item"));
    Raw_Record_Item->setCheckable(true);
    connect(Raw_Record_Item, &QAction::toggled, this, &RawRecordingControl::onToggled);
}

bool RawRecordingControl::recording() const {
    return capture_->recording();
}

void RawRecordingControl::onToggled(bool on) {
    // Checked while the port is closed, the item only arms the recording; portStateChanged(true)
    // starts it later.
    if (on && capture_->isOpen())
        start();
    else if (!on)
        stop();
}

void RawRecordingControl::portStateChanged(bool open) {
    // The recording() test keeps a repeated "open" report from starting a second file over the
    // running one.
    if (open && Raw_Record_Item->isChecked() && !recording())
        start();
    else if (!open)
        stop();
}

QString RawRecordingControl::newFilePath() const {
    const QString stem =
        QStringLiteral("raw_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = QDir(folder_).filePath(stem + QString::fromLatin1(rawrec::kFileSuffix));
    // Names have a resolution of one second, so a second recording within it gets "_2" before the
    // suffix, the next "_3", until a name is free.
    for (int k = 2; QFileInfo::exists(path); ++k)
        path = QDir(folder_).filePath(stem + QLatin1Char('_') + QString::number(k) +
                                      QString::fromLatin1(rawrec::kFileSuffix));
    return path;
}

void RawRecordingControl::start() {
    if (!QDir().mkpath(folder_)) {
        emit failed(QStringLiteral("Tracelynx"),
                    TL_PHRASE("tl::RawRecordingControl", "原始数据记录失败：无法创建文件夹 ").text() + folder_);
        return;
    }
    const QString path = newFilePath();
    if (const QString error = capture_->startRecording(path); !error.isEmpty()) {
        emit failed(QStringLiteral("Tracelynx"), TL_PHRASE("tl::RawRecordingControl", "原始数据记录失败：").text() +
                                                     path + QLatin1Char('\n') + error);
        return;
    }
    // Set only after a successful start, so currentPath() never names a file that failed to start.
    current_ = path;
}

void RawRecordingControl::stop() {
    const RecordingSlot::Summary s = capture_->stopRecording();
    current_.clear();
    // An empty path means nothing was being recorded, so stop() can be called on each close
    // without a notice.
    if (s.path.empty())
        return;
    // The path comes back as bytes in the file system's encoding, hence decodeName() and not a
    // plain UTF-8 conversion.
    const QString path = QFile::decodeName(QByteArray::fromStdString(s.path));
    if (!s.ok)
        emit failed(QStringLiteral("Tracelynx"), TL_PHRASE("tl::RawRecordingControl", "原始数据记录失败：").text() +
                                                     path + QLatin1Char('\n') + QString::fromStdString(s.error));
    else
        emit finished(TL_PHRASE("tl::RawRecordingControl", "原始数据已记录：").text() + QFileInfo(path).fileName());
}

} // namespace tl
