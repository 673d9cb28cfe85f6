/*
 * Carries out the uninstall command: it erases the settings through a callback, gets rid of the
 * program file and then leaves the event loop. On Windows the file is left to a hidden batch file,
 * because a running executable cannot be deleted there; elsewhere it goes at once if
 * checkProgramFile() finds it removable. Deltete_Me() drives this sequence, and the other methods
 * supply the path, the deletion, the explanation and the ending. Path, prefixes, package lookup
 * and ending have to be set before that call to have an effect.
 */
#include "Uninstaller.h"

#include "Phrase.h"

#include "FinalBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tl {

namespace {

// Opens both texts built by keptFileText().
constexpr Phrase kSettingsGone = TL_PHRASE("tl::Uninstaller", "Tracelynx 的配置信息已清除。");

#ifdef Q_OS_WIN
// Writes the batch file beside the program, hides it and starts it hidden at idle priority. An empty result
// means success; otherwise the reason the file could not be written.
QString startFinalBatch(const QString& programFile) {
    const QString batch = QFileInfo(programFile).absolutePath() + QLatin1Char('/') + kFinalBatchName;
    const std::wstring nativeBatch = QDir::toNativeSeparators(batch).toStdWString();
    // A read-only hidden file of an earlier try would refuse to be overwritten.
    SetFileAttributesW(nativeBatch.c_str(), FILE_ATTRIBUTE_NORMAL);
    QFile file(batch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    // Encoded before writing so that the check below compares bytes with bytes, not with a count
    // of characters; flush() makes a full disk show up here.
    const QByteArray text = finalBatchText(QDir::toNativeSeparators(programFile)).toLocal8Bit();
    if (file.write(text) != text.size() || !file.flush()) {
        // Read before close(), which clears the error text.
        const QString error = file.errorString();
        file.close();
        return error;
    }
    file.close();
    SetFileAttributesW(nativeBatch.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);

    // The quotes keep a path with spaces in one piece, and the string is not const because
    // CreateProcessW may write into its buffer.
    std::wstring commandLine = L"\"" + nativeBatch + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, IDLE_PRIORITY_CLASS, nullptr, nullptr,
                       &startup, &process)) {
        // Closing the handles does not stop the batch, which has to outlive this program.
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    return {};
}
#endif

} // namespace

Uninstaller::Uninstaller(EraseSettings eraseSettings, Tell tell)
    : eraseSettings_(std::move(eraseSettings)), tell_(std::move(tell)) {}

QString Uninstaller::programFile() const {
    return programFile_.isEmpty() ? QCoreApplication::applicationFilePath() : programFile_;
}

bool Uninstaller::Deltete_Me() {
    // A missing settings key counts as deleted; the removal goes on either way.
    if (eraseSettings_)
        eraseSettings_();
    const QString path = programFile();
#ifdef Q_OS_WIN
    // On failure the reason is shown and end() is not reached, so the program stays open.
    if (const QString error = startFinalBatch(path); !error.isEmpty()) {
        if (tell_)
            tell_(TL_PHRASE("tl::Uninstaller", "无法写入 %1：%2").text().arg(kFinalBatchName, error));
        return false;
    }
#else
    // The result is not needed: a file that stays has been explained through tell_, and the
    // program ends either way.
    removeProgramFile(path);
#endif
    end();
    return true;
}

bool Uninstaller::removeProgramFile(const QString& path) {
    const ProgramFileVerdict verdict = checkProgramFile(path, prefixes_, packageOf_);
    if (verdict.kind == ProgramFileVerdict::Kind::Removable && QFile::remove(path))
        return true;
    // A Removable verdict would otherwise reach the default branch of keptFileText() and be called
    // not a regular file.
    ProgramFileVerdict shown = verdict;
    if (verdict.kind == ProgramFileVerdict::Kind::Removable)
        shown.kind = ProgramFileVerdict::Kind::NotWritable; // the deletion itself failed
    if (tell_)
        tell_(keptFileText(shown, path));
    return false;
}

QString Uninstaller::keptFileText(const ProgramFileVerdict& verdict, const QString& path) {
    using Kind = ProgramFileVerdict::Kind;
    const QString nl = QStringLiteral("\r\n");
    if (verdict.kind == Kind::PackageOwned)
        return kSettingsGone.text() + nl +
               TL_PHRASE("tl::Uninstaller", "程序由软件包 %1 安装，请用软件包管理器卸载：")
                   .text()
                   .arg(verdict.package) +
               nl + QStringLiteral("sudo apt remove ") + verdict.package;
    // PackageOwned has returned above; the reason fills %1 in the sentence below.
    QString reason;
    switch (verdict.kind) {
    case Kind::SystemFolder:
        reason = TL_PHRASE("tl::Uninstaller", "位于系统目录中").text();
        break;
    case Kind::NotOwner:
        reason = TL_PHRASE("tl::Uninstaller", "不属于当前用户").text();
        break;
    case Kind::NotWritable:
        reason = TL_PHRASE("tl::Uninstaller", "当前用户无权删除").text();
        break;
    default:
        reason = TL_PHRASE("tl::Uninstaller", "不是普通文件").text();
        break;
    }
    return kSettingsGone.text() + nl + TL_PHRASE("tl::Uninstaller", "程序文件%1，未被删除：").text().arg(reason) + nl +
           QDir::toNativeSeparators(path) + nl +
           TL_PHRASE("tl::Uninstaller", "请手动删除该文件（必要时以管理员身份）。").text();
}

void Uninstaller::end() {
    if (end_)
        end_();
    else
        QCoreApplication::exit(0); // leaves the event loops; unlike quit() no window is asked to close
}

} // namespace tl
