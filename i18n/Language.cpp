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
    // The source texts are the designed Chinese captions: English needs our translation, Chinese
    // needs only Qt's own for its dialogs (file dialog, message box buttons, edit menus).
    if (language == Language::English) {
        program_ = std::make_unique<QTranslator>();
        ok = program_->load(QStringLiteral(":/i18n/tracelynx_en.qm"));
        if (ok)
            QCoreApplication::installTranslator(program_.get());
        else
            program_.reset();
    } else {
        qt_ = std::make_unique<QTranslator>();
        ok = qt_->load(QStringLiteral(":/i18n/qt/qtbase_zh_CN.qm"));
        if (ok)
            QCoreApplication::installTranslator(qt_.get());
        else
            qt_.reset();
    }
    current_ = language;
    g_current = language;
    emit changed(language);
    return ok;
}

} // namespace tl
