#pragma once
// Menu and per-frame driver of the chart's horizontal axis modes and page size.

#include "HorizontalWindow.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace tl {

class ScopeChart;

/// Owns the sub-menu "横轴显示模式". Its check marks are the mode and the page size; the handlers
/// keep them and the HorizontalWindow model in step. Per frame only the model moves; the owner calls
/// pushToChart() at its display refresh. The chart, if given, takes the immediate effects (choosing
/// automatic spacing, the clear step) at once.
class HorizontalAxisControl : public QObject {
    Q_OBJECT
public:
    explicit HorizontalAxisControl(ScopeChart* chart = nullptr, QObject* parent = nullptr);
    ~HorizontalAxisControl() override;

    QMenu* menu() const { return menu_.get(); }
    QAction* Auto_Dot_Dis_Item() const { return autoItem_; }
    QAction* Fixed_Dot_Dis_Item() const { return scrollItem_; }
    QAction* Fixed_Dot_Dis_Item2() const { return refreshItem_; }
    /// Page-size item of kPointsPerPageChoices[k] ("50点" … "1000点").
    QAction* dotsItem(int k) const { return dotsItems_[k]; }

    const HorizontalWindow& window() const { return window_; }
    const AxisWindow& bottom() const { return window_.bottom(); }
    void setBottom(const AxisWindow& w) { window_.setBottom(w); }
    /// Takes the chart's current bottom range and automatic flag into the model, e.g. after a zoom.
    void syncFromChart(const ScopeChart& chart);

    /// Settings: 0 automatic, 1 scrolling, 2 refreshing, read from the checks in that order.
    int storedMode() const;
    /// Count of the first checked page-size item; nothing when none is checked.
    std::optional<int> storedPointsPerPage() const;
    void applyStoredMode(int stored);
    /// Runs the matching Dots_ handler; any other number changes nothing.
    void applyStoredPointsPerPage(int points);

    /// Applies the model to the chart's bottom axis if it changed since the last push; an empty window
    /// [a, a] is shown as [a, a + 1].
    void pushToChart(ScopeChart& chart);

public Q_SLOTS:
    void Auto_Dot_Dis_ItemClick();
    void Fixed_Dot_Dis_ItemClick();
    void Fixed_Dot_Dis_Item2Click();
    void Dots_50_ItemClick();
    void Dots_100_ItemClick();
    void Dots_150_ItemClick();
    void Dots_200_ItemClick();
    void Dots_500_ItemClick();
    void Dots_1000_ItemClick();

    /// Per plotted frame, n = the sample index already advanced for it.
    void Update_Horizontal_Window(int n);
    /// Step 2a of clearing the chart: in a fixed mode the axis turns manual at [0, 0].
    void clearStep();

private:
    void selectMode(HorizontalMode mode);
    void selectPointsPerPage(int k);
    void pushNow();

    QPointer<ScopeChart> chart_;
    std::unique_ptr<QMenu> menu_; // parentless so the owner can hang it into any menu
    QAction* autoItem_ = nullptr;
    QAction* scrollItem_ = nullptr;
    QAction* refreshItem_ = nullptr;
    std::array<QAction*, kPointsPerPageChoices.size()> dotsItems_{};
    HorizontalWindow window_;
    std::optional<AxisWindow> pushed_;
};

} // namespace tl
