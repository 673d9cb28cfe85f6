#include "PortControls.h"

#include "Capture.h"
#include "Formats.h"
#include "LinkKinds.h"
#include "MainStatusBar.h"
#include "PortScanner.h"
#include "SerialSettings.h"
#include "StatusPanel.h"

#include <QComboBox>
#include <QPushButton>

namespace tl {

PortControls::PortControls(MainStatusBar* bar, Capture* capture, QObject* parent)
    : QObject(parent), bar_(bar), capture_(capture) {
    QComboBox* box = bar_->Format_ComboBox;
    for (const FormatEntry& f : formats())
        box->addItem(QString::fromLatin1(f.caption), QString::fromLatin1(f.key));
    box->setVisible(box->count() > 1);
}

QString PortControls::formatKey() const {
    return bar_->Format_ComboBox->currentData().toString();
}

void PortControls::selectFormat(const QString& key) {
    if (const int i = bar_->Format_ComboBox->findData(key); i >= 0)
        bar_->Format_ComboBox->setCurrentIndex(i);
}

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
        capture_->close();
    } else {
        LinkTarget target;
        target.address = bar_->Chose_COM_Port_BOX->currentText();
        target.rate = SerialSettings::baudFromText(bar_->Baud_ComboBox->currentText());
        capture_->setFormat(formatKey().toStdString());
        MadeLink made = makeLink(target);
        const ByteLink::OpenResult r =
            made.link ? capture_->open(std::move(made.link)) : ByteLink::OpenResult{false, made.error};
        if (!r.ok)
            error = r.errorText;
    }
    showState(capture_->isOpen());
    return error;
}

void PortControls::showState(bool open) {
    bar_->Open_Port_Button->setText(open ? QStringLiteral("关闭端口") : QStringLiteral("打开端口"));
    bar_->Chose_COM_Port_BOX->setEnabled(!open);
    bar_->Baud_ComboBox->setEnabled(!open);
    bar_->Format_ComboBox->setEnabled(!open);
    bar_->Port_Status_Label->setTextColor(open ? Qt::blue : Qt::red);
    bar_->Port_Status_Label->setText(open ? QStringLiteral(" 端口已开启") : QStringLiteral(" 端口未开启"));
    open_ = open;
}

} // namespace tl
