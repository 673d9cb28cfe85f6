/*
 * Answers the panel's tooltip event with the current text and, on refresh(), shows it again once
 * the text has changed. The two share lastText_, which must be set with each showText() so that
 * shown() can recognise the tooltip.
 */
#include "LinkHealthTip.h"

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace tl {

LinkHealthTip::LinkHealthTip(QWidget* panel, std::function<QString()> text, QObject* parent)
    : QObject(parent), panel_(panel), text_(std::move(text)) {
    panel_->installEventFilter(this);
}

void LinkHealthTip::addText(std::function<QString()> more) {
    more_.push_back(std::move(more));
}

QString LinkHealthTip::text() const {
    QString text = text_();
    for (const auto& more : more_)
        if (const QString lines = more(); !lines.isEmpty())
            text += QLatin1Char('\n') + lines;
    return text;
}

bool LinkHealthTip::shown() const {
    // Qt has one tooltip for the whole application, so visibility alone could mean another
    // widget's; the text must match as well.
    return QToolTip::isVisible() && !lastText_.isEmpty() && QToolTip::text() == lastText_;
}

bool LinkHealthTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::ToolTip) {
        lastText_ = text();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), lastText_, panel_, panel_->rect(), 60000);
        // Handled here, so the panel does not go on to show a tooltip of its own.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LinkHealthTip::refresh() {
    if (!shown())
        return;
    const QString now = text();
    if (now == lastText_)
        return;
    lastText_ = now;
    QToolTip::showText(QCursor::pos(), now, panel_, panel_->rect(), 60000);
}

} // namespace tl
