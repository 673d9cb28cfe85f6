/*
 * Stacks a header button above one content widget and folds by switching its own fixed height
 * between two values. Header clicks and program calls both go through setExpanded(), which keeps
 * the flag, the content's visibility and the height in step.
 */
#include "FlipPanel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tl {

FlipPanel::FlipPanel(int expandedHeight, QWidget* parent)
    : QWidget(parent), header_(new QPushButton(this)), expandedHeight_(expandedHeight) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_->setFlat(true);
    header_->setFixedHeight(kHeaderHeight);
    header_->setCursor(Qt::PointingHandCursor);
    header_->setStyleSheet(QStringLiteral("QPushButton{font-weight:bold;color:rgb(0,128,192);text-align:left;"
                                          "padding-left:6px;border:none;background:#eef3f7;}"));
    column->addWidget(header_);
    // Matches the initial expanded_ without emitting changed().
    setFixedHeight(expandedHeight_);
    connect(header_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
}

void FlipPanel::setContent(QWidget* content) {
    content_ = content;
    content->setParent(this);
    layout()->addWidget(content);
    // Content handed over while the panel is shut stays hidden until it opens.
    content->setVisible(expanded_);
}

void FlipPanel::setHeaderText(const QString& text) {
    header_->setText(text);
}

QString FlipPanel::headerText() const {
    return header_->text();
}

void FlipPanel::setExpanded(bool on) {
    expanded_ = on;
    if (content_)
        content_->setVisible(on);
    // The expanded height includes the header: 200 leaves 178 for the content. It is set before
    // changed(), so slots see the new size.
    setFixedHeight(on ? expandedHeight_ : kHeaderHeight);
    emit changed();
}

} // namespace tl
