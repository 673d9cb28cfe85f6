/*
 * Offers the interface languages in a submenu and keeps the choice in the settings. A click goes
 * through choose(), which applies the language to the LanguageSwitch and stores it; the switch's
 * changed signal comes back to showChecked(), so the ticks also follow a change made elsewhere.
 */
#include "LanguageMenu.h"

#include "ConfigurationKey.h"
#include "Retranslation.h"
#include "SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace tl {

namespace {
const QLatin1String kLanguageValue{"Language"};
}

LanguageMenu::LanguageMenu(QMenu* parent, QAction* before, LanguageSwitch* languages)
    : QObject(parent), languages_(languages) {
    menu_ = new QMenu(parent);
    menu_->setObjectName(QStringLiteral("Language_Menu"));
    bindTitle(menu_, TL_PHRASE("tl::MainMenus", "语言"));
    // Each language is named in its own script, in either interface.
    chinese_ = menu_->addAction(QStringLiteral("中文"));
    chinese_->setObjectName(QStringLiteral("Language_Chinese_Item"));
    english_ = menu_->addAction(QStringLiteral("English"));
    english_->setObjectName(QStringLiteral("Language_English_Item"));
    // An action group is exclusive by default, so a click ticks one item and unticks the other.
    auto* group = new QActionGroup(menu_);
    for (QAction* a : {chinese_, english_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    parent->insertMenu(before, menu_);
    // triggered comes from a click, not from setChecked(), so showChecked() cannot start another
    // choose().
    connect(chinese_, &QAction::triggered, this, [this] { choose(Language::Chinese); });
    connect(english_, &QAction::triggered, this, [this] { choose(Language::English); });
    if (languages_) {
        showChecked(languages_->current());
        connect(languages_, &LanguageSwitch::changed, this, &LanguageMenu::showChecked);
    }
}

void LanguageMenu::choose(Language language) {
    if (languages_ && languages_->current() != language)
        languages_->apply(language);
    // Stored even when the language is already current, so confirming the default on a first start
    // is remembered.
    storeLanguage(language);
}

void LanguageMenu::showChecked(Language language) {
    chinese_->setChecked(language == Language::Chinese);
    english_->setChecked(language == Language::English);
}

std::optional<Language> storedLanguage() {
    SettingsStore store;
    if (!store.openKey(config::kKey, false))
        return std::nullopt;
    // The value holds the text languageCode() gave; a missing value yields nullopt.
    const std::optional<QString> code = store.readString(kLanguageValue);
    store.closeKey();
    return code ? languageFromCode(code->toStdString()) : std::nullopt;
}

bool storeLanguage(Language language) {
    SettingsStore store;
    if (!store.openKey(config::kKey, true))
        return false;
    store.writeString(kLanguageValue, QString::fromLatin1(languageCode(language)));
    return store.closeKey();
}

} // namespace tl
