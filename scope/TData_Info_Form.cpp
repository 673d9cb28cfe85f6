/*
 * Shows the statistics of one trace as read-only text. The constructor, a new choice in the combo
 * box and the button all end in recompute, which copies the trace out of the model, lets
 * TraceStatistics turn it into lines, replaces the text and enlarges the window to fit. The model
 * is held by plain pointer and not owned, so it has to outlive the form or be null.
 */
#include "TData_Info_Form.h"

#include "Retranslation.h"

#include "SampleModel.h"
#include "TraceStatistics.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowHeight = 20;
constexpr int kTopRow = 2;

// Copies the samples one by one into a vector for TraceStatistics; an empty trace gives an empty
// vector, which is passed on as it is.
std::vector<float> valuesOf(const tl::TraceStore& trace) {
    std::vector<float> v(trace.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = trace.value(i);
    return v;
}

} // namespace

TData_Info_Form::TData_Info_Form(const tl::SampleModel* model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint), model_(model) {
    setObjectName(QStringLiteral("Data_Info_Form"));
    setWindowTitle(QStringLiteral("Data Info"));
    setMinimumSize(kClientWidth, kClientHeight);
    // The children do not exist yet, but Qt holds back the resize event of a hidden widget until
    // it is shown, so resizeEvent does not run here with null pointers.
    resize(kClientWidth, kClientHeight);

    Data_S_Label = new QLabel(this);
    tl::bindText(Data_S_Label, TL_PHRASE("TData_Info_Form", "数据来源："));
    Data_S_Label->setObjectName(QStringLiteral("Data_S_Label"));
    Data_S_Label->setGeometry(4, kTopRow, 66, kRowHeight);

    Data_S_Box = new QComboBox(this);
    Data_S_Box->setObjectName(QStringLiteral("Data_S_Box"));
    Data_S_Box->setEditable(false);
    // The seventh item is written "Ch7"; only the index selects the trace.
    Data_S_Box->addItems({QStringLiteral("CH1"), QStringLiteral("CH2"), QStringLiteral("CH3"), QStringLiteral("CH4"),
                          QStringLiteral("CH5"), QStringLiteral("CH6"), QStringLiteral("Ch7"), QStringLiteral("CH8"),
                          QStringLiteral("CH9"), QStringLiteral("CH10")});
    // Set before the signal is connected, so the first computation comes once, from FormCreate.
    Data_S_Box->setCurrentIndex(0);
    Data_S_Box->setGeometry(70, kTopRow, 60, kRowHeight);

    Refresh_Info_Button = new QPushButton(this);
    tl::bindText(Refresh_Info_Button, TL_PHRASE("TData_Info_Form", "刷新"));
    Refresh_Info_Button->setObjectName(QStringLiteral("Refresh_Info_Button"));
    Refresh_Info_Button->resize(75, kRowHeight);

    Info_Show_Box = new QPlainTextEdit(this);
    Info_Show_Box->setObjectName(QStringLiteral("Info_Show_Box"));
    Info_Show_Box->setReadOnly(true);
    Info_Show_Box->setLineWrapMode(QPlainTextEdit::NoWrap);
    Info_Show_Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Info_Show_Box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    placeChildren();
    connect(Data_S_Box, &QComboBox::currentIndexChanged, this, &TData_Info_Form::Data_S_BoxChange);
    connect(Refresh_Info_Button, &QPushButton::clicked, this, &TData_Info_Form::Refresh_Info_ButtonClick);
    // Must stay last: recompute reads the combo box and fills and measures the text box.
    FormCreate();
}

void TData_Info_Form::FormCreate() {
    recompute();
}

void TData_Info_Form::showInfo() {
    show();
    raise();
    activateWindow();
}

// Shifts the window by the distance between the two frame centres: with the owner's at (500, 400)
// and this one at (300, 300) it moves by (200, 100). Showing a hidden window again recentres it.
void TData_Info_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QWidget* owner = parentWidget())
        move(pos() + owner->window()->frameGeometry().center() - frameGeometry().center());
}

void TData_Info_Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TData_Info_Form::placeChildren() {
    Refresh_Info_Button->move(width() - Refresh_Info_Button->width(), kTopRow);
    // The same sum, 2 + 20 + 2 = 24, is used in growToFitText; the two must agree or the height is
    // computed for another layout.
    const int top = kTopRow + kRowHeight + 2;
    Info_Show_Box->setGeometry(0, top, width(), height() - top);
}

// Wrapping is off, so the widest line gives the width and the line count the height. Both scroll
// bars are always on, so their sizes are always added.
void TData_Info_Form::growToFitText() {
    const QFontMetrics metrics(Info_Show_Box->font());
    const QStringList lines = Info_Show_Box->toPlainText().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Around the text: the document margin each side, the frame, the scroll bars and the cursor.
    const int margin = static_cast<int>(std::ceil(Info_Show_Box->document()->documentMargin())) * 2;
    const int frame = Info_Show_Box->frameWidth() * 2;
    const int textWidth = widest + margin + frame + Info_Show_Box->verticalScrollBar()->sizeHint().width() + 2;
    const int textHeight = static_cast<int>(lines.size()) * metrics.lineSpacing() + margin + frame +
                           Info_Show_Box->horizontalScrollBar()->sizeHint().height() + 2;
    const int top = kTopRow + kRowHeight + 2;
    // Takes the larger of present and needed size, so a shorter text or a window enlarged by the
    // user does not shrink it.
    resize(std::max(width(), textWidth), std::max(height(), top + textHeight));
    // While the window is hidden, as during construction, no resize event arrives at once, so the
    // children are placed directly.
    placeChildren();
}

void TData_Info_Form::Data_S_BoxChange() {
    recompute();
}

void TData_Info_Form::Refresh_Info_ButtonClick() {
    recompute();
}

void TData_Info_Form::recompute() {
    const int k = Data_S_Box->currentIndex();
    // Returns before the clear, so the previous text stays; the index is -1 when the box has no
    // selection.
    if (k < 0 || k >= tl::SampleModel::kChannels || !model_)
        return;
    Info_Show_Box->clear();
    const QLocale locale;
    const tl::NumberSymbols symbols{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
    const tl::TraceStatistics stats = tl::TraceStatistics::of(valuesOf(model_->trace(k)));
    QStringList lines;
    for (const std::string& line : stats.lines(symbols))
        lines << QString::fromStdString(line);
    Info_Show_Box->setPlainText(lines.join(QLatin1Char('\n')));
    growToFitText();
}
