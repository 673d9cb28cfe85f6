#include "SingleInstanceGuard.h"

#include <QDir>
#include <QStandardPaths>

namespace tl {

SingleInstanceGuard::SingleInstanceGuard(const QString& name) : lock_(lockFilePathFor(name)) {
    // The lock lives as long as the program: only a dead owner makes it stale, never its age.
    lock_.setStaleLockTime(0);
}

QString SingleInstanceGuard::lockFilePathFor(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool SingleInstanceGuard::tryAcquire() {
    return lock_.isLocked() || lock_.tryLock(0);
}

bool SingleInstanceGuard::isHeld() const {
    return lock_.isLocked();
}

QString SingleInstanceGuard::lockFilePath() const {
    return lock_.fileName();
}

} // namespace tl
