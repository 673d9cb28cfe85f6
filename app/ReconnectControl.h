#pragma once
// The main menu's "自动重连" switch (on unless turned off, remembered): a serial port lost while open
// is reopened by itself when the same device returns, under its old path or a new one.

#include "ReconnectWatcher.h"
#include "SerialDeviceScan.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace tl {

class ByteLink;
class SettingsStore;

class ReconnectControl : public QObject {
    Q_OBJECT
public:
    /// Appends the check item at the end of `mainMenu`. `byIdDir` is where stable device names live.
    explicit ReconnectControl(QMenu* mainMenu, QString byIdDir = QStringLiteral("/dev/serial/by-id"),
                              QObject* parent = nullptr);
    ~ReconnectControl() override;

    QAction* Auto_Reconnect_Item;

    /// The user opened `link` on the serial port `path`; `retarget` points it at another path before
    /// a reopen. The link must outlive the watch (unwatch() before destroying it).
    void watch(ByteLink& link, const QString& path, std::function<void(const QString&)> retarget);
    /// The user closed the port, or another link replaces it: no more reopening.
    void unwatch();
    bool waiting() const { return watcher_ && watcher_->waiting(); }
    /// A loss of the watched link will be waited out (the switch is on and a link is watched).
    bool watching() const { return watcher_ && watcher_->enabled(); }

    /// The link-health line of the watched port: reopenings so far and a running wait; empty unwatched.
    QString healthText() const;

    void readSettings(SettingsStore& store);
    void writeSettings(SettingsStore& store) const;

signals:
    /// The port was lost and the device is awaited; `reason` is the link's text.
    void waitingForDevice(const QString& reason);
    /// The device is back and open again: samples were lost in between.
    void reconnected();

private:
    QString byIdDir_;
    std::unique_ptr<SerialDeviceScan> scan_;
    std::unique_ptr<ReconnectWatcher> watcher_;
};

} // namespace tl
