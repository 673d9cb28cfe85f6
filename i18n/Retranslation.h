#pragma once
// Keeps texts in the chosen language: each bound text is applied now and again at every language change.

#include "Phrase.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;

namespace tl {

/// One per application (instance()). A binding lives as long as its target; it re-applies its
/// phrase when the application's translators change (QEvent::LanguageChange on the application).
class Retranslation : public QObject {
    Q_OBJECT
public:
    static Retranslation& instance();

    /// Calls apply(phrase.text()) now and after every language change while `target` exists. A
    /// binding with the same target and `slot` (a property name) replaces the earlier one.
    void bind(QObject* target, Phrase phrase, std::function<void(const QString&)> apply, const char* slot = nullptr);
    /// Calls `refresh` after every language change while `target` exists (texts built from parts).
    void onChange(QObject* target, std::function<void()> refresh, const char* slot = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Retranslation();
    void reapply();

    struct Binding {
        QPointer<QObject> target;
        const char* slot; ///< nullptr: never replaced
        std::function<void()> refresh;
    };
    std::vector<Binding> bindings_;
    bool filtering_ = false; ///< the application's filter is installed with the first binding
};

/// Shorthands for the common captions.
void bindText(QAction* action, Phrase phrase);
void bindTitle(QMenu* menu, Phrase phrase);
void bindText(QAbstractButton* button, Phrase phrase);
void bindText(QLabel* label, Phrase phrase);
void bindWindowTitle(QWidget* window, Phrase phrase);
void bindToolTip(QWidget* widget, Phrase phrase);
void bindAccessibleName(QWidget* widget, Phrase phrase);
/// A new label showing `phrase`, naming `buddy` (as a form layout's label does) when given.
QLabel* boundLabel(Phrase phrase, QWidget* parent, QWidget* buddy = nullptr);
/// Appends the phrases as items of `box`; they are renamed in place at each language change.
void bindItems(QComboBox* box, std::vector<Phrase> items);

} // namespace tl
