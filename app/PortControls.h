#pragma once
// The status bar's port controls and the capture behind them.

#include "PortList.h"

#include <QObject>
#include <QString>

#include <array>

namespace tl {

class Capture;
class MainStatusBar;
class SettingsStore;
struct NetworkKindInfo;

/// Fills the port list, restores the remembered port, opens and closes the capture's link at the
/// chosen rate in the chosen format, and shows the port state in the captions, colours and enabled
/// states of the controls. The format box lists the formats there are; with only one it stays hidden.
class PortControls : public QObject {
    Q_OBJECT
public:
    PortControls(MainStatusBar* bar, Capture* capture, QObject* parent = nullptr);

    /// Rebuilds the list from the ports present now, then the network kinds, and selects entry 0.
    void scan();
    /// Selects the first entry equal to `remembered` when the last scan found more than one port,
    /// or the network kind it names.
    void restoreSelection(const QString& remembered);
    int lastPortIndex() const { return ports_.lastPortIndex(); }

    /// The chosen format's key; selectFormat() takes a stored key (unknown keys leave the choice).
    QString formatKey() const;
    void selectFormat(const QString& key);

    /// Closes an open port, or opens the selected one; returns the message of a failed open.
    QString toggle();
    /// Shows the port as open or closed and keeps the port-open flag.
    void showState(bool open);
    bool portOpen() const { return open_; }

    /// The network kind of the chosen entry; nullptr for a serial port.
    const NetworkKindInfo* chosenNetworkKind() const;
    /// The address typed for each network kind, remembered without any password.
    void readAddresses(SettingsStore& store);
    void writeAddresses(SettingsStore& store) const;

private:
    void showAddressField();
    void retranslateNetworkEntries();

    MainStatusBar* bar_;
    Capture* capture_;
    PortList ports_;
    bool open_ = false;
    std::array<QString, 3> addresses_; ///< by NetworkKind
};

} // namespace tl
