/*
 * Renders the guide from a Markdown resource to HTML and shows it in a dialog, which loads it on
 * construction and again on a language change.
 */
#include "UserGuide.h"

#include "Language.h"
#include "Retranslation.h"

#include <QEvent>
#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tl {

QString userGuideHtml() {
    QFile file(currentLanguage() == Language::English ? QStringLiteral(":/guide/guide-en.md")
                                                      : QStringLiteral(":/guide/guide-zh.md"));
    // The empty string leaves the window with a blank page.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setMarkdown(QString::fromUtf8(file.readAll()));
    return doc.toHtml();
}

UserGuideWindow::UserGuideWindow(QWidget* parent) : QDialog(parent), text_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("User_Guide_Form"));
    bindWindowTitle(this, TL_PHRASE("tl::UserGuideWindow", "使用指南"));
    text_->setObjectName(QStringLiteral("User_Guide_Text"));
    text_->setOpenExternalLinks(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text_);
    resize(760, 640);
    showGuide();
}

void UserGuideWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The file is picked by currentLanguage(), so the page has to be rendered again; the title is
    // bound separately.
    if (event->type() == QEvent::LanguageChange)
        showGuide();
}

void UserGuideWindow::showGuide() {
    text_->setHtml(userGuideHtml());
}

} // namespace tl
