/*
 * Turns what the user types into bytes and hands them out through a signal; the panel itself never
 * touches a link. The button, Enter and the repeat timer all go through one send routine, which
 * refuses when sending is off, encodes the input, records it in the history and then emits. The
 * repeat check box is the one switch for the timer: ticking it starts the timer and unticking
 * stops it, so code that wants to end repeating unticks the box. Input errors and the reason
 * sending is off appear in the status label.
 */
#include "SendPanel.h"

#include "Retranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>

namespace tl::device {

SendPanel::SendPanel(QWidget* parent)
    : QWidget(parent), input_(new QComboBox(this)), mode_(new QComboBox(this)), ending_(new QComboBox(this)),
      repeat_(new QCheckBox(this)), repeatMs_(new QSpinBox(this)), send_(new QPushButton(this)),
      status_(new QLabel(this)) {
    bindWindowTitle(this, TL_PHRASE("tl::device::SendPanel", "发送"));
    bindText(send_, TL_PHRASE("tl::device::SendPanel", "发送"));
    bindText(repeat_, TL_PHRASE("tl::device::SendPanel", "重复发送，间隔"));
    input_->setEditable(true);
    input_->setInsertPolicy(QComboBox::NoInsert); // the history is kept by remember()
    input_->setMaxCount(kHistoryMax);
    input_->setMinimumContentsLength(30);
    Retranslation::instance().bind(
        input_->lineEdit(), TL_PHRASE("tl::device::SendPanel", "要发送的文本或十六进制字节"),
        [edit = input_->lineEdit()](const QString& t) { edit->setPlaceholderText(t); }, "placeholderText");
    // The enum value travels as item data, so sending does not depend on the texts. The texts are
    // set by index below, so the order of these items must stay in step with the setItemText()
    // calls.
    mode_->addItem(QString(), static_cast<int>(SendMode::Text));
    mode_->addItem(QString(), static_cast<int>(SendMode::Hex));
    ending_->addItem(QString(), static_cast<int>(LineEnding::None));
    ending_->addItem(QStringLiteral("CR"), static_cast<int>(LineEnding::Cr));
    ending_->addItem(QStringLiteral("LF"), static_cast<int>(LineEnding::Lf));
    ending_->addItem(QStringLiteral("CR LF"), static_cast<int>(LineEnding::CrLf));
    Retranslation::instance().onChange(
        this,
        [this] {
            mode_->setItemText(0, TL_PHRASE("tl::device::SendPanel", "文本").text());
            mode_->setItemText(1, TL_PHRASE("tl::device::SendPanel", "十六进制").text());
            ending_->setItemText(0, TL_PHRASE("tl::device::SendPanel", "无行尾").text());
        },
        "items");
    mode_->setItemText(0, TL_PHRASE("tl::device::SendPanel", "文本").text());
    mode_->setItemText(1, TL_PHRASE("tl::device::SendPanel", "十六进制").text());
    ending_->setItemText(0, TL_PHRASE("tl::device::SendPanel", "无行尾").text());
    // From 10 ms to one hour.
    repeatMs_->setRange(10, 3'600'000);
    repeatMs_->setValue(1000);
    repeatMs_->setSuffix(QStringLiteral(" ms"));
    // Boxes without a caption of their own: a screen reader reads these names.
    const std::pair<QWidget*, Phrase> names[] = {
        {input_, TL_PHRASE("tl::device::SendPanel", "要发送的内容")},
        {input_->lineEdit(), TL_PHRASE("tl::device::SendPanel", "要发送的内容")},
        {mode_, TL_PHRASE("tl::device::SendPanel", "发送格式")},
        {ending_, TL_PHRASE("tl::device::SendPanel", "行尾")},
        {repeatMs_, TL_PHRASE("tl::device::SendPanel", "重复间隔")}};
    for (const auto& [widget, phrase] : names)
        Retranslation::instance().bind(
            widget, phrase, [widget](const QString& t) { widget->setAccessibleName(t); }, "accessibleName");
    status_->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(input_, 0, 0, 1, 4);
    grid->addWidget(send_, 0, 4);
    grid->addWidget(mode_, 1, 0);
    grid->addWidget(ending_, 1, 1);
    grid->addWidget(repeat_, 1, 2);
    grid->addWidget(repeatMs_, 1, 3);
    grid->addWidget(status_, 2, 0, 1, 5);
    grid->setColumnStretch(0, 1);
    // Tab follows the rows as they read: the input, its button, then the options under them.
    QWidget* const order[] = {input_, send_, mode_, ending_, repeat_, repeatMs_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Escape works from whichever child has the focus, but not from other windows.
    auto* closeKey =
        new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    connect(send_, &QPushButton::clicked, this, &SendPanel::sendNow);
    connect(input_->lineEdit(), &QLineEdit::returnPressed, this, &SendPanel::sendNow);
    connect(repeat_, &QCheckBox::toggled, this, &SendPanel::updateRepeat);
    connect(repeatMs_, &QSpinBox::valueChanged, this, &SendPanel::updateRepeat);
    connect(&repeatTimer_, &QTimer::timeout, this, [this] {
        if (!sendNow())
            repeat_->setChecked(false); // a repeat that cannot send stops instead of failing every tick
    });
}

void SendPanel::setSendEnabled(bool enabled, const QString& reason) {
    // Enter and the timer call sendNow() without going through the button, so the flag has to
    // block them.
    enabled_ = enabled;
    send_->setEnabled(enabled);
    status_->setText(enabled ? QString() : reason);
    // Unticking emits toggled, and updateRepeat() then stops the timer.
    if (!enabled)
        repeat_->setChecked(false);
}

bool SendPanel::sendNow() {
    if (!enabled_)
        return false;
    const QString text = input_->currentText();
    const QByteArray utf8 = text.toUtf8();
    const auto encoded = encodeSendText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                        static_cast<SendMode>(mode_->currentData().toInt()),
                                        static_cast<LineEnding>(ending_->currentData().toInt()));
    // Everything before the bad pair is ASCII, so the byte position is also the character position
    // in the typed text.
    if (encoded.badHexAt != 0) {
        status_->setText(
            TL_PHRASE("tl::device::SendPanel", "第 %1 个字符处不是十六进制字节").text().arg(encoded.badHexAt));
        return false;
    }
    // Nothing typed and no line ending; with an ending chosen, empty input sends the ending alone.
    if (encoded.bytes.empty())
        return false;
    // Clear and remember before the emit: a directly connected receiver may write a refusal into
    // the status, and clearing afterwards would wipe it.
    status_->clear();
    remember(text);
    emit sendRequested(
        QByteArray(reinterpret_cast<const char*>(encoded.bytes.data()), static_cast<qsizetype>(encoded.bytes.size())));
    // True means the bytes were handed out, not that a link took them.
    return true;
}

void SendPanel::remember(const QString& text) {
    if (text.isEmpty() || (input_->count() > 0 && input_->itemText(0) == text))
        return;
    const int old = input_->findText(text);
    // Removing an entry can change the edit line; selecting item 0 below puts the sent text back.
    if (old >= 0)
        input_->removeItem(old);
    input_->insertItem(0, text);
    input_->setCurrentIndex(0);
}

void SendPanel::updateRepeat() {
    // Starting a running timer restarts it, so a new interval counts from the change; the first
    // repeat comes one interval after ticking.
    if (repeat_->isChecked())
        repeatTimer_.start(repeatMs_->value());
    else
        repeatTimer_.stop();
}

} // namespace tl::device
