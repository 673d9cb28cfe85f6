/*
 * Lets the user rename the ten channel plots from a small dialog of line edits. bindPlots supplies
 * one callback that sets a plot's title and one that reads it; until it has run, the edits change
 * nothing outside the dialog. Each edit passes its new text on at once, so there is no apply or
 * cancel step. On closing, the titles are read back from the plots, not from the edits, and handed
 * to the store.
 */
#include "TSet_Sub_Chart_Labels_Form.h"

#include "Retranslation.h"

#include "ChannelTitles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TSet_Sub_Chart_Labels_Form::TSet_Sub_Chart_Labels_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Set_Sub_Chart_Labels_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("TSet_Sub_Chart_Labels_Form", "通道标题设置"));
    QFont bold = font();
    bold.setBold(true);
    for (int c = 1; c <= 10; ++c) {
        // channels 1 to 9 end in a full-width colon; channel 10 in an ASCII colon and a blank
        auto* label = new QLabel(this);
        if (c < 10)
            tl::Retranslation::instance().bind(
                label, TL_PHRASE("TSet_Sub_Chart_Labels_Form", "CH%1："),
                [label, c](const QString& t) { label->setText(t.arg(c)); }, "text");
        else
            label->setText(QStringLiteral("CH10: "));
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(tl::defaultTitle(c), this);
        edit->setObjectName(QStringLiteral("LabeledEdit%1").arg(c));
        edit->setMaxLength(kMaxTitleLength);
        edit->setAlignment(Qt::AlignCenter);
        label->setBuddy(edit);
        // Connected after the default text is in, so building the dialog sends no rename.
        connect(edit, &QLineEdit::textChanged, this, [this, c] { LabeledEditChange(c); });
        edits_[std::size_t(c - 1)] = edit;
        labels_[std::size_t(c - 1)] = label;
    }
    Button1 = new QPushButton(this);
    tl::bindText(Button1, TL_PHRASE("TSet_Sub_Chart_Labels_Form", "- 恢复默认标题 -"));
    Button1->setObjectName(QStringLiteral("Button1"));
    // A dialog's push buttons are auto-default, so Enter in an edit would otherwise press this one
    // and reset all ten titles.
    Button1->setAutoDefault(false);
    placeControls();
    connect(Button1, &QPushButton::clicked, this, &TSet_Sub_Chart_Labels_Form::Button1Click);
    // Every way of closing (Escape, the window manager, done()) ends in finished.
    connect(this, &QDialog::finished, this, &TSet_Sub_Chart_Labels_Form::FormClose);
}

void TSet_Sub_Chart_Labels_Form::placeControls() {
    // The designed grid, widened where the font needs it: a label as wide as "CH10:" in bold, a field
    // as tall as its font with descenders (underscores) included.
    int labelWidth = 38;
    for (const QLabel* label : labels_)
        labelWidth = std::max(labelWidth, label->fontMetrics().horizontalAdvance(label->text().trimmed()) + 2);
    const int editWidth = 81, gap = 5;
    const int rowHeight = std::max(21, edits_[0]->sizeHint().height());
    const int columnPitch = labelWidth + editWidth + gap, rowPitch = rowHeight + 4;
    for (int c = 1; c <= 10; ++c) {
        // Odd channels go left, even ones right: channel 4 is column 1, row 1, counted from 0. At
        // the least sizes the pitches are 124 and 25, giving x = 127, y = 31; the width is then
        // 249 and the height 129 + 23 + 4 = 156, the designed client.
        const int x = 3 + (c - 1) % 2 * columnPitch, y = 6 + (c - 1) / 2 * rowPitch;
        labels_[std::size_t(c - 1)]->setGeometry(x, y, labelWidth, rowHeight);
        edits_[std::size_t(c - 1)]->setGeometry(x + labelWidth, y, editWidth, rowHeight);
    }
    const int width = std::max(kClientWidth, 3 + columnPitch + labelWidth + editWidth + 3);
    const int buttonTop = 6 + 5 * rowPitch - 2;
    Button1->setGeometry(8, buttonTop, width - 16, 23);
    setFixedSize(width, std::max(kClientHeight, buttonTop + 23 + 4));
}

void TSet_Sub_Chart_Labels_Form::bindPlots(std::function<void(int, const QString&)> setTitle,
                                           std::function<QString(int)> title, tl::ChannelTitleStore* store) {
    setTitle_ = std::move(setTitle);
    title_ = std::move(title);
    // Only the pointer is kept, so a store that is not null must outlive the last close.
    store_ = store;
}

void TSet_Sub_Chart_Labels_Form::LabeledEditChange(int channel) {
    if (setTitle_)
        setTitle_(channel, LabeledEdit(channel)->text());
}

void TSet_Sub_Chart_Labels_Form::Button1Click() {
    for (int c = 1; c <= 10; ++c) {
        // Setting the text emits textChanged only when it differs, so an edit already showing the
        // default would leave a plot with another title unchanged; the direct call covers that.
        if (setTitle_)
            setTitle_(c, tl::defaultTitle(c));
        LabeledEdit(c)->setText(tl::defaultTitle(c));
    }
}

void TSet_Sub_Chart_Labels_Form::FormClose() {
    if (!title_)
        return;
    tl::ChannelTitleArray titles;
    for (int c = 1; c <= 10; ++c)
        titles[std::size_t(c - 1)] = title_(c);
    tl::storeTitles(store_, titles);
}
