/*
 * Keeps the last name the stream gave each channel and turns it into a model title. An arriving
 * name and the display refresh run the same pass over the channels, and appliedFrom_ lets that
 * pass skip a channel whose inputs have not changed.
 */
#include "ChannelTitleControl.h"

#include "ChannelNaming.h"
#include "ChannelTitles.h"
#include "TForm1.h"

namespace tl {

ChannelTitleControl::ChannelTitleControl(TForm1& form, std::function<QString(int)> userTitle)
    : QObject(&form), form_(form), userTitle_(std::move(userTitle)) {
    connect(&form, &TForm1::channelNamed, this, &ChannelTitleControl::takeName);
    form.addSampleView(this);
}

void ChannelTitleControl::takeName(int channel, const QString& name) {
    if (channel < 1 || channel > SampleModel::kChannels)
        return;
    // Channels count from 1 and slots from 0, so channel 10 lands in slot 9; the check above keeps
    // the index inside the array.
    streamNames_[static_cast<std::size_t>(channel - 1)] = name;
    applyTitles();
}

void ChannelTitleControl::applyTitles() {
    SampleModel& model = form_.model();
    for (int c = 1; c <= SampleModel::kChannels; ++c) {
        const QString& name = streamNames_[static_cast<std::size_t>(c - 1)];
        if (name.isEmpty())
            continue; // titles from elsewhere (a loaded file, a device description) stay
        const QString fallback = defaultTitle(c);
        const QString user = userTitle_ ? userTitle_(c) : fallback;
        QString& from = appliedFrom_[static_cast<std::size_t>(c - 1)];
        // The null character keeps the two texts apart: "CH1" with "2V" and "CH12" with "V" would
        // otherwise both read "CH12V".
        const QString inputs = user + QChar(0) + name;
        if (from == inputs)
            continue;
        from = inputs;
        const std::string title = device::shownTitle(user.toStdString(), fallback.toStdString(), name.toStdString());
        if (model.title(c - 1) != title)
            model.setTitle(c - 1, title);
    }
}

} // namespace tl
