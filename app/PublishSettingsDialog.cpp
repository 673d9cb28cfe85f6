/*
 * Builds the form for the broker settings and hands its contents back as a PublishChoice. OK runs
 * accept(), which puts the fields through the same publishAddress() that PublishControl uses to
 * start, so the two agree on what is valid. The caller reads choice() after the dialog has been
 * accepted.
 */
#include "PublishSettingsDialog.h"

#include "NetworkLinks.h"
#include "Phrase.h"
#include "PublishAddress.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tl {
namespace {

// The object name lets the field be found with findChild() or addressed from a style sheet.
QLineEdit* field(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

PublishSettingsDialog::PublishSettingsDialog(const PublishChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PublishSettingsDialog"));
    // Modal: the language cannot change while it is open, so its texts are taken once.
    setWindowTitle(TL_PHRASE("tl::PublishSettingsDialog", "MQTT 发布设置").text());
    Server_Edit = field(this, "Server_Edit", choice.server);
    Server_Edit->setPlaceholderText(
        TL_PHRASE("tl::PublishSettingsDialog", "mqtt://主机:端口 或 mqtts://主机:端口").text());
    Prefix_Edit = field(this, "Prefix_Edit", choice.prefix);
    Client_Id_Edit = field(this, "Client_Id_Edit", choice.clientId);
    Client_Id_Edit->setPlaceholderText(TL_PHRASE("tl::PublishSettingsDialog", "留空则自动生成").text());
    User_Edit = field(this, "User_Edit", choice.user);
    Password_Edit = field(this, "Password_Edit", choice.password);
    Password_Edit->setEchoMode(QLineEdit::Password);
    Error_Label = new QLabel(this);
    Error_Label->setObjectName(QStringLiteral("Error_Label"));
    Error_Label->setStyleSheet(QStringLiteral("color:#c01c28;"));

    auto* form = new QFormLayout;
    form->addRow(TL_PHRASE("tl::PublishSettingsDialog", "代理服务器：").text(), Server_Edit);
    form->addRow(TL_PHRASE("tl::PublishSettingsDialog", "主题前缀：").text(), Prefix_Edit);
    form->addRow(TL_PHRASE("tl::PublishSettingsDialog", "客户端 ID：").text(), Client_Id_Edit);
    form->addRow(TL_PHRASE("tl::PublishSettingsDialog", "用户名：").text(), User_Edit);
    form->addRow(TL_PHRASE("tl::PublishSettingsDialog", "密码：").text(), Password_Edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Goes to this class's accept(), so OK can be refused; Cancel closes without checking
    // anything.
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishSettingsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The outer layout takes ownership of the form layout, and installing it on the dialog makes
    // it arrange the fields created above.
    layout->addLayout(form);
    layout->addWidget(Error_Label);
    layout->addWidget(buttons);
}

PublishChoice PublishSettingsDialog::choice() const {
    return {Server_Edit->text().trimmed(), Prefix_Edit->text().trimmed(), Client_Id_Edit->text().trimmed(),
            User_Edit->text(), Password_Edit->text()};
}

void PublishSettingsDialog::accept() {
    const auto r = publishAddress(choice());
    if (!r) {
        // The dialog stays open with the typed text untouched, so the user can correct it and
        // press OK again.
        Error_Label->setText(linkAddressErrorText(r.error));
        return;
    }
    QDialog::accept();
}

} // namespace tl
