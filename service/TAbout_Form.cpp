/*
 * Builds a fixed-size about window whose texts follow the interface language. The constructor lays
 * everything out by hand and calls FormCreate last to add the launch count. A click on the link
 * goes through URL_LabelClick to the desktop's handler, and the button accepts the dialog.
 */
#include "TAbout_Form.h"

#include "Retranslation.h"

#include "AppIcon.h"
#include "DialogPlacement.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

namespace tl {

// The shortest digits that read back as the same double, so whole counts show no decimals; very
// large values switch to exponent form.
QString launchCountText(double launchCount) {
    return QString::number(launchCount, 'g', QLocale::FloatingPointShortest);
}

} // namespace tl

TAbout_Form::TAbout_Form(double launchCount, const QString& shopUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ImageView(new QLabel(this)),
      Just_Label(new QLabel(this)), Version_Label(new QLabel(this)), Times_Label(new QLabel(this)),
      URL_Label(new QLabel(this)), Close_Button(new QPushButton(this)), shopUrl_(shopUrl) {
    tl::bindWindowTitle(this, TL_PHRASE("TAbout_Form", "...关于..."));
    tl::bindText(Version_Label, TL_PHRASE("TAbout_Form", "软件版本： v3.5"));
    tl::bindText(Close_Button, TL_PHRASE("TAbout_Form", "确定"));
    setFixedSize(kClientWidth, kClientHeight);

    ImageView->setPixmap(tl::appIcon().pixmap(64, 64));
    ImageView->setGeometry(10, 8, 64, 64);

    QFont titleFont = Just_Label->font();
    titleFont.setPixelSize(26);
    Just_Label->setFont(titleFont);
    QPalette titlePalette = Just_Label->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(32, 143, 255));
    Just_Label->setPalette(titlePalette);
    // Plain text keeps the line break between the two title lines and shows any markup in a
    // translation literally.
    Just_Label->setTextFormat(Qt::PlainText);
    // Only the second title line is translated; the callback puts the fixed first line back in
    // front of each new translation.
    tl::Retranslation::instance().bind(
        Just_Label, TL_PHRASE("TAbout_Form", "串口虚拟示波器"),
        [this](const QString& t) { Just_Label->setText(QStringLiteral("Quillmarsh ") + QLatin1Char('\n') + t); });
    Just_Label->setGeometry(86, 4, 210, 72);

    Version_Label->setGeometry(10, 80, 130, 20);
    Times_Label->setGeometry(144, 80, 152, 20);

    URL_Label->setTextFormat(Qt::RichText);
    // Escaping keeps quotes and ampersands in the address from breaking the tag. The two-argument
    // arg() fills both places in one pass, so a "%2F" inside the address is not taken for the
    // second place marker.
    URL_Label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(shopUrl_.toHtmlEscaped(), shopUrl_.toHtmlEscaped()));
    URL_Label->setToolTip(shopUrl_);
    URL_Label->setGeometry(10, 104, 200, 24);
    connect(URL_Label, &QLabel::linkActivated, this, &TAbout_Form::URL_LabelClick);

    Close_Button->setGeometry(215, 102, 80, 26);
    Close_Button->setDefault(true);
    connect(Close_Button, &QPushButton::clicked, this, &TAbout_Form::Close_ButtonClick);

    FormCreate(launchCount);
}

// The count is formatted once and captured by value, so the callback can rebuild the label without
// the window storing the number.
void TAbout_Form::FormCreate(double launchCount) {
    const QString count = tl::launchCountText(launchCount);
    tl::Retranslation::instance().bind(Times_Label, TL_PHRASE("TAbout_Form", "启动次数： "),
                                       [this, count](const QString& t) { Times_Label->setText(t + count); });
}

void TAbout_Form::Close_ButtonClick() {
    accept();
}

void TAbout_Form::URL_LabelClick(const QString& link) {
    QDesktopServices::openUrl(QUrl(link));
}

void TAbout_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    tl::centreOnParent(*this);
}
