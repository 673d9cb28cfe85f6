/*
 * Keeps a list of refresh functions, each tied to a target object, and runs them when the
 * application receives a LanguageChange event. The bind helpers show the text at once and register
 * a function that looks the phrase up again; the event filter leads to reapply(), which skips
 * targets that are gone.
 */
#include "Retranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace tl {

Retranslation& Retranslation::instance() {
    static Retranslation* self = new Retranslation; // lives until the process ends, like qApp's filters
    return *self;
}

Retranslation::Retranslation() = default;

// Applies before the function is moved into the stored binding, since it could not be relied on
// afterwards. The phrase is copied, but its two strings are held by pointer and must outlive the
// binding, as literals do.
void Retranslation::bind(QObject* target, Phrase phrase, std::function<void(const QString&)> apply, const char* slot) {
    apply(phrase.text());
    onChange(
        target, [phrase, apply = std::move(apply)] { apply(phrase.text()); }, slot);
}

void Retranslation::onChange(QObject* target, std::function<void()> refresh, const char* slot) {
    // Without an application the flag stays false, so a later binding tries again.
    if (!filtering_)
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            filtering_ = true;
        }
    // Bindings of destroyed targets are dropped here rather than on every change.
    const auto stale = [target, slot](const Binding& b) {
        // Slot names are compared by content, because equal literals may have different addresses.
        // Bindings without a slot pile up on a target instead of replacing each other.
        return !b.target || (slot && b.target == target && b.slot && std::strcmp(b.slot, slot) == 0);
    };
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(), stale), bindings_.end());
    bindings_.push_back({target, slot, std::move(refresh)});
}

bool Retranslation::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application also sees events bound for other objects; without the first
    // test, each widget's own LanguageChange would refresh everything again.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        reapply();
    return QObject::eventFilter(watched, event);
}

void Retranslation::reapply() {
    // A refresh may bind further texts; walk a copy.
    const std::vector<Binding> now = bindings_;
    // The target is tested just before its call, since an earlier refresh may have destroyed it.
    for (const Binding& b : now)
        if (b.target)
            b.refresh();
}

// The captured raw pointer is also the binding's target, so it is not used once the object is
// gone. Binding again replaces the earlier phrase through the shared slot name.
void bindText(QAction* action, Phrase phrase) {
    Retranslation::instance().bind(
        action, phrase, [action](const QString& t) { action->setText(t); }, "text");
}

void bindTitle(QMenu* menu, Phrase phrase) {
    Retranslation::instance().bind(
        menu, phrase, [menu](const QString& t) { menu->setTitle(t); }, "title");
}

void bindText(QAbstractButton* button, Phrase phrase) {
    Retranslation::instance().bind(
        button, phrase, [button](const QString& t) { button->setText(t); }, "text");
}

void bindText(QLabel* label, Phrase phrase) {
    Retranslation::instance().bind(
        label, phrase, [label](const QString& t) { label->setText(t); }, "text");
}

void bindWindowTitle(QWidget* window, Phrase phrase) {
    Retranslation::instance().bind(
        window, phrase, [window](const QString& t) { window->setWindowTitle(t); }, "windowTitle");
}

void bindToolTip(QWidget* widget, Phrase phrase) {
    Retranslation::instance().bind(
        widget, phrase, [widget](const QString& t) { widget->setToolTip(t); }, "toolTip");
}

void bindAccessibleName(QWidget* widget, Phrase phrase) {
    Retranslation::instance().bind(
        widget, phrase, [widget](const QString& t) { widget->setAccessibleName(t); }, "accessibleName");
}

// The parent owns the label; with a null parent the caller does.
QLabel* boundLabel(Phrase phrase, QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setBuddy(buddy);
    bindText(label, phrase);
    return label;
}

// Remembers where its items begin: with 2 items present and 3 phrases, indexes 2 to 4 are renamed
// later. Inserting or removing items before them would shift the names onto the wrong entries.
void bindItems(QComboBox* box, std::vector<Phrase> items) {
    const int first = box->count();
    for (const Phrase& p : items)
        box->addItem(p.text());
    Retranslation::instance().onChange(box, [box, first, items = std::move(items)] {
        for (std::size_t i = 0; i < items.size(); ++i)
            box->setItemText(first + static_cast<int>(i), items[i].text());
    });
}

} // namespace tl
