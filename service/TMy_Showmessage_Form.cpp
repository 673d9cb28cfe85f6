/*
 * Shows a message in a modal box sized to its text. My_Showmessage sets the caption, has fitToText
 * lay out the label and button, then either hands the message to MessageSeam or blocks in exec
 * until the box closes. The same object can be used again, since every non-empty message
 * recomputes the whole layout.
 */
#include "TMy_Showmessage_Form.h"

#include "Retranslation.h"

#include "DialogPlacement.h"
#include "MessageSeam.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kDefaultCaption = QStringLiteral("Tracelynx");
constexpr int kSideMargin = 16; //!< least room left and right of the text
constexpr int kTextMargin = 8;  //!< least room above and below the text

} // namespace

TMy_Showmessage_Form::TMy_Showmessage_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), TextLabel_M(new QLabel(this)),
      ButtonE(new QPushButton(this)) {
    setWindowTitle(kDefaultCaption);
    tl::bindText(ButtonE, TL_PHRASE("TMy_Showmessage_Form", "确定"));
    TextLabel_M->setTextFormat(Qt::PlainText);
    TextLabel_M->setAlignment(Qt::AlignCenter);
    ButtonE->setDefault(true);
    connect(ButtonE, &QPushButton::clicked, this, &TMy_Showmessage_Form::ButtonEClick);
    // An empty text gives the smallest box, 228 × 79, so the button has a place before the first
    // message.
    fitToText(QString());
}

void TMy_Showmessage_Form::My_Showmessage(const QString& caption, const QString& text) {
    setWindowTitle(caption.isEmpty() ? kDefaultCaption : caption);
    if (text.isEmpty())
        return;
    fitToText(text);
    // A true result means the message was taken elsewhere, and the modal loop is skipped.
    if (tl::MessageSeam::divert(windowTitle(), text))
        return;
    exec();
}

void TMy_Showmessage_Form::ButtonEClick() {
    accept();
}

void TMy_Showmessage_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    tl::centreOnParent(*this);
}

void TMy_Showmessage_Form::fitToText(const QString& text) {
    QString lines = text;
    // The pair must be replaced before the lone carriage return, or each "\r\n" would become two
    // line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TextLabel_M->setText(lines);

    // The huge rectangle lets the text take its natural size with no wrapping; lines break only
    // where the text has breaks.
    const QSize textSize = lines.isEmpty() ? QSize(0, 0)
                                           : QFontMetrics(TextLabel_M->font())
                                                 .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignCenter, lines)
                                                 .size();
    // A text of 300 × 40 gives a width of max(228, 332) = 332 and a text area of max(48, 56) = 56,
    // so the client becomes 332 × 87.
    const int width = std::max(kClientWidth, textSize.width() + 2 * kSideMargin);
    const int textArea = std::max(kClientHeight - kButtonHeight, textSize.height() + 2 * kTextMargin);
    setFixedSize(width, textArea + kButtonHeight);
    TextLabel_M->setGeometry((width - textSize.width()) / 2, (textArea - textSize.height()) / 2, textSize.width(),
                             textSize.height());
    ButtonE->setGeometry(0, textArea, width, kButtonHeight);
}
