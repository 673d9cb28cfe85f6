#pragma once
// Channel names the stream gives (TForm1::channelNamed, name:value text) into the window's model titles.

#include "SampleView.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class TForm1;

namespace tl {

/// A stream name becomes the model's title unless the user set that channel's title by hand (device/ChannelNaming's
/// rule); files saved from the model carry it, and DeviceLinkControl shows the model's titles (tooltips, legend).
/// A title is written when its name or the user's title changes, not again at every tick: a device's description
/// that names the channel otherwise keeps the last word, and the two never take turns.
class ChannelTitleControl : public QObject, public SampleView {
    Q_OBJECT
public:
    /// `userTitle(c)`: the title the user gave channel c (the channel view's), "CH1" … "CH10" when none; empty
    /// function: none set.
    ChannelTitleControl(TForm1& form, std::function<QString(int)> userTitle = {});

    /// The name the stream gave channel c (1..10), empty when none.
    const QString& streamName(int channel) const { return streamNames_[static_cast<std::size_t>(channel - 1)]; }

    // SampleView: no per-sample feed; a retitle by hand is looked at on the display refresh.
    bool viewShowing() const override { return false; }
    void takeSample(std::int32_t, const std::array<float, 10>&) override {}
    void refreshView() override { applyTitles(); }

private:
    void takeName(int channel, const QString& name);
    void applyTitles();

    TForm1& form_;
    std::function<QString(int)> userTitle_;
    std::array<QString, 10> streamNames_;
    std::array<QString, 10> appliedFrom_; ///< the user title and name a channel's title was last written from
};

} // namespace tl
