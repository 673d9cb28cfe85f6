#include "MessageSeam.h"

#include <QDialog>
#include <QMessageBox>

namespace tl {

namespace {

// Touched only from the user-interface thread, like every modal box.
MessageSeam::Handler& handler() {
    static MessageSeam::Handler installed;
    return installed;
}

} // namespace

void MessageSeam::install(Handler h) {
    handler() = std::move(h);
}

void MessageSeam::uninstall() {
    handler() = nullptr;
}

bool MessageSeam::isInstalled() {
    return static_cast<bool>(handler());
}

bool MessageSeam::divert(const QString& caption, const QString& text) {
    if (!handler())
        return false;
    handler()(caption, text);
    return true;
}

int MessageSeam::exec(QDialog& dialog) {
    if (divert(dialog.windowTitle(), QString()))
        return QDialog::Accepted;
    return dialog.exec();
}

void showPlainMessage(QWidget* parent, const QString& text) {
    const QString caption = QStringLiteral("Tracelynx");
    if (MessageSeam::divert(caption, text))
        return;
    // Texts use CR LF between lines; a label would draw the CR.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, caption, shown, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace tl
