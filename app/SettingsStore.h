#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tl {

/// A key-value store with registry semantics: one key is open at a time, values are named and typed
/// (32-bit integer, 8-byte double, string).
///
/// On Windows the keys live under HKEY_CLASSES_ROOT (REG_DWORD, REG_BINARY holding a little-endian double,
/// REG_SZ). Elsewhere they live in one INI file, iniFilePath(), with the key path as groups; the file is
/// replaced through a temporary file and a rename, so a crash never leaves half a file.
///
/// Key paths use backslashes; a leading backslash is allowed and means the root.
class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens `path`, creating it when `canCreate`. With creation, success means the key can really be
    /// written (the folder exists and accepts a new file, the file is writable). Closes a key still open.
    bool openKey(const QString& path, bool canCreate);
    bool isOpen() const;
    /// Why the last openKey() failed, in the system's words ("Not a directory"); empty when it did not.
    QString failureReason() const { return failureReason_; }

    bool valueExists(const QString& name) const;
    /// Absent values and values of another type read as nullopt.
    std::optional<qint32> readInteger(const QString& name) const;
    std::optional<double> readFloat(const QString& name) const;
    std::optional<QString> readString(const QString& name) const;

    /// Writes are kept until closeKey(); a write without an open key is ignored.
    void writeInteger(const QString& name, qint32 value);
    void writeFloat(const QString& name, double value);
    void writeString(const QString& name, const QString& value);

    /// Stores what was written; false when the store could not be written. No-op without an open key.
    bool closeKey();

    /// Removes `path` with everything below it. Missing keys count as deleted.
    bool deleteKey(const QString& path);

#ifndef Q_OS_WIN
    /// GenericConfigLocation + "/Tracelynx/tracelynx.ini", looked up on every call.
    static QString iniFilePath();
#endif

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString failureReason_;
};

} // namespace tl
