/*
 * Asks for an upper and a lower limit and an inverted flag, which the caller reads through the
 * getters after the dialog is accepted. Changing the upper limit rewrites the lower one through
 * mirroredMinimum, while editing the lower one leaves the upper alone, so an uneven range is
 * entered upper limit first. OK closes the dialog only if validateManualRange agrees; otherwise
 * both edits return to zero and it stays open.
 */
#include "TManual_Set_Display_Range_Form.h"

#include "Retranslation.h"

#include "ManualRange.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 46;
} // namespace

// With CustomizeWindowHint and only the title hint there is no close button; Escape still rejects
// the dialog, as in any QDialog.
TManual_Set_Display_Range_Form::TManual_Set_Display_Range_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Manual_Set_Display_Range_Form"));
    setWindowTitle(QStringLiteral("Manually Range"));
    setFixedSize(kClientWidth, kClientHeight);

    maxLabel_ = new QLabel(this);
    tl::bindText(maxLabel_, TL_PHRASE("TManual_Set_Display_Range_Form", "最大范围值："));
    maxLabel_->setObjectName(QStringLiteral("Max_Range_Label"));
    minLabel_ = new QLabel(this);
    tl::bindText(minLabel_, TL_PHRASE("TManual_Set_Display_Range_Form", "最小范围值："));
    minLabel_->setObjectName(QStringLiteral("Min_Range_Label"));
    // Qt's default tab order is the order of creation, so Tab goes from the maximum to the
    // minimum, then to the inverted button and OK.
    maxEdit_ = makeEdit("Max_Range_Edit", TL_PHRASE("TManual_Set_Display_Range_Form", "此值必须大于最小范围值"));
    minEdit_ = makeEdit("Min_Range_Edit", TL_PHRASE("TManual_Set_Display_Range_Form", "此值必须小于最大范围值"));

    invertedButton_ = new QPushButton(this);
    tl::bindText(invertedButton_, TL_PHRASE("TManual_Set_Display_Range_Form", "颠倒"));
    invertedButton_->setObjectName(QStringLiteral("Inverted_Button"));
    invertedButton_->setCheckable(true);
    // Push buttons in a dialog are auto-default, so without this Enter would toggle the inverted
    // button while it has the focus.
    invertedButton_->setAutoDefault(false);
    okButton_ = new QPushButton(this);
    tl::bindText(okButton_, TL_PHRASE("TManual_Set_Display_Range_Form", "确定"));
    okButton_->setObjectName(QStringLiteral("OK_Button"));
    okButton_->setDefault(true); // Enter in an edit presses OK
    // Narrow buttons leave the edits room for ten-digit values with their decimals.
    for (QPushButton* button : {invertedButton_, okButton_})
        button->setFixedWidth(kButtonWidth);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    grid->addWidget(maxLabel_, 0, 0);
    grid->addWidget(maxEdit_, 0, 1);
    grid->addWidget(invertedButton_, 0, 2);
    grid->addWidget(minLabel_, 1, 0);
    grid->addWidget(minEdit_, 1, 1);
    grid->addWidget(okButton_, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(maxEdit_, &QDoubleSpinBox::valueChanged, this, &TManual_Set_Display_Range_Form::Max_Range_EditChange);
    connect(okButton_, &QPushButton::clicked, this, &TManual_Set_Display_Range_Form::OK_ButtonClick);
}

QDoubleSpinBox* TManual_Set_Display_Range_Form::makeEdit(const char* name, tl::Phrase hint) {
    auto* edit = new QDoubleSpinBox(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLocale(QLocale::c()); // "." as the decimal point whatever the user's locale
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setDecimals(2);
    // The spin box clamps to this range, so a mirrored minimum set from code is held within it
    // too.
    edit->setRange(-kLimit, kLimit);
    edit->setValue(0.0);
    tl::bindToolTip(edit, hint);
    edit->setMinimumWidth(40);
    edit->setMaximumHeight(20);
    return edit;
}

double TManual_Set_Display_Range_Form::maxValue() const {
    return maxEdit_->value();
}
double TManual_Set_Display_Range_Form::minValue() const {
    return minEdit_->value();
}
bool TManual_Set_Display_Range_Form::invertedDown() const {
    return invertedButton_->isChecked();
}

// Runs on every change, also while typing: entering 125 passes 1, 12 and 125 in turn, each
// replacing the minimum.
void TManual_Set_Display_Range_Form::Max_Range_EditChange(double value) {
    minEdit_->setValue(tl::mirroredMinimum(value));
}

void TManual_Set_Display_Range_Form::OK_ButtonClick() {
    if (tl::validateManualRange(maxValue(), minValue(), invertedDown())) {
        accept();
        return;
    }
    // The maximum goes first because its change signal writes the mirrored minimum. The minimum is
    // then cleared explicitly, which is also needed when the maximum was already 0 and no signal
    // is sent.
    maxEdit_->setValue(0.0);
    minEdit_->setValue(0.0);
}

void TManual_Set_Display_Range_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt's own placement guesses a frame size; centre on what is known instead.
    if (const QWidget* owner = parentWidget())
        move(pos() + owner->window()->frameGeometry().center() - frameGeometry().center());
}
