#pragma once

#include "Phrase.h"

#include <QLockFile>
#include <QString>

namespace tl {

/// Shown in a plain message box by a second copy, which then ends without creating a window.
inline const Phrase kAlreadyRunningText = TL_PHRASE("tl::SingleInstanceGuard", "Tracelynx 已经在运行，无需重复启动。");

/// Keeps a second copy of the program from running: a lock file named after the guard in the user's runtime
/// folder (the temporary folder when there is none), held until the guard is destroyed or the process ends.
/// A lock left behind by a process that no longer runs is taken over.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& name = QStringLiteral("SingleApp"));
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    /// True when this process now holds the guard (or already did); false while another process holds it.
    bool tryAcquire();
    bool isHeld() const;
    QString lockFilePath() const;

    static QString lockFilePathFor(const QString& name);

private:
    QLockFile lock_;
};

} // namespace tl
