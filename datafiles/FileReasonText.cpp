/*
 * Turns an English reason string from a file reader into the interface language. The text is tried
 * against a table of patterns in order; the first that matches it entirely supplies the
 * translatable sentence, and its captured parts are put back in. The link to the readers is the
 * wording alone, so rewording a reason there without changing its pattern here makes it appear
 * untranslated.
 */
#include "FileReasonText.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace tl {

namespace {

constexpr const char* kContext = "tl::FileReason";

/// A reason of the readers as a pattern (its variable parts in groups) and its translatable text.
struct KnownReason {
    const char* pattern;
    const char* text; ///< the source text, %1 and %2 standing for the groups
};

const std::array kReasons{
    KnownReason{R"(the first line does not begin with "index")",
                QT_TRANSLATE_NOOP("tl::FileReason", "the first line does not begin with \"index\"")},
    KnownReason{"the header names no channel", QT_TRANSLATE_NOOP("tl::FileReason", "the header names no channel")},
    KnownReason{"not an HDF5 file", QT_TRANSLATE_NOOP("tl::FileReason", "not an HDF5 file")},
    KnownReason{R"(no dataset CH1 \.\. CH10)", QT_TRANSLATE_NOOP("tl::FileReason", "no dataset CH1 .. CH10")},
    KnownReason{"cannot open (CH[0-9]+)", QT_TRANSLATE_NOOP("tl::FileReason", "cannot open %1")},
    KnownReason{"cannot read (CH[0-9]+)", QT_TRANSLATE_NOOP("tl::FileReason", "cannot read %1")},
    KnownReason{"range outside (CH[0-9]+)", QT_TRANSLATE_NOOP("tl::FileReason", "range outside %1")},
    KnownReason{"needs about ([0-9]+) MB of memory, ([0-9]+) MB available",
                QT_TRANSLATE_NOOP("tl::FileReason", "needs about %1 MB of memory, %2 MB available")},
};

} // namespace

QString fileReasonText(const std::string& reason) {
    const QString given = QString::fromStdString(reason);
    for (const KnownReason& known : kReasons) {
        // Anchoring demands a match of the whole text, so a longer reason that merely contains a
        // known one is left as it is.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromLatin1(known.pattern)));
        const QRegularExpressionMatch m = pattern.match(given);
        if (!m.hasMatch())
            continue;
        QString text = QCoreApplication::translate(kContext, known.text);
        // Each arg() fills the lowest marker left, so groups must stand in marker order: with 120
        // and 64 captured, 120 replaces %1, then 64 replaces %2.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g)
            text = text.arg(m.captured(g));
        return text;
    }
    return given;
}

} // namespace tl
