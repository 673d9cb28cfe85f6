/*
 * Judges whether a program file may be deleted by its user, without changing anything.
 * checkProgramFile() runs its tests in a fixed order and returns the first objection: path form,
 * package owner, system folder, then the file's type, owner and permissions. The package lookup
 * and the prefixes are parameters, with dpkgOwnerOf() and systemPrefixes() as defaults.
 */
#include "ProgramFileCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tl {

namespace {

bool isUnder(const QString& path, const QString& prefix) {
    const QString p = QDir::cleanPath(prefix);
    // The added slash keeps "/usrdata/x" from counting as under "/usr".
    return path == p || path.startsWith(p + QLatin1Char('/'));
}

bool underAnyPrefix(const QString& path, const QStringList& prefixes) {
    const QString clean = QDir::cleanPath(path);
    // Empty when the file does not exist; the loop then skips this candidate.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    for (const QString& prefix : prefixes) {
        const QString resolvedPrefix = QFileInfo(prefix).canonicalFilePath();
        for (const QString& candidate : {clean, resolved}) {
            if (candidate.isEmpty())
                continue;
            // Both spellings of the path meet both spellings of the prefix, so a link on either
            // side, such as /bin pointing to /usr/bin, does not hide a match.
            if (isUnder(candidate, prefix) || (!resolvedPrefix.isEmpty() && isUnder(candidate, resolvedPrefix)))
                return true;
        }
    }
    return false;
}

} // namespace

QStringList systemPrefixes() {
    return {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin"),
            QStringLiteral("/lib"), QStringLiteral("/opt"), QStringLiteral("/snap")};
}

QString dpkgOwnerOf(const QString& path) {
    const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
    if (dpkgQuery.isEmpty())
        return {};
    QProcess query;
    query.start(dpkgQuery, {QStringLiteral("-S"), path});
    // A failed start, a run over ten seconds, a crash and a non-zero exit code all count as "no
    // owner".
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return {};
    }
    // "package[:arch][, other]: /the/path"
    const QString line = QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    // The first colon followed by a blank ends the package list, so an architecture colon does
    // not: "foo:amd64, bar: /x" gives "foo:amd64".
    return colon > 0 ? line.left(colon).section(QLatin1Char(','), 0, 0).trimmed() : QString();
}

ProgramFileVerdict checkProgramFile(const QString& path, const QStringList& prefixes, const PackageLookup& packageOf) {
    using Kind = ProgramFileVerdict::Kind;
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {Kind::NotRegularFile, {}};
    if (packageOf) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        QString package = packageOf(path);
        // The package may have registered the file under its resolved path, so that is asked too
        // when it differs.
        if (package.isEmpty() && !resolved.isEmpty() && resolved != path)
            package = packageOf(resolved);
        if (!package.isEmpty())
            return {Kind::PackageOwned, package};
    }
    if (underAnyPrefix(path, prefixes))
        return {Kind::SystemFolder, {}};
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    // isFile() is also true for a link to a file, so links need their own test.
    if (!info.isFile() || info.isSymLink())
        return {Kind::NotRegularFile, {}};
    if (!info.isWritable())
        return {Kind::NotWritable, {}};
    return {Kind::Removable, {}};
#else
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat() looks at a link itself rather than its target, so a link is refused here.
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {Kind::NotRegularFile, {}};
    if (st.st_uid != ::geteuid())
        return {Kind::NotOwner, {}};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Removing a file changes its folder, so the folder needs write and search permission; the
    // file must be writable as well.
    if (::access(native.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK | X_OK) != 0)
        return {Kind::NotWritable, {}};
    return {Kind::Removable, {}};
#endif
}

} // namespace tl
