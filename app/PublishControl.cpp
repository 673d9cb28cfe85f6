/*
 * Ties the menu's publish switch to an MqttPublisher and keeps the broker choice, the source names
 * and the sample numbering. Turning the switch on, or changing the choice while publishing, leads
 * to start(), which parses the address and hands the settings to the publisher. An address that
 * doesn't parse turns the switch off again and is reported through failed().
 */
#include "PublishControl.h"

#include "NetworkLinks.h"
#include "PublishAddress.h"
#include "Retranslation.h"
#include "SettingsStore.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace tl {
namespace {

const QString kOn = QStringLiteral("PublishOn");
const QString kServer = QStringLiteral("PublishServer");
const QString kPrefix = QStringLiteral("PublishPrefix");
const QString kClientId = QStringLiteral("PublishClientId");
const QString kUser = QStringLiteral("PublishUser");

} // namespace

PublishControl::PublishControl(QMenu* mainMenu, QWidget* window, QObject* parent) : QObject(parent), window_(window) {
    Publish_Item = mainMenu->addAction(QString());
    bindText(Publish_Item, TL_PHRASE("tl::PublishControl", "发布到 MQTT"));
    Publish_Item->setObjectName(QStringLiteral("Publish_Item"));
    Publish_Item->setCheckable(true);
    Publish_Settings_Item = mainMenu->addAction(QString());
    bindText(Publish_Settings_Item, TL_PHRASE("tl::PublishControl", "MQTT 发布设置…"));
    Publish_Settings_Item->setObjectName(QStringLiteral("Publish_Settings_Item"));
    connect(Publish_Item, &QAction::toggled, this, &PublishControl::onToggled);
    connect(Publish_Settings_Item, &QAction::triggered, this, &PublishControl::editSettings);
}

// The names are kept as well as passed on, because start() has to give them to the publisher
// again.
void PublishControl::setSource(const QString& port, const QString& format) {
    port_ = port;
    format_ = format;
    publisher_.setSource(port.toStdString(), format.toStdString());
}

void PublishControl::setChoice(const PublishChoice& choice) {
    choice_ = choice;
    // While not publishing, the choice is only stored and takes effect when the switch is next
    // turned on.
    if (publisher_.running())
        start(); // to the new broker
}

void PublishControl::onToggled(bool on) {
    if (on) {
        // Reset here and not in start(), so a change of broker in mid-run continues the sample
        // numbers.
        index_ = 0;
        start();
    } else
        publisher_.stop();
}

void PublishControl::start() {
    const auto address = publishAddress(choice_);
    if (!address) {
        // Without the blocker, unchecking would re-enter onToggled(false).
        const QSignalBlocker quiet(Publish_Item);
        Publish_Item->setChecked(false);
        // Needed when a new choice fails to parse while the publisher is still running for the old
        // one.
        publisher_.stop();
        emit failed(TL_PHRASE("tl::PublishControl", "MQTT 发布").text(), linkAddressErrorText(address.error));
        return;
    }
    MqttPublisher::Settings s;
    s.broker = *address.value;
    s.clientId = choice_.clientId.toStdString();
    publisher_.start(std::move(s)); // returns at once; connects and retries on its own thread
    publisher_.setSource(port_.toStdString(), format_.toStdString());
}

void PublishControl::editSettings() {
    PublishSettingsDialog dialog(choice_, window_);
    if (dialog.exec() == QDialog::Accepted)
        setChoice(dialog.choice());
}

QString PublishControl::healthText() const {
    return publisher_.running() ? QString::fromStdString(publisher_.healthText()) : QString();
}

void PublishControl::readSettings(SettingsStore& store) {
    // Starts from the default choice, so a missing key keeps its default and the password ends up
    // empty.
    PublishChoice c;
    c.server = store.readString(kServer).value_or(c.server);
    c.prefix = store.readString(kPrefix).value_or(c.prefix);
    c.clientId = store.readString(kClientId).value_or(c.clientId);
    c.user = store.readString(kUser).value_or(c.user);
    choice_ = c;
    // Must follow the assignment to choice_: checking the item emits toggled at once, and start()
    // then reads choice_. An invalid stored address therefore emits failed() from within this
    // call.
    Publish_Item->setChecked(store.readInteger(kOn).value_or(0) != 0);
}

void PublishControl::writeSettings(SettingsStore& store) const {
    store.writeInteger(kOn, Publish_Item->isChecked() ? 1 : 0);
    store.writeString(kServer, choice_.server);
    store.writeString(kPrefix, choice_.prefix);
    store.writeString(kClientId, choice_.clientId);
    store.writeString(kUser, choice_.user);
}

} // namespace tl
