/*
 * Draws a combo box whose closed field drops the start of a text too long for it, and emits a
 * signal ahead of each popup. Painting and shownText() build the same style option, so the text
 * reported is the text drawn.
 */
#include "PortComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tl {

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
}

void PortComboBox::showPopup() {
    // Comes before the width is measured, so entries added by a directly connected slot count
    // towards it.
    Q_EMIT aboutToShowPopup();
    // Long device paths stay readable in the open list even though the box itself is narrow.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    QComboBox::showPopup();
}

QString PortComboBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideLeft, field.width());
}

void PortComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Changes this option only; currentText() still returns the whole text.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace tl
