#include "DeviceControls.h"

#include "ByteLink.h"
#include "DialogPlacement.h"
#include "Retranslation.h"
#include "SampleModel.h"

#include <QComboBox>
#include <QLabel>

namespace tl::device {

DeviceControls::DeviceControls(SampleModel& model, std::function<ByteLink*()> link, QWidget* window)
    : QObject(window), model_(model), link_(std::move(link)), send_(new SendPanel(window)),
      variables_(new VariablesPanel(window)) {
    for (QWidget* panel : {static_cast<QWidget*>(send_.data()), static_cast<QWidget*>(variables_.data())})
        panel->setWindowFlag(Qt::Tool);
    connect(send_, &SendPanel::sendRequested, this, &DeviceControls::send);
    connect(variables_, &VariablesPanel::sendRequested, this, &DeviceControls::send);
    linkClosed();
    // The reason the panels are off follows a language switch.
    Retranslation::instance().onChange(this, [this] {
        const ByteLink* current = link_ ? link_() : nullptr;
        if (!current || !current->isOpen())
            linkClosed();
        else if (!current->canSend())
            setSendEnabled(false, current->sendRefusal().isEmpty()
                                      ? TL_PHRASE("tl::device::DeviceControls", "这个连接不接受发送。").text()
                                      : current->sendRefusal());
    });
}

DeviceControls::~DeviceControls() = default;

void DeviceControls::takeTextLine(std::string_view line) {
    const auto version = model_.descriptionVersion();
    const auto parsed = session_.takeLine(line, model_);
    if (!parsed)
        return;
    if (variables_)
        variables_->applyLine(*parsed);
    if (model_.descriptionVersion() != version)
        emit descriptionChanged();
}

void DeviceControls::linkOpened() {
    session_.reset();
    if (variables_)
        variables_->clear();
    const ByteLink* link = link_ ? link_() : nullptr;
    if (link && !link->canSend()) {
        const QString why = link->sendRefusal();
        setSendEnabled(false,
                       why.isEmpty() ? TL_PHRASE("tl::device::DeviceControls", "这个连接不接受发送。").text() : why);
        return;
    }
    setSendEnabled(true, {});
}

void DeviceControls::linkClosed() {
    setSendEnabled(false, TL_PHRASE("tl::device::DeviceControls", "没有打开的连接。").text());
}

namespace {

/// The first opening puts the panel over the window (not in the screen's corner); later ones keep where
/// the user left it.
void showPanel(QWidget& panel) {
    if (!panel.testAttribute(Qt::WA_Moved)) {
        panel.adjustSize(); // centred at the size it will show at
        centreOnParent(panel);
    }
    panel.show();
    panel.raise();
    panel.activateWindow();
}

} // namespace

void DeviceControls::showSendPanel() {
    showPanel(*send_);
    send_->input()->setFocus(); // the menu item is there to type something
}

void DeviceControls::showVariablesPanel() {
    showPanel(*variables_);
}

void DeviceControls::send(const QByteArray& bytes) {
    ByteLink* link = link_ ? link_() : nullptr;
    if (!link || !link->isOpen()) {
        linkClosed();
        return;
    }
    if (link->send(bytes))
        return;
    if (link->canSend()) { // still open and writable, only too much waiting: this one is dropped
        if (send_)
            send_->status()->setText(TL_PHRASE("tl::device::DeviceControls", "发送队列已满，这次没有发出。").text());
        return;
    }
    // a read-only port or a link kind that cannot send: capture goes on
    const QString why = link->sendRefusal();
    setSendEnabled(false, why.isEmpty() ? TL_PHRASE("tl::device::DeviceControls", "这个连接不接受发送。").text() : why);
}

void DeviceControls::setSendEnabled(bool enabled, const QString& reason) {
    if (send_)
        send_->setSendEnabled(enabled, reason);
    if (variables_)
        variables_->setSendEnabled(enabled, reason);
}

} // namespace tl::device
