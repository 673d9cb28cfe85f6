#pragma once
// "MQTT 发布设置": where the published samples go. The password field is masked and its text is
// never written to the settings.

#include <QDialog>

class QLineEdit;
class QLabel;

namespace tl {

struct PublishChoice {
    QString server = QStringLiteral("mqtt://127.0.0.1:1883"); ///< mqtt[s]://HOST[:PORT]
    QString prefix = QStringLiteral("tracelynx/bench1");
    QString clientId;
    QString user;
    QString password; ///< this session only
};

class PublishSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PublishSettingsDialog(const PublishChoice& choice, QWidget* parent = nullptr);

    PublishChoice choice() const;

    QLineEdit* Server_Edit;
    QLineEdit* Prefix_Edit;
    QLineEdit* Client_Id_Edit;
    QLineEdit* User_Edit;
    QLineEdit* Password_Edit;
    QLabel* Error_Label;

    void accept() override; ///< only a choice that parses is taken
};

} // namespace tl
