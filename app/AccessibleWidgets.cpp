#include "AccessibleWidgets.h"

#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "StatusPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tl {
namespace {

/// A status panel reads as static text: its name is the shown caption (" R：123").
class StatusPanelAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(StatusPanel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<const StatusPanel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(t);
    }
};

/// A digit display is named after its channel; its value is the shown number, "off" when powered off.
class DigitDisplayAccessible : public QAccessibleWidget {
public:
    explicit DigitDisplayAccessible(SevenSegmentDisplay* w) : QAccessibleWidget(w, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override {
        const auto* display = static_cast<const SevenSegmentDisplay*>(widget());
        if (t == QAccessible::Name) {
            const QString own = QAccessibleWidget::text(t);
            return own.isEmpty() ? display->objectName() : own;
        }
        if (t == QAccessible::Value)
            return display->powered() ? display->shownText().trimmed() : QStringLiteral("off");
        return QAccessibleWidget::text(t);
    }
};

/// The chart describes itself with its title lines (the measurement texts).
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ScopeChart* w) : QAccessibleWidget(w, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description || t == QAccessible::Value)
            return chartAccessibleText(*static_cast<const ScopeChart*>(widget()));
        if (t == QAccessible::Name) {
            const QString own = QAccessibleWidget::text(t);
            return own.isEmpty() ? widget()->objectName() : own;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (key == QLatin1String("tl::StatusPanel"))
        return new StatusPanelAccessible(static_cast<StatusPanel*>(object));
    if (key == QLatin1String("tl::SevenSegmentDisplay"))
        return new DigitDisplayAccessible(static_cast<SevenSegmentDisplay*>(object));
    if (key == QLatin1String("tl::ScopeChart"))
        return new ChartAccessible(static_cast<ScopeChart*>(object));
    return nullptr;
}

} // namespace

void installAccessibleWidgets() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

QString chartAccessibleText(const ScopeChart& chart) {
    const QString title = chart.titleText().trimmed();
    const QString sub = chart.subtitleText().trimmed();
    return sub.isEmpty() ? title : title.isEmpty() ? sub : title + QLatin1Char('\n') + sub;
}

void ChartTextAnnouncer::refresh() {
    if (!QAccessible::isActive())
        return;
    const QString now = chartAccessibleText(*chart_);
    if (now == last_)
        return;
    last_ = now;
    QAccessibleEvent e(chart_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

} // namespace tl
