#pragma once
// Assistive technology (AT-SPI on Linux, UI Automation on Windows) reads the painted texts of the
// main window: status panels, digit displays and the chart's title lines.

#include <QObject>
#include <QString>

namespace tl {

class ScopeChart;

/// Installs, once per process, the accessible interfaces of the painted widgets. They read the
/// text the widget shows at the moment they are asked, so keeping them current costs nothing.
void installAccessibleWidgets();

/// Announces changed texts of the chart's title lines to assistive technology. refresh() runs from
/// the display refresh and does nothing while no assistive technology listens.
class ChartTextAnnouncer {
public:
    explicit ChartTextAnnouncer(ScopeChart* chart) : chart_(chart) {}
    void refresh();

private:
    ScopeChart* chart_;
    QString last_;
};

/// The chart's title and subtitle as one text, the way the accessible chart describes itself.
QString chartAccessibleText(const ScopeChart& chart);

} // namespace tl
