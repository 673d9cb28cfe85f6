#pragma once
// "3D图表": channels 1, 2, 3 of every frame as one point in space, joined in arrival order.

#include "ChartView3D.h"
#include "GlSurfaceSlot.h"
#include "PointChartGl.h"
#include "PointTrail3D.h"
#include "SampleView.h"

#include <QWidget>

class QPushButton;
class QSlider;

namespace tl {
class OnOffSwitch;
class SampleModel;
} // namespace tl

/// The 3D point chart window. Created once, shown and hidden afterwards; while shown every counted
/// frame adds one point (X = channel 1, Y = channel 2, Z = channel 3). The points stay when the
/// window is hidden and when the main chart is cleared; only "清空" removes them. The drawing surface
/// exists only while the window is shown (GlSurfaceSlot); the view and the switches outlive it.
/// With the main window's data model given, the points are read from its first three traces, and
/// copied only when the main chart clears it.
class T_3D_Chart_Form : public QWidget, public tl::SampleView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 434;
    static constexpr int kClientHeight = 462;
    static constexpr int kPanelHeight = 49;

    explicit T_3D_Chart_Form(QWidget* parent = nullptr,
                             const QSurfaceFormat& format = tl::PointChartGl::surfaceFormat());
    ~T_3D_Chart_Form() override;

    /// The model the main window appends each sample to before the view takes it (null: none).
    void readModel(const tl::SampleModel* model) { model_ = model; }

    // tl::SampleView
    bool viewShowing() const override { return Chart_3D_Showing; }
    void takeSample(std::int32_t n, const std::array<float, 10>& values) override;
    void refreshView() override;
    void mainChartClearing() override;
    void setVisible(bool visible) override;

    void Button_UnDo_ZoomClick();
    void Clearn_3D_ButtonClick();
    void Slider_LineChanging(bool currentlyOn);
    void Slider_PointChanging(bool currentlyOn);
    void Slider_GridChanging(bool currentlyOn);
    void Slider_ValueChanging(bool currentlyOn);
    void TrackBar_RotationChange();
    void TrackBar_ElevationChange();
    void TrackBar_Offset_XChange();
    void TrackBar_Offset_YChange();
    /// The right button turned the view: the rotation and elevation bars follow, the offsets not.
    void Chart_OnRotate();

    const tl::PointTrail3D& Series1() const { return series_; }
    /// Heap bytes of the points and coarser levels the window keeps (not the drawing surface's buffers).
    std::size_t memoryBytes() const { return series_.memoryBytes(); }
    const tl::ChartView3D& view() const { return view_; }
    const tl::ChartShown& shown() const { return shown_; }
    /// The drawing surface while shown; null while hidden and where no rendering context can be made
    /// (the area stays black).
    tl::PointChartGl* Chart1 = nullptr;

    QPushButton* Button_UnDo_Zoom = nullptr;
    tl::OnOffSwitch* Slider_Line = nullptr;
    tl::OnOffSwitch* Slider_Point = nullptr;
    tl::OnOffSwitch* Slider_Grid = nullptr;
    tl::OnOffSwitch* Slider_Value = nullptr;
    QPushButton* Clearn_3D_Button = nullptr;
    QSlider* TrackBar_Rotation = nullptr;
    QSlider* TrackBar_Elevation = nullptr;
    QSlider* TrackBar_Offset_X = nullptr;
    QSlider* TrackBar_Offset_Y = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel(QWidget* panel);
    void buildTrackBars(QWidget* area);
    void placeTrackBars();
    void FormCreate();
    void createChart();
    void dropChart();
    void repaintChart();
    /// Repaint after a change of the view (turn, shift, scales): may draw coarse until it rests.
    void repaintTurned();

    tl::PointTrail3D series_;
    const tl::SampleModel* model_ = nullptr;
    std::array<std::size_t, 3> seenSize_{}; ///< the first three traces' sizes at the last sample taken
    std::uint64_t seenGeneration_ = 0;      ///< and the model's generation then
    tl::ChartView3D view_;
    tl::ChartShown shown_;
    tl::GlSurfaceSlot glSlot_;
    QWidget* chartArea_ = nullptr;
    bool Chart_3D_Showing = false;
    bool dirty_ = false;
};
