#pragma once

#include <QString>
#include <QStringList>

namespace tl {

/// Name of the self-delete batch file written beside the program file.
inline const QString kFinalBatchName = QStringLiteral("_Final.bat");

/// The four lines of the self-delete batch file for the program file `programPath` (a native path).
/// The path is quoted, so blanks, "&" and "^" stay literal; every "%" is doubled because the batch
/// interpreter expands "%...%" even inside quotes and would otherwise hand `del` another path.
QStringList finalBatchLines(const QString& programPath);

/// finalBatchLines joined with CR LF, each line terminated.
QString finalBatchText(const QString& programPath);

/// `programPath` as the batch interpreter must see it: every "%" written as "%%".
QString batchEscapedPath(const QString& programPath);

} // namespace tl
