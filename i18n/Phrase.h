#pragma once
// A user-visible text by its source phrase, translated where it is shown.

#include <QCoreApplication>
#include <QString>

namespace tl {

/// The designed Chinese caption is the source text; English comes from the translation files.
/// lupdate extracts TL_PHRASE(context, source) like QT_TRANSLATE_NOOP (see i18n/CMakeLists.txt).
struct Phrase {
    const char* context = "";
    const char* source = "";
    /// The text in the language installed now.
    QString text() const { return QCoreApplication::translate(context, source); }
};

} // namespace tl

#define TL_PHRASE(context, source) (::tl::Phrase{context, source})
