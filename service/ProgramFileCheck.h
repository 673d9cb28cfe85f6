#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tl {

/// Whether the program may delete its own program file, and if not, why.
struct ProgramFileVerdict {
    enum class Kind {
        Removable,      //!< a regular file of this user, in a folder this user may change
        NotRegularFile, //!< missing, a folder, a link or a device
        SystemFolder,   //!< below one of the system prefixes
        PackageOwned,   //!< installed by a package; `package` names it
        NotOwner,       //!< belongs to another user
        NotWritable,    //!< the file or its folder may not be changed by this user
    };
    Kind kind = Kind::NotRegularFile;
    QString package;
};

/// Returns the name of the installed package that owns `path`, or an empty string.
using PackageLookup = std::function<QString(const QString& path)>;

/// /usr, /bin, /sbin, /lib, /opt and /snap: files there belong to the system, never to the user.
QStringList systemPrefixes();

/// Asks dpkg which package installed `path` (empty when none or when dpkg is absent).
QString dpkgOwnerOf(const QString& path);

/// Decides on `path` (absolute) without touching it. The package test comes first so that the answer can
/// name the package; a path counts as under a prefix when it or its resolved form is.
ProgramFileVerdict checkProgramFile(const QString& path, const QStringList& prefixes = systemPrefixes(),
                                    const PackageLookup& packageOf = dpkgOwnerOf);

} // namespace tl
