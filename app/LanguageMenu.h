#pragma once
// "语言" in the main menu: 中文 / English, remembered in the settings.

#include "Language.h"

#include <QObject>

class QAction;
class QMenu;

namespace tl {

class LanguageSwitch;

/// The submenu shows the current choice checked; choosing one switches every open window at once
/// and stores the choice for the next start.
class LanguageMenu : public QObject {
    Q_OBJECT
public:
    /// Inserts the submenu into `parent` before `before` (appended when null).
    LanguageMenu(QMenu* parent, QAction* before, LanguageSwitch* languages);
    QMenu* menu() const { return menu_; }

private:
    void choose(Language language);
    void showChecked(Language language);

    QMenu* menu_;
    QAction* chinese_;
    QAction* english_;
    LanguageSwitch* languages_;
};

/// The language stored in the settings; nullopt when none was chosen yet (or it is unreadable).
std::optional<Language> storedLanguage();
/// Stores the choice; false when the settings could not be written.
bool storeLanguage(Language language);

} // namespace tl
