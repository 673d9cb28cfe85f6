#include "AccessibleWidgets.h"

#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "StatusPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>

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

/// A digit display reads as static text named after its channel and the shown number ("CH1 1.500"),
/// "CH1 off" when powered off: on AT-SPI the name is what a screen reader speaks. The value alone stays.
class DigitDisplayAccessible : public QAccessibleWidget {
public:
    explicit DigitDisplayAccessible(SevenSegmentDisplay* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return channel() + QLatin1Char(' ') + shownValue();
        if (t == QAccessible::Value)
            return shownValue();
        return QAccessibleWidget::text(t);
    }

private:
    QString channel() const {
        const QString own = QAccessibleWidget::text(QAccessible::Name);
        return own.isEmpty() ? widget()->objectName() : own;
    }
    QString shownValue() const {
        const auto* display = static_cast<const SevenSegmentDisplay*>(widget());
        return display->powered() ? display->shownText().trimmed() : QStringLiteral("off");
    }
};

/// One title line of the chart (title or subtitle) as static text named by the line: the lines are
/// painted into the chart, not widgets, so they have no interface of their own.
class ChartLineAccessible : public QAccessibleInterface {
public:
    ChartLineAccessible(ScopeChart* chart, bool subtitle) : chart_(chart), subtitle_(subtitle) {}
    bool isValid() const override { return !chart_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(chart_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name || t == QAccessible::Value ? line() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!chart_)
            return {};
        // The lines sit at the top of the chart; a band of one text row each is close enough to point at.
        const int h = chart_->fontMetrics().height();
        return {chart_->mapToGlobal(QPoint(0, subtitle_ ? h : 0)), QSize(chart_->width(), h)};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !chart_ || !chart_->isVisible() || line().isEmpty();
        return s;
    }

private:
    QString line() const {
        if (!chart_)
            return {};
        return (subtitle_ ? chart_->subtitleText() : chart_->titleText()).trimmed();
    }

    QPointer<ScopeChart> chart_;
    bool subtitle_;
};

/// The chart describes itself with its title lines (the measurement texts), and has them as two
/// static-text children after its widget children.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ScopeChart* w) : QAccessibleWidget(w, QAccessible::Chart) {
        for (std::size_t k = 0; k < lines_.size(); ++k)
            lines_[k] = QAccessible::registerAccessibleInterface(new ChartLineAccessible(w, k == 1));
    }
    ~ChartAccessible() override {
        // The cache may have dropped them first, when it empties at the end of the program.
        for (QAccessible::Id id : lines_)
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description || t == QAccessible::Value)
            return chartAccessibleText(*static_cast<const ScopeChart*>(widget()));
        if (t == QAccessible::Name) {
            const QString own = QAccessibleWidget::text(t);
            return own.isEmpty() ? widget()->objectName() : own;
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return QAccessibleWidget::childCount() + int(lines_.size()); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int k = index - widgets;
        return k < int(lines_.size()) ? QAccessible::accessibleInterface(lines_[std::size_t(k)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        for (std::size_t k = 0; k < lines_.size(); ++k)
            if (c && QAccessible::accessibleInterface(lines_[k]) == c)
                return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(c);
    }

private:
    std::array<QAccessible::Id, 2> lines_{}; ///< title, subtitle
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
