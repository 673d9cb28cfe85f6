#pragma once
// "通道独立显示": every channel on a plot of its own under a histogram of the latest values.

#include "SampleView.h"
#include "SubChartAxes.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QSplitter;
class TSet_Sub_Chart_Labels_Form;

namespace tl {
class ChannelBarChart;
class ChannelBarSeries;
class ChannelPlot;
class ChannelTitleStore;
class ScopeChart;
} // namespace tl

/// Design client 784 x 482, resizable, with a maximise button; right-clicking the window opens
/// Sub_Chart_PopupMenu, its window menu. Fed by Sub_Chart_Updata per counted frame while shown; the plots
/// show every point taken until All_Sub_Chart_Clear; everything repaints from refreshView() only. The
/// points are windows onto the main chart's data model; only values a sample did not carry (the slots
/// a short frame left as they were) are kept by the plots themselves.
class TChart_Alone_Form : public QWidget, public tl::SampleView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 784;
    static constexpr int kClientHeight = 482;
    static constexpr int kBarChartHeight = 131;
    static constexpr int kPlotAreaHeight = 346;

    /// mainChart gives the trace colours (the fixed channel colours without it); store may be null.
    TChart_Alone_Form(TSet_Sub_Chart_Labels_Form* titlesDialog, tl::ChannelTitleStore* store,
                      const tl::ScopeChart* mainChart, QWidget* parent = nullptr);
    ~TChart_Alone_Form() override;

    /// Shows the window non-modally (centred on its parent when it was hidden) and brings it forward.
    void showView();

    bool viewShowing() const override { return Sub_Chart_Showing; }
    void takeSample(std::int32_t n, const std::array<float, 10>& values) override;
    void refreshView() override;
    void mainChartCleared() override;

    /// The per-frame step: bars, X windows and one point per plot, as the pause items allow.
    void Sub_Chart_Updata(std::int32_t n, const std::array<float, 10>& values);
    void All_Sub_Chart_Clear();
    void Chart_Panel_AResize();
    void Chart_STDblClick();
    void Show_Sub_Chart_Set_ItemClick();
    void Clear_All_Sub_Chart_ItemClick();

    tl::ChannelPlot* Plot(int channel) const { return plots_[std::size_t(channel - 1)]; }
    QWidget* RowPanel(int row) const { return rows_[std::size_t(row)]; } ///< 0 = Panel_B (top) … 4 = Panel_A
    const tl::SampleAxis& sampleAxis() const { return xAxis_; }
    /// Heap bytes of the points the plots keep themselves.
    std::size_t memoryBytes() const;

    tl::ChannelBarChart* Chart_ST = nullptr;
    tl::ChannelBarSeries* Series1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Chart_Panel_A = nullptr;
    QMenu* Sub_Chart_PopupMenu = nullptr;
    QAction* Sub_Chart_Pause_Item = nullptr;
    QAction* Sub_Series_Pause_Item = nullptr;
    QAction* Bar_Pause_Item = nullptr;
    QAction* Show_Sub_Chart_Set_Item = nullptr;
    QAction* Clear_All_Sub_Chart_Item = nullptr;
    TSet_Sub_Chart_Labels_Form* Set_Sub_Chart_Labels_Form = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWindow();
    void buildMenu();
    void FormCreate(tl::ChannelTitleStore* store);
    void FormShow();
    void FormClose();
    QColor traceColour(int channel) const;

    const tl::ScopeChart* mainChart_;
    std::array<std::size_t, 10> seenSize_{}; ///< each model trace's size at the last sample taken
    std::uint64_t seenGeneration_ = 0;       ///< and the model's generation then
    std::array<QWidget*, 5> rows_{};
    std::array<tl::ChannelPlot*, 10> plots_{};
    tl::SampleAxis xAxis_;
    bool Sub_Chart_Showing = false;
};
