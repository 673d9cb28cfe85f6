#pragma once
// Folders where writing really fails: a tiny tmpfs (writes end with "No space left on device") and a
// folder nobody may write. Mounting needs the right to mount (root in a container, for instance);
// without it the full-disk tests are skipped.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace tl::test {

/// A tmpfs of `kib` KiB on a private temporary folder, unmounted again when it goes.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kib, bool readOnly = false) {
        if (!dir_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0ul);
        mounted_ = ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", flags, options.constData()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    /// The mount point, ending with a separator.
    QString folder() const { return dir_.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

/// An empty folder in which no file can be created: read-only permissions, or for root (whom
/// permissions do not stop) a read-only tmpfs. usable() is false when neither could be had.
class UnwritableFolder {
public:
    UnwritableFolder() : tmpfs_(64, true) {
        if (::geteuid() != 0 && plain_.isValid())
            usable_ = QFile::setPermissions(plain_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else
            usable_ = tmpfs_.mounted();
    }
    ~UnwritableFolder() {
        QFile::setPermissions(plain_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool usable() const { return usable_; }
    /// The folder, ending with a separator.
    QString folder() const { return ::geteuid() != 0 ? plain_.path() + QLatin1Char('/') : tmpfs_.folder(); }

private:
    QTemporaryDir plain_;
    SmallTmpfs tmpfs_;
    bool usable_ = false;
};

} // namespace tl::test
