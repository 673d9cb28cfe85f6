#pragma once

#include "ProgramFileCheck.h"

#include <QString>

#include <functional>

namespace tl {

/// The removal behind the uninstall command: the settings go, then the program file, then the program ends
/// without its close handlers (so nothing writes the settings back).
///
/// On Windows the program file is deleted by a hidden, read-only "_Final.bat" beside it that waits for the
/// program to end. Elsewhere the file is deleted at once, but only when checkProgramFile() finds it safe;
/// otherwise nothing else is deleted and the user is told how to remove the program. Data files, the data
/// folder and captures are never touched.
class Uninstaller {
public:
    using EraseSettings = std::function<bool()>;
    using Tell = std::function<void(const QString& text)>;
    using End = std::function<void()>;

    /// `eraseSettings` deletes every setting; `tell` shows a message to the user and returns when it is read.
    Uninstaller(EraseSettings eraseSettings, Tell tell);

    /// Performs the removal. True when the program is ending (then the settings must not be written
    /// again); false when the batch file could not be written and the program keeps running.
    bool Deltete_Me();

    /// The program file to remove; the running program's own file unless set (tests use a copy).
    void setProgramFile(const QString& path) { programFile_ = path; }
    QString programFile() const;
    /// How the program ends; QCoreApplication::exit(0) unless set (tests record it instead).
    void setEnd(End end) { end_ = std::move(end); }
    /// Folders whose files are never deleted; systemPrefixes() unless set.
    void setSystemPrefixes(QStringList prefixes) { prefixes_ = std::move(prefixes); }
    void setPackageLookup(PackageLookup lookup) { packageOf_ = std::move(lookup); }

    /// What the user reads when the program file stays (non-Windows), for `verdict` on `path`.
    static QString keptFileText(const ProgramFileVerdict& verdict, const QString& path);

private:
    bool removeProgramFile(const QString& path);
    void end();

    EraseSettings eraseSettings_;
    Tell tell_;
    End end_;
    QString programFile_;
    QStringList prefixes_ = systemPrefixes();
    PackageLookup packageOf_ = dpkgOwnerOf;
};

} // namespace tl
