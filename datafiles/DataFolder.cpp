/*
 * Picks the folder for the program's own output by platform and creates it on request; choosing it
 * touches no directory.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tl {

QString defaultDataFolder() {
#ifdef Q_OS_WIN
    // Any kind of drive under that letter counts, since the test rules out only a missing root.
    if (GetDriveTypeW(L"D:\\") != DRIVE_NO_ROOT_DIR)
        return QStringLiteral("D:\\Orbvex\\Tracelynx\\");
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // A drive root such as "C:\" already ends with a separator, other folders do not.
    if (!dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('\\');
    return dir + QStringLiteral("Orbvex\\Tracelynx\\");
#else
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    if (!docs.endsWith(QLatin1Char('/')))
        docs += QLatin1Char('/');
    return docs + QStringLiteral("Orbvex/Tracelynx/");
#endif
}

bool createFolder(const QString& folder) {
    // The second test confirms that the path now is a directory.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

} // namespace tl
