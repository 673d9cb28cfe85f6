#include "Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tl {

namespace {
Language g_current = Language::Chinese; // written on the window thread only, by apply()
}

Language currentLanguage() {
    return g_current;
}

std::optional<Language> languageFromCode(std::string_view code) {
    if (code == "zh")
        return Language::Chinese;
    if (code == "en")
        return Language::English;
    return std::nullopt;
}

const char* languageCode(Language language) {
    return language == Language::English ? "en" : "zh";
}

LanguageSwitch::LanguageSwitch(QObject* parent) : QObject(parent) {}

LanguageSwitch::~LanguageSwitch() {
    removeAll();
}

void LanguageSwitch::removeAll() {
    for (auto* t : {program_.get(), qt_.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
    program_.reset();
    qt_.reset();
}

bool LanguageSwitch::apply(Language language) {
    removeAll();
    bool ok = true;
    // The source texts are the designed Chinese captions (English for a few newer windows): each
    // language has our translation of the others, and Chinese also Qt's own for its dialogs.
    program_ = std::make_unique<QTranslator>();
    const QString ours = language == Language::English ? QStringLiteral(":/i18n/tracelynx_en.qm")
                                                       : QStringLiteral(":/i18n/tracelynx_zh.qm");
    if (program_->load(ours))
        QCoreApplication::installTranslator(program_.get());
    else {
        program_.reset();
        ok = false;
    }
    if (language == Language::Chinese) {
        qt_ = std::make_unique<QTranslator>();
        if (qt_->load(QStringLiteral(":/i18n/qt/qtbase_zh_CN.qm")))
            QCoreApplication::installTranslator(qt_.get());
        else {
            qt_.reset();
            ok = false;
        }
    }
    current_ = language;
    g_current = language;
    emit changed(language);
    return ok;
}

} // namespace tl
