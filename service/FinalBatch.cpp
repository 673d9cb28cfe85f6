/*
 * Builds the text of a batch file that deletes the program file, then itself.
 */
#include "FinalBatch.h"

namespace tl {

QString batchEscapedPath(const QString& programPath) {
    QString escaped = programPath;
    // "50%.exe" becomes "50%%.exe".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escaped;
}

QStringList finalBatchLines(const QString& programPath) {
    const QString quoted = QLatin1Char('"') + batchEscapedPath(programPath) + QLatin1Char('"');
    // Windows refuses to delete a running program, hence the loop until the file is gone. %0 is
    // the batch file itself.
    return {QStringLiteral(":try"), QStringLiteral("del /q /f /a ") + quoted,
            QStringLiteral("if exist ") + quoted + QStringLiteral(" goto try"), QStringLiteral("del /q /f /ah %0")};
}

QString finalBatchText(const QString& programPath) {
    QString text;
    for (const QString& line : finalBatchLines(programPath))
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace tl
