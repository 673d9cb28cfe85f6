/*
 * Provides the auto-reconnect switch and, for one link at a time, pairs a device scan with a
 * watcher. watch() remembers the device behind the opened path; before a reconnect the watcher's
 * prepare step locates that device again and passes its present path to the caller's retarget
 * function. The switch can be flipped before or during a watch.
 */
#include "ReconnectControl.h"

#include "ByteLink.h"
#include "Retranslation.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace tl {
namespace {
const QString kAutoReconnect = QStringLiteral("AutoReconnect");
}

ReconnectControl::ReconnectControl(QMenu* mainMenu, QString byIdDir, QObject* parent)
    : QObject(parent), byIdDir_(std::move(byIdDir)) {
    Auto_Reconnect_Item = mainMenu->addAction(QString());
    bindText(Auto_Reconnect_Item, TL_PHRASE("tl::ReconnectControl", "自动重连"));
    Auto_Reconnect_Item->setObjectName(QStringLiteral("Auto_Reconnect_Item"));
    Auto_Reconnect_Item->setCheckable(true);
    Auto_Reconnect_Item->setChecked(true);
    connect(Auto_Reconnect_Item, &QAction::toggled, this, [this](bool on) {
        // Without a watcher nothing is lost: watch() reads the item's state when it creates one.
        if (watcher_)
            watcher_->setEnabled(on);
    });
}

ReconnectControl::~ReconnectControl() = default;

void ReconnectControl::watch(ByteLink& link, const QString& path, std::function<void(const QString&)> retarget) {
    unwatch();
    scan_ = std::make_unique<SerialDeviceScan>(byIdDir_);
    scan_->remember(path);
    watcher_ = std::make_unique<ReconnectWatcher>(link);
    watcher_->setEnabled(Auto_Reconnect_Item->isChecked());
    // The lambda holds a bare pointer to the scan, so scan_ has to stay alive as long as this
    // watcher can call it.
    watcher_->setPrepare([scan = scan_.get(), retarget = std::move(retarget)] {
        const QString found = scan->locate();
        // False tells the watcher that the device isn't there; retarget() runs only with a path
        // that was found.
        if (found.isEmpty())
            return false;
        retarget(found);
        return true;
    });
    connect(watcher_.get(), &ReconnectWatcher::waitingForLink, this, &ReconnectControl::waitingForDevice);
    connect(watcher_.get(), &ReconnectWatcher::reconnected, this, &ReconnectControl::reconnected);
}

void ReconnectControl::unwatch() {
    // The watcher goes first because its prepare step uses the scan.
    watcher_.reset();
    scan_.reset();
}

QString ReconnectControl::healthText() const {
    if (!watcher_)
        return {};
    QString text = QCoreApplication::translate("tl::ReconnectControl", "自动重连：%1 次").arg(watcher_->reconnects());
    if (watcher_->waiting())
        text += QCoreApplication::translate("tl::ReconnectControl", "，正在等待设备");
    return text;
}

void ReconnectControl::readSettings(SettingsStore& store) {
    // With nothing stored, reconnecting is on, matching the constructor's default.
    Auto_Reconnect_Item->setChecked(store.readInteger(kAutoReconnect).value_or(1) != 0);
}

void ReconnectControl::writeSettings(SettingsStore& store) const {
    store.writeInteger(kAutoReconnect, Auto_Reconnect_Item->isChecked() ? 1 : 0);
}

} // namespace tl
