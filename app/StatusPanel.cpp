#include "StatusPanel.h"

#include <QAccessible>
#include <QPainter>

namespace tl {

StatusPanel::StatusPanel(const QString& text, const QString& widthText, QWidget* parent)
    : QWidget(parent), text_(text) {
    setFixedWidth(fontMetrics().horizontalAdvance(widthText) + 8);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void StatusPanel::setText(const QString& text) {
    if (!counting_ && text == text_)
        return;
    counting_ = false;
    text_ = text;
    update();
    announce();
}

void StatusPanel::setCount(const QString& prefix, qint64 count) {
    if (counting_ && count == count_ && prefix == prefix_)
        return;
    counting_ = true;
    prefix_ = prefix;
    count_ = count;
    update();
    announce();
}

void StatusPanel::announce() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

QString StatusPanel::text() const {
    return counting_ ? prefix_ + QString::number(count_) : text_;
}

void StatusPanel::setTextColor(const QColor& c) {
    color_ = c;
    update();
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topRight(), rect().bottomRight());
    p.setPen(color_);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent*) {
    Q_EMIT doubleClicked();
}

} // namespace tl
