// Registry backend of the settings store (Windows). QSettings is not used here: it stores a QByteArray as an
// "@ByteArray(...)" string and reads REG_BINARY back as text, so the 8-byte double would not survive.
#include "SettingsStore.h"

#include <QtEndian>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tl {

namespace {

// Registry API paths are relative to the root: "\A\B" -> "A\B".
std::wstring subKeyOf(const QString& path) {
    QString key = path;
    // All separators at both ends go, as in the INI backend, so the same path constant works with
    // either.
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key.toStdWString();
}

} // namespace

struct SettingsStore::Impl {
    HKEY key = nullptr;  //!< open key below HKEY_CLASSES_ROOT
    bool failed = false; //!< a write of the open key failed

    // Returns the raw bytes of a value, or nullopt when no key is open, the value is missing or
    // its type differs. The first call asks only for type and size, the second fills a buffer of
    // that size; the typed readers then check the length themselves.
    std::optional<std::vector<BYTE>> query(const QString& name, DWORD wantedType) const {
        if (!key)
            return std::nullopt;
        const std::wstring valueName = name.toStdWString();
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != wantedType)
            return std::nullopt;
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return std::nullopt;
        // The second call sets `size` to the bytes it really copied, so a value that shrank
        // between the two calls leaves no zero padding behind.
        data.resize(size);
        return data;
    }

    void set(const QString& name, DWORD type, const void* data, DWORD size) {
        if (!key)
            return;
        const std::wstring valueName = name.toStdWString();
        // The writers return nothing, so a failure is remembered here and comes out of closeKey().
        // One failed write marks the whole session, even when later ones succeed.
        if (RegSetValueExW(key, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
            failed = true;
    }
};

SettingsStore::SettingsStore() : d_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() {
    closeKey();
}

bool SettingsStore::openKey(const QString& path, bool canCreate) {
    closeKey();
    const std::wstring subKey = subKeyOf(path);
    HKEY key = nullptr;
    LSTATUS result;
    if (canCreate)
        result = RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    else
        result = RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (result != ERROR_SUCCESS)
        return false;
    // Reached only on success; the handle now belongs to the store and closeKey() must release it.
    // The failure mark is cleared so that an earlier key's trouble is not reported for this one.
    d_->key = key;
    d_->failed = false;
    return true;
}

bool SettingsStore::isOpen() const {
    return d_->key != nullptr;
}

bool SettingsStore::valueExists(const QString& name) const {
    if (!d_->key)
        return false;
    const std::wstring valueName = name.toStdWString();
    // With all output pointers null the call only tells whether the name exists, whatever its
    // type, so a typed read may still give nullopt after a true here.
    return RegQueryValueExW(d_->key, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<qint32> SettingsStore::readInteger(const QString& name) const {
    const auto data = d_->query(name, REG_DWORD);
    // The registry does not tie a type to a length, so the size is checked before four bytes are
    // read.
    if (!data || data->size() != sizeof(qint32))
        return std::nullopt;
    return qFromLittleEndian<qint32>(data->data());
}

std::optional<double> SettingsStore::readFloat(const QString& name) const {
    const auto data = d_->query(name, REG_BINARY);
    if (!data || data->size() != sizeof(double))
        return std::nullopt;
    return qFromLittleEndian<double>(data->data());
}

std::optional<QString> SettingsStore::readString(const QString& name) const {
    const auto data = d_->query(name, REG_SZ);
    if (!data)
        return std::nullopt;
    // The size is in bytes: "AB" with its terminator is 6 bytes, hence 3 characters, of which the
    // loop below removes the last.
    QString text = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data->data()),
                                           static_cast<qsizetype>(data->size() / sizeof(wchar_t)));
    // The stored terminator is counted in the size, but a writer may have left it out.
    while (text.endsWith(QChar::Null))
        text.chop(1);
    return text;
}

void SettingsStore::writeInteger(const QString& name, qint32 value) {
    // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF and readInteger() turns it back
    // into -1.
    const DWORD raw = qToLittleEndian(static_cast<quint32>(value));
    d_->set(name, REG_DWORD, &raw, sizeof raw);
}

void SettingsStore::writeFloat(const QString& name, double value) {
    BYTE raw[sizeof(double)];
    qToLittleEndian(value, raw);
    d_->set(name, REG_BINARY, raw, sizeof raw);
}

void SettingsStore::writeString(const QString& name, const QString& value) {
    const std::wstring text = value.toStdWString();
    // The size must include the terminator: "AB" gives (2 + 1) * 2 = 6 bytes.
    d_->set(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool SettingsStore::closeKey() {
    if (!d_->key)
        return true;
    // Each value already went to the registry when it was written, so closing only reports the
    // remembered failure. Clearing the handle keeps the destructor from closing it a second time.
    const bool stored = !d_->failed;
    RegCloseKey(d_->key);
    d_->key = nullptr;
    return stored;
}

bool SettingsStore::deleteKey(const QString& path) {
    const std::wstring subKey = subKeyOf(path);
    // With a subkey name, RegDeleteTreeW removes that key itself as well.
    const LSTATUS result = RegDeleteTreeW(HKEY_CLASSES_ROOT, subKey.c_str());
    // A missing key counts as deleted, so a repeated call succeeds too.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

} // namespace tl
