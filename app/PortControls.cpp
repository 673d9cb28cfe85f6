/*
 * Drives the status bar's port, rate, format and address controls and opens or closes the
 * capture's link from what they show. scan() fills the port list, and restoreSelection() then
 * picks an entry in it. A change of the chosen text swaps the baud box for the address field or
 * back. toggle() turns the choice into a link, and showState() brings the controls in line with
 * the capture's real state.
 */
#include "PortControls.h"

#include "Capture.h"
#include "Formats.h"
#include "LinkAddress.h"
#include "LinkKinds.h"
#include "MainStatusBar.h"
#include "NetworkLinks.h"
#include "PortScanner.h"
#include "Retranslation.h"
#include "SerialSettings.h"
#include "SettingsStore.h"
#include "StatusPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tl {

PortControls::PortControls(MainStatusBar* bar, Capture* capture, QObject* parent)
    : QObject(parent), bar_(bar), capture_(capture) {
    // The caption is what the user sees; the key travels as item data, which formatKey() and
    // selectFormat() use.
    QComboBox* box = bar_->Format_ComboBox;
    for (const FormatEntry& f : formats())
        box->addItem(QString::fromLatin1(f.caption), QString::fromLatin1(f.key));
    box->setVisible(box->count() > 1);
    connect(bar_->Chose_COM_Port_BOX, &QComboBox::currentTextChanged, this, &PortControls::showAddressField);
    // textEdited fires for the user's typing but not for setText(), so showAddressField() can fill
    // the field without writing back into addresses_.
    connect(bar_->Link_Address_Edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const NetworkKindInfo* k = chosenNetworkKind())
            addresses_[static_cast<std::size_t>(k->kind)] = text;
    });
    Retranslation::instance().onChange(this, [this] { retranslateNetworkEntries(); });
}

void PortControls::retranslateNetworkEntries() {
    QComboBox* box = bar_->Chose_COM_Port_BOX;
    for (int i = 0; i < box->count(); ++i) // a network entry carries its Chinese caption as its data
        if (const NetworkKindInfo* k = networkKindForEntry(box->itemData(i).toString()))
            box->setItemText(i, networkEntryText(*k));
    if (const NetworkKindInfo* k = chosenNetworkKind())
        bar_->Link_Address_Edit->setPlaceholderText(networkPlaceholderText(*k));
}

// Works from the shown text, while retranslateNetworkEntries() looks up the item data, so
// networkKindForEntry() has to recognise both forms.
const NetworkKindInfo* PortControls::chosenNetworkKind() const {
    return networkKindForEntry(bar_->Chose_COM_Port_BOX->currentText());
}

void PortControls::showAddressField() {
    const NetworkKindInfo* k = chosenNetworkKind();
    QLineEdit* edit = bar_->Link_Address_Edit;
    edit->setVisible(k != nullptr);
    bar_->Baud_ComboBox->setVisible(k == nullptr);
    if (!k)
        return;
    edit->setPlaceholderText(networkPlaceholderText(*k));
    // Each kind keeps its own text, so switching between network kinds brings back what was typed
    // for that kind.
    edit->setText(addresses_[static_cast<std::size_t>(k->kind)]);
}

void PortControls::readAddresses(SettingsStore& store) {
    for (const NetworkKindInfo& k : networkKinds())
        addresses_[static_cast<std::size_t>(k.kind)] = store.readString(k.settingsName).value_or(QString());
    // Called directly because loading the addresses doesn't change the chosen entry, so no signal
    // would refresh the field.
    showAddressField();
}

void PortControls::writeAddresses(SettingsStore& store) const {
    // An MQTT address is stored without its password.
    for (const NetworkKindInfo& k : networkKinds()) {
        // Works on a copy: the password is removed from what is stored, while addresses_ keeps it
        // for this session.
        QString text = addresses_[static_cast<std::size_t>(k.kind)];
        if (k.kind == NetworkKind::Mqtt)
            if (const auto a = parseMqttUrl(text.toStdString(), TopicUse::Subscribe); a && !a.value->password.empty())
                text = QString::fromStdString(a.value->safeText());
        store.writeString(k.settingsName, text);
    }
}

QString PortControls::formatKey() const {
    return bar_->Format_ComboBox->currentData().toString();
}

void PortControls::selectFormat(const QString& key) {
    if (const int i = bar_->Format_ComboBox->findData(key); i >= 0)
        bar_->Format_ComboBox->setCurrentIndex(i);
}

// The serial ports must come first in the box: restoreSelection() uses an index from ports_
// directly as a box index, which network entries in front would shift.
void PortControls::scan() {
    ports_ = PortScanner::scan();
    QComboBox* box = bar_->Chose_COM_Port_BOX;
    box->clear();
    box->addItems(ports_.entries());
    for (const NetworkKindInfo& k : networkKinds())
        box->addItem(networkEntryText(k), k.listEntry);
    box->setCurrentIndex(0);
}

void PortControls::restoreSelection(const QString& remembered) {
    // Network entries are found by their item data, so a remembered Chinese caption still matches
    // when the list shows another language. scan() must have run before this.
    if (const NetworkKindInfo* k = networkKindForEntry(remembered))
        bar_->Chose_COM_Port_BOX->setCurrentIndex(bar_->Chose_COM_Port_BOX->findData(k->listEntry));
    else if (ports_.lastPortIndex() != 0)
        bar_->Chose_COM_Port_BOX->setCurrentIndex(ports_.restoreIndex(remembered));
}

QString PortControls::toggle() {
    QString error;
    if (open_) {
        capture_->close();
    } else {
        LinkTarget target;
        target.address = bar_->Chose_COM_Port_BOX->currentText();
        if (const NetworkKindInfo* k = chosenNetworkKind()) {
            static const char* const kKeys[] = {"tcp", "udp", "mqtt"}; // LinkKinds' keys by NetworkKind
            // The keys must stand in the order of the NetworkKind values. A further kind needs an
            // entry here and a larger addresses_ array.
            target.kind = QLatin1String(kKeys[static_cast<std::size_t>(k->kind)]);
            target.address = bar_->Link_Address_Edit->text().trimmed();
        }
        target.rate = SerialSettings::baudFromText(bar_->Baud_ComboBox->currentText());
        capture_->setFormat(formatKey().toStdString());
        // A target that can't be made into a link yields a null link and an error. That becomes a
        // failed OpenResult, so both kinds of failure reach the caller through the same string.
        MadeLink made = makeLink(target);
        const ByteLink::OpenResult r =
            made.link ? capture_->open(std::move(made.link)) : ByteLink::OpenResult{false, made.error};
        if (!r.ok)
            error = r.errorText;
    }
    // Asks the capture instead of assuming success, so after a failed open the controls show the
    // port as closed and stay enabled.
    showState(capture_->isOpen());
    return error;
}

void PortControls::showState(bool open) {
    bindText(bar_->Open_Port_Button,
             open ? TL_PHRASE("tl::PortControls", "关闭端口") : TL_PHRASE("tl::PortControls", "打开端口"));
    // The choices are locked while open, so chosenNetworkKind() keeps describing the link that is
    // in use.
    bar_->Chose_COM_Port_BOX->setEnabled(!open);
    bar_->Baud_ComboBox->setEnabled(!open);
    bar_->Format_ComboBox->setEnabled(!open);
    bar_->Link_Address_Edit->setEnabled(!open);
    bar_->Port_Status_Label->setTextColor(open ? Qt::blue : Qt::red);
    const bool network = open && chosenNetworkKind() && capture_->link();
    StatusPanel* status = bar_->Port_Status_Label;
    // Captured by value below, so when the language changes the caption can be rebuilt with the
    // same address behind the new phrase.
    const QString suffix = network ? capture_->link()->description() : QString();
    Retranslation::instance().bind(
        status,
        network ? TL_PHRASE("tl::PortControls", " 已连接 ")
        : open  ? TL_PHRASE("tl::PortControls", " 端口已开启")
                : TL_PHRASE("tl::PortControls", " 端口未开启"),
        [status, suffix](const QString& t) {
            status->setText(t + suffix);
            // A network address seldom fits the designed panel: the whole of it on hovering.
            status->setToolTip(suffix.isEmpty() ? QString() : (t + suffix).trimmed());
        },
        "text");
    open_ = open;
}

} // namespace tl
