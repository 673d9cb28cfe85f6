// INI backend of the settings store (every platform but Windows; see SettingsStore_win.cpp).
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace tl {

namespace {

// "\A\B" -> "A/B": QSettings groups use slashes; the registry root has no name.
QString groupOf(const QString& path) {
    QString group = path;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Loops, since a path may carry several separators at either end: "\\A\B\" gives "A/B". A path
    // of backslashes alone ends up empty, which openKey() takes as the root; QSettings::remove()
    // with an empty name clears everything.
    while (group.startsWith(QLatin1Char('/')))
        group.remove(0, 1);
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    return group;
}

// The INI file is replaced by rename, so the folder itself must accept new files.
bool folderAcceptsNewFiles(const QString& folder, QString& reason) {
    // The probe file is deleted again by the QTemporaryFile destructor, so nothing stays in the
    // folder after either return.
    QTemporaryFile probe(folder + QStringLiteral("/.tracelynx-probe-XXXXXX"));
    if (probe.open())
        return true;
    reason = probe.errorString();
    return false;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Why `folder` cannot be made: the system's answer for its first missing part.
QString folderFailure(const QString& folder) {
    QString existing = QDir::cleanPath(folder);
    QString child;
    // Climbs until a part exists, with `child` one step behind. For "/a/b/c" where only "/a"
    // exists, it stops at "/a" with `child` "/a/b", the first folder that has to be made.
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        child = existing;
        existing = QFileInfo(existing).absolutePath();
    }
    const QByteArray attempt = QFile::encodeName(child.isEmpty() ? folder : child);
    // The call is made for its errno. If it works after all, the new folder is taken away again
    // and a fixed reason is reported, because errno means nothing after a success.
    if (::mkdir(attempt.constData(), 0700) == 0) {
        ::rmdir(attempt.constData());
        return systemReason(EEXIST);
    }
    return systemReason(errno);
}

} // namespace

struct SettingsStore::Impl {
    std::unique_ptr<QSettings> key; //!< set while a key is open; its current group is the key
};

SettingsStore::SettingsStore() : d_(std::make_unique<Impl>()) {}

// Writes still pending are stored here, but the result is lost; a caller that needs it must call
// closeKey() itself.
SettingsStore::~SettingsStore() {
    closeKey();
}

QString SettingsStore::iniFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tracelynx/tracelynx.ini");
}

bool SettingsStore::openKey(const QString& path, bool canCreate) {
    // Done before any check, so a failed open always leaves the store closed, with the previous
    // key's values already synced.
    closeKey();
    failureReason_.clear();
    const QString file = iniFilePath();
    const QFileInfo info(file);
    if (canCreate) {
        if (!QDir().mkpath(info.absolutePath())) {
            failureReason_ = folderFailure(info.absolutePath());
            return false;
        }
        if (info.exists() && !info.isFile()) {
            failureReason_ = systemReason(EISDIR);
            return false;
        }
        if (info.exists() && !info.isWritable()) {
            // errno is set only when access() fails. When Qt calls the file read-only but access()
            // does not, EACCES is given instead of a stale errno.
            const bool denied = ::access(QFile::encodeName(file).constData(), W_OK) != 0;
            failureReason_ = systemReason(denied ? errno : EACCES);
            return false;
        }
        // A writable file is not enough: the atomic sync set below puts a new file beside it and
        // renames that over the old one.
        if (!folderAcceptsNewFiles(info.absolutePath(), failureReason_))
            return false;
    } else if (!info.isFile()) {
        failureReason_ = systemReason(ENOENT);
        return false;
    }

    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // Makes sync() fail rather than write into the existing file directly when the temporary file
    // and rename are not possible.
    settings->setAtomicSyncRequired(true);
    // A FormatError file is still usable: what could be parsed is kept and the file is rewritten at close.
    if (settings->status() == QSettings::AccessError || (canCreate && !settings->isWritable())) {
        failureReason_ = systemReason(EACCES);
        return false;
    }
    const QString group = groupOf(path);
    if (!group.isEmpty())
        settings->beginGroup(group);
    // An INI group exists only while something is stored below it.
    if (!canCreate && settings->allKeys().isEmpty())
        return false;
    // Handed over only after the last check, so isOpen() is true exactly when openKey() succeeded.
    // The group stays begun, which makes the names in the reads and writes relative to the key.
    d_->key = std::move(settings);
    return true;
}

bool SettingsStore::isOpen() const {
    return d_->key != nullptr;
}

bool SettingsStore::valueExists(const QString& name) const {
    return d_->key && d_->key->contains(name);
}

std::optional<qint32> SettingsStore::readInteger(const QString& name) const {
    if (!valueExists(name))
        return std::nullopt;
    const QVariant value = d_->key->value(name);
    // The INI text does not tell an integer from a string of digits; both read as integers.
    const auto type = value.typeId();
    // A value set since the key was opened still has its integer type, while one parsed from the
    // file arrives as a string. Other types are refused before toLongLong() could convert them.
    if (type != QMetaType::Int && type != QMetaType::UInt && type != QMetaType::LongLong && type != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // Parsed in 64 bits so that overflow shows: "2147483648" converts fine but is one above the
    // qint32 maximum, and so reads as absent instead of wrapping.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(number);
}

std::optional<double> SettingsStore::readFloat(const QString& name) const {
    if (!valueExists(name))
        return std::nullopt;
    const QVariant value = d_->key->value(name);
    // QSettings writes a byte array with a marker of its own and restores the type from it, so a
    // number typed into the file as plain text is not accepted here.
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != sizeof(double))
        return std::nullopt;
    return qFromLittleEndian<double>(bytes.constData());
}

std::optional<QString> SettingsStore::readString(const QString& name) const {
    if (!valueExists(name))
        return std::nullopt;
    const QVariant value = d_->key->value(name);
    // An unquoted comma in a hand-edited INI value makes QSettings return a string list, which
    // counts as another type.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void SettingsStore::writeInteger(const QString& name, qint32 value) {
    if (d_->key)
        d_->key->setValue(name, value);
}

void SettingsStore::writeFloat(const QString& name, double value) {
    if (!d_->key)
        return;
    // May start uninitialized because qToLittleEndian() fills all eight bytes. The fixed byte
    // order matches readFloat() and keeps the file portable between machines.
    QByteArray bytes(sizeof(double), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    d_->key->setValue(name, bytes);
}

void SettingsStore::writeString(const QString& name, const QString& value) {
    if (d_->key)
        d_->key->setValue(name, value);
}

bool SettingsStore::closeKey() {
    if (!d_->key)
        return true;
    // The status is only meaningful after sync() has tried the write. The key is dropped whatever
    // the outcome, so a failed close cannot be repeated to retry it.
    d_->key->sync();
    const bool stored = d_->key->status() != QSettings::AccessError;
    d_->key.reset();
    return stored;
}

bool SettingsStore::deleteKey(const QString& path) {
    const QString file = iniFilePath();
    if (!QFileInfo::exists(file))
        return true;
    // Works through its own QSettings at the file's root, so no key needs to be open and an open
    // one stays open. The explicit sync() brings a write error into the status before it is
    // returned.
    QSettings settings(file, QSettings::IniFormat);
    settings.setAtomicSyncRequired(true);
    settings.remove(groupOf(path));
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace tl
