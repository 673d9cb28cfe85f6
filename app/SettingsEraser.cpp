#include "SettingsEraser.h"

#include "ConfigurationKey.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tl {

bool eraseAllSettings() {
    SettingsStore store;
    if (!store.deleteKey(config::kParentKey))
        return false;
#ifndef Q_OS_WIN
    const QString file = SettingsStore::iniFilePath();
    if (!QFileInfo::exists(file))
        return true;
    {
        const QSettings rest(file, QSettings::IniFormat);
        if (!rest.allKeys().isEmpty())
            return true; // someone else's values stay with their file
    }
    if (!QFile::remove(file))
        return false;
    QDir().rmdir(QFileInfo(file).absolutePath()); // fails, as it should, when other files are there
#endif
    return true;
}

} // namespace tl
