#include "PortControls.h"

#include "MainStatusBar.h"
#include "PortScanner.h"
#include "SerialLink.h"
#include "SerialSettings.h"
#include "StatusPanel.h"

#include <QComboBox>
#include <QPushButton>

namespace tl {

PortControls::PortControls(MainStatusBar* bar, SerialLink* link, QObject* parent)
    : QObject(parent), bar_(bar), link_(link) {}

void PortControls::scan() {
    ports_ = PortScanner::scan();
    QComboBox* box = bar_->Chose_COM_Port_BOX;
    box->clear();
    box->addItems(ports_.entries());
    box->setCurrentIndex(0);
}

void PortControls::restoreSelection(const QString& remembered) {
    if (ports_.lastPortIndex() != 0)
        bar_->Chose_COM_Port_BOX->setCurrentIndex(ports_.restoreIndex(remembered));
}

QString PortControls::toggle() {
    QString error;
    if (open_) {
        link_->close();
    } else {
        const int baud = SerialSettings::baudFromText(bar_->Baud_ComboBox->currentText());
        const SerialLink::OpenResult r = link_->open(bar_->Chose_COM_Port_BOX->currentText(), baud);
        if (!r.ok)
            error = r.errorText;
    }
    showState(link_->isOpen());
    return error;
}

void PortControls::showState(bool open) {
    bar_->Open_Port_Button->setText(open ? QStringLiteral("关闭端口") : QStringLiteral("打开端口"));
    bar_->Chose_COM_Port_BOX->setEnabled(!open);
    bar_->Baud_ComboBox->setEnabled(!open);
    bar_->Port_Status_Label->setTextColor(open ? Qt::blue : Qt::red);
    bar_->Port_Status_Label->setText(open ? QStringLiteral(" 端口已开启") : QStringLiteral(" 端口未开启"));
    open_ = open;
}

} // namespace tl
