#include "ChannelTitleControl.h"

#include "ChannelNaming.h"
#include "ChannelTitles.h"
#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "TForm1.h"
#include "TracePlottable.h"

namespace tl {

ChannelTitleControl::ChannelTitleControl(TForm1& form, std::function<QString(int)> userTitle)
    : QObject(&form), form_(form), userTitle_(std::move(userTitle)) {
    connect(&form, &TForm1::channelNamed, this, &ChannelTitleControl::takeName);
    QCPLegend* legend = form.chart()->legend;
    legend->setBrush(QColor(0, 0, 0, 170));
    legend->setBorderPen(QPen(Qt::gray));
    legend->setTextColor(Qt::white);
    form.chart()->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    form.addSampleView(this);
}

void ChannelTitleControl::takeName(int channel, const QString& name) {
    if (channel < 1 || channel > SampleModel::kChannels)
        return;
    streamNames_[static_cast<std::size_t>(channel - 1)] = name;
    applyTitles();
}

void ChannelTitleControl::refreshView() {
    applyTitles(); // the user may have retitled a channel since
    if (form_.model().descriptionVersion() != shownVersion_)
        showTitles();
}

void ChannelTitleControl::applyTitles() {
    SampleModel& model = form_.model();
    for (int c = 1; c <= SampleModel::kChannels; ++c) {
        const QString& name = streamNames_[static_cast<std::size_t>(c - 1)];
        if (name.isEmpty())
            continue; // titles from elsewhere (a loaded file, a device description) stay
        const QString fallback = defaultTitle(c);
        const QString user = userTitle_ ? userTitle_(c) : fallback;
        const std::string title = device::shownTitle(user.toStdString(), fallback.toStdString(), name.toStdString());
        if (model.title(c - 1) != title)
            model.setTitle(c - 1, title);
    }
}

void ChannelTitleControl::showTitles() {
    const SampleModel& model = form_.model();
    ScopeChart* chart = form_.chart();
    bool anyTitle = false;
    chart->legend->clearItems();
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        const QString title = QString::fromStdString(model.title(k));
        const QString unit = QString::fromStdString(model.unit(k));
        TracePlottable* trace = chart->series(k);
        trace->setName(title.isEmpty() ? defaultTitle(k + 1) : title);
        QString tip = title;
        if (!unit.isEmpty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("[%1]").arg(unit);
        form_.digitDisplays()[static_cast<std::size_t>(k)]->setToolTip(tip);
        if (!title.isEmpty()) {
            trace->addToLegend();
            anyTitle = true;
        }
    }
    // The legend lists named channels only, and is there only while one is named: measuring names costs
    // every layout update.
    chart->legend->setVisible(anyTitle);
    chart->markDirty();
    shownVersion_ = model.descriptionVersion();
}

} // namespace tl
