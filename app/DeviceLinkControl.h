#pragma once
// The device on the window's link: its description lines title the model's channels (shown on the digit
// displays' tooltips and in the chart's legend, with their units), its period goes to the model (the time
// axis) and the link-health text, and the main menu opens the send and variables panels, which send on the
// open link.

#include "SampleView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class TForm1;

namespace tl {

class ByteLink;

namespace device {
class DeviceControls;
}

/// Follows the capture's link on the display refresh: a link opened anew forgets what the last device said
/// and enables sending as far as the link allows. A channel's shown title is the user's (the channel view's
/// titles) unless that is still the default, then the device's name (device::shownTitle).
class DeviceLinkControl : public QObject, public SampleView {
    Q_OBJECT
public:
    /// `userTitle(c)` is the title the user gave channel c (1..10); null: none given.
    explicit DeviceLinkControl(TForm1& form, std::function<QString(int)> userTitle = {});
    ~DeviceLinkControl() override;

    device::DeviceControls& controls() const { return *controls_; }
    QAction* sendPanelAction() const { return sendItem_; }
    QAction* variablesPanelAction() const { return variablesItem_; }

    /// The title shown for channel c (1..10) and its unit (empty: none described).
    QString shownTitle(int channel) const;
    QString unit(int channel) const;
    /// The device's lines of the link-health text; empty while it described nothing.
    QString healthText() const;

    // SampleView: no per-sample feed; the link is looked at on the display refresh.
    bool viewShowing() const override { return false; }
    void takeSample(std::int32_t, const std::array<float, 10>&) override {}
    void refreshView() override;

private:
    void followLink();
    /// Channels the device named get the shown title in the model (files saved from it carry it).
    void applyTitles();
    /// The model's titles and units on the digit displays' tooltips and in the chart's legend.
    void showTitles();
    unsigned activeTraces() const; ///< bit k set while trace k is shown

    TForm1& form_;
    std::function<QString(int)> userTitle_;
    device::DeviceControls* controls_;
    QAction* sendItem_;
    QAction* variablesItem_;
    QPointer<ByteLink> followed_;                    ///< the link last seen open; null while none is
    std::uint64_t shownVersion_ = ~std::uint64_t{0}; ///< the model's description version last shown
    unsigned shownActive_ = 0;                       ///< the traces shown then
};

} // namespace tl
