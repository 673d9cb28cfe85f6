#pragma once
// The interface languages: the designed Chinese one and English.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QTranslator;

namespace tl {

enum class Language { Chinese, English };

/// "zh" or "en" (the command line's and the settings' spelling); nullopt for anything else.
std::optional<Language> languageFromCode(std::string_view code);
const char* languageCode(Language language);

/// The language the last LanguageSwitch::apply() installed (Chinese before any).
Language currentLanguage();

/// Installs the translators of one language on the application: ours (embedded, for English) and
/// Qt's own for its dialogs (Chinese). Installing sends the application a LanguageChange, so bound
/// texts (Retranslation) follow at once.
class LanguageSwitch : public QObject {
    Q_OBJECT
public:
    explicit LanguageSwitch(QObject* parent = nullptr);
    ~LanguageSwitch() override;

    /// False when a translation the language needs could not be loaded (the interface then stays
    /// in its source language for that part).
    bool apply(Language language);
    Language current() const { return current_; }

signals:
    void changed(tl::Language language);

private:
    void removeAll();

    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
    Language current_ = Language::Chinese;
};

} // namespace tl
