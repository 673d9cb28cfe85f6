/*
 * Both functions write the new content beside the target and put it in place by a rename only
 * after the producer has reported success. writeFileSafely streams through SaveFileSink into a
 * QSaveFile, while replaceFileSafely hands the producer the path of a temporary file.
 */
#include "SafeFileWrite.h"

#include "ByteSink.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace tl {

namespace {

/// Hands the writer's bytes to the save file, remembering its first failure.
class SaveFileSink : public ByteSink {
public:
    explicit SaveFileSink(QSaveFile& file) : file_(file) {}
    using ByteSink::write;
    bool write(const char* data, std::size_t n) override {
        // The device may take fewer bytes than offered, so the loop goes on with the rest; a count
        // of 0 is a failure, or the loop would never end.
        while (n > 0) {
            const qint64 done = file_.write(data, static_cast<qint64>(n));
            if (done <= 0)
                return false;
            data += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    }

private:
    QSaveFile& file_;
};

// Callers read an empty result as success, so a failure must not return an empty reason.
QString orUnknown(const QString& reason) {
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

} // namespace

QString writeFileSafely(const QString& path, const std::function<bool(ByteSink&)>& produce) {
    if (QFileInfo(path).isDir())
        return QStringLiteral("%1 is a directory").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return orUnknown(file.errorString());
    SaveFileSink sink(file);
    if (!produce(sink) || !file.flush()) {
        // cancelWriting sets an error text of its own, so the reason is read before it.
        const QString reason = orUnknown(file.errorString());
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return orUnknown(file.errorString());
    return {};
}

QString replaceFileSafely(const QString& path, const std::function<bool(const QString& tempPath)>& produce) {
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("%1 is a directory").arg(QDir::toNativeSeparators(path));
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    QTemporaryFile temp(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return orUnknown(temp.errorString());
    const QString tempPath = temp.fileName();
    // A temporary file is private; the picture gets the permissions of an ordinary new file.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // Closing keeps the file and its name; until auto-removal is switched off below, each early
    // return deletes it.
    temp.close();
    if (!produce(tempPath))
        return QStringLiteral("The picture could not be written to %1").arg(QDir::toNativeSeparators(path));
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do.
    std::filesystem::rename(std::filesystem::path(tempPath.toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec)
        return QString::fromStdString(ec.message());
    temp.setAutoRemove(false); // renamed: nothing left to remove
    return {};
}

} // namespace tl
