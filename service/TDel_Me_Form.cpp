/*
 * Asks for confirmation of an uninstall behind a button that is locked for a countdown. Each new
 * showing runs FormShow, which locks the button and starts Timer1; Timer1Timer counts down and
 * unlocks it, and ButtonClick then closes the window and emits the signal. The countdown_ value is
 * the shared state: zero means confirmation is allowed.
 */
#include "TDel_Me_Form.h"

#include "Retranslation.h"

#include "DialogPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

// One phrase: the line breaks and padding of the designed text are the translation's to choose.
constexpr tl::Phrase kText =
    TL_PHRASE("TDel_Me_Form", "  此操作将从本机中彻底删除 Quillmarsh\n并清除其在使用过程中而产生的配置信息！\n"
                              "                            确定删除？");
constexpr int kButtonHeight = 27;

QString countdownCaption(int n) {
    return QStringLiteral("(%1) ").arg(n) + TDel_Me_Form::baseCaption();
}

} // namespace

TDel_Me_Form::TDel_Me_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Label(new QLabel(this)),
      Button(new QPushButton(baseCaption(), this)), Timer1(new QTimer(this)) {
    FormCreate();
}

QString TDel_Me_Form::baseCaption() {
    return TL_PHRASE("TDel_Me_Form", "我确定要删除  Quillmarsh ！").text();
}

void TDel_Me_Form::FormCreate() {
    tl::bindWindowTitle(this, TL_PHRASE("TDel_Me_Form", "卸载 Tracelynx"));
    setFixedSize(kClientWidth, kClientHeight);
    // Plain text keeps the line breaks and the padding spaces of the phrase.
    Label->setTextFormat(Qt::PlainText);
    tl::bindText(Label, kText);
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, QColor(202, 0, 202));
    Label->setPalette(palette);
    Label->setGeometry(4, 2, kClientWidth - 8, kClientHeight - kButtonHeight - 4);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Button->setGeometry(0, kClientHeight - kButtonHeight, kClientWidth, kButtonHeight);
    // Without this, Enter could press the button as the dialog's automatic default.
    Button->setAutoDefault(false);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TDel_Me_Form::Timer1Timer);
    connect(Button, &QPushButton::clicked, this, &TDel_Me_Form::ButtonClick);
    // A language change in the middle of the countdown must keep the number, so the running timer
    // decides which caption is rebuilt.
    tl::Retranslation::instance().onChange(
        Button, [this] { Button->setText(Timer1->isActive() ? countdownCaption(countdown_) : baseCaption()); });
}

void TDel_Me_Form::FormShow() {
    Button->setEnabled(false);
    countdown_ = kCountdownStart;
    // Shown before the first tick, so the full number stands for the first second.
    Button->setText(countdownCaption(countdown_));
    Timer1->start();
}

// From 5, the ticks show 4, 3, 2 and 1, and the fifth unlocks the button, 5 × 1000 ms after the
// start.
void TDel_Me_Form::Timer1Timer() {
    if (countdown_ == 0)
        return; // a tick queued before the stop
    --countdown_;
    if (countdown_ != 0) {
        Button->setText(countdownCaption(countdown_));
        return;
    }
    Timer1->stop();
    Button->setText(baseCaption());
    Button->setEnabled(true);
}

// The slot is public, so it checks the lock itself instead of relying on the disabled button.
void TDel_Me_Form::ButtonClick() {
    if (!Button->isEnabled() || countdown_ != 0)
        return;
    // Closing comes first, so the window is already hidden when the removal handlers run.
    accept();
    emit removalConfirmed();
}

void TDel_Me_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // the window system restoring it, not a new showing
    tl::centreOnParent(*this);
    FormShow();
}

void TDel_Me_Form::hideEvent(QHideEvent* event) {
    // A dismissed window keeps no countdown running; the next showing starts again at 5.
    Timer1->stop();
    QDialog::hideEvent(event);
}
