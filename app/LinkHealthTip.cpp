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

bool LinkHealthTip::shown() const {
    return QToolTip::isVisible() && !lastText_.isEmpty() && QToolTip::text() == lastText_;
}

bool LinkHealthTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::ToolTip) {
        lastText_ = text_();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), lastText_, panel_, panel_->rect(), 60000);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LinkHealthTip::refresh() {
    if (!shown())
        return;
    const QString now = text_();
    if (now == lastText_)
        return;
    lastText_ = now;
    QToolTip::showText(QCursor::pos(), now, panel_, panel_->rect(), 60000);
}

} // namespace tl
