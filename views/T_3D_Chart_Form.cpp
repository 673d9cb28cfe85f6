/*
 * Shows the first three values of each sample as points of a 3D chart that is turned, shifted and
 * switched by the controls around it. takeSample adds to series_ and sets dirty_; refreshView
 * later turns any number of new samples into one repaint. The bars write view_ and the switches
 * shown_, and both go to the chart with series_ when it is built. The chart is made for a show and
 * deleted after a hide, while that state stays in the form, so code using Chart1 must allow for
 * null.
 */
#include "T_3D_Chart_Form.h"

#include "SampleModel.h"
#include "TraceStore.h"

#include "Retranslation.h"

#include "DialogPlacement.h"
#include "OnOffSwitch.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* limeLabel(tl::Phrase text, QWidget* parent) {
    auto* l = new QLabel(parent);
    tl::bindText(l, text);
    l->setStyleSheet(QStringLiteral("color: lime;"));
    return l;
}

QSlider* trackBar(const char* name, Qt::Orientation o, int lo, int hi, int value, QWidget* parent) {
    auto* s = new QSlider(o, parent);
    s->setObjectName(QLatin1String(name));
    // The range comes first: a new slider ends at 99, and a start value such as 180 would be cut
    // down to that.
    s->setRange(lo, hi);
    s->setValue(value);
    // Vertical bars have their minimum at the top.
    s->setInvertedAppearance(o == Qt::Vertical);
    // Without this the wheel would drive the handle against its direction, since scrolling up
    // raises the value and larger values lie lower here.
    s->setInvertedControls(o == Qt::Vertical);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

} // namespace

T_3D_Chart_Form::T_3D_Chart_Form(QWidget* parent, const QSurfaceFormat& format) : QWidget(parent), glSlot_(format) {
    setObjectName(QStringLiteral("_3D_Chart_Form"));
    tl::bindWindowTitle(this, TL_PHRASE("T_3D_Chart_Form", "3D图表"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Tool_Panel"));
    panel->setFixedHeight(kPanelHeight);
    column->addWidget(panel);
    buildPanel(panel);

    chartArea_ = new QWidget(this);
    column->addWidget(chartArea_, 1);
    buildTrackBars(chartArea_);
    // The filter goes in once the four bars exist, because placeTrackBars uses them without a null
    // check.
    chartArea_->installEventFilter(this);

    connect(Button_UnDo_Zoom, &QPushButton::clicked, this, &T_3D_Chart_Form::Button_UnDo_ZoomClick);
    connect(Clearn_3D_Button, &QPushButton::clicked, this, &T_3D_Chart_Form::Clearn_3D_ButtonClick);
    connect(Slider_Line, &tl::OnOffSwitch::changing, this, &T_3D_Chart_Form::Slider_LineChanging);
    connect(Slider_Point, &tl::OnOffSwitch::changing, this, &T_3D_Chart_Form::Slider_PointChanging);
    connect(Slider_Grid, &tl::OnOffSwitch::changing, this, &T_3D_Chart_Form::Slider_GridChanging);
    connect(Slider_Value, &tl::OnOffSwitch::changing, this, &T_3D_Chart_Form::Slider_ValueChanging);
    FormCreate();
    // Bars report changes only from here on; their design values do not touch the view.
    connect(TrackBar_Rotation, &QSlider::valueChanged, this, &T_3D_Chart_Form::TrackBar_RotationChange);
    connect(TrackBar_Elevation, &QSlider::valueChanged, this, &T_3D_Chart_Form::TrackBar_ElevationChange);
    connect(TrackBar_Offset_X, &QSlider::valueChanged, this, &T_3D_Chart_Form::TrackBar_Offset_XChange);
    connect(TrackBar_Offset_Y, &QSlider::valueChanged, this, &T_3D_Chart_Form::TrackBar_Offset_YChange);
}

T_3D_Chart_Form::~T_3D_Chart_Form() = default;

void T_3D_Chart_Form::buildPanel(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(10);

    Button_UnDo_Zoom = new QPushButton(panel);
    tl::bindText(Button_UnDo_Zoom, TL_PHRASE("T_3D_Chart_Form", "坐标重置"));
    Button_UnDo_Zoom->setObjectName(QStringLiteral("Button_UnDo_Zoom"));
    row->addWidget(Button_UnDo_Zoom);

    // Builds two labelled switches, one above the other, and returns them through sa and sb. The
    // states set here reach no handler, as changing is connected later, so they have to agree with
    // what shown_ starts with.
    auto pair = [&](tl::Phrase a, tl::OnOffSwitch*& sa, const char* na, bool onA, tl::Phrase b, tl::OnOffSwitch*& sb,
                    const char* nb, bool onB) {
        auto* sub = new QWidget(panel);
        auto* grid = new QGridLayout(sub);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        sa = new tl::OnOffSwitch(sub);
        sa->setObjectName(QLatin1String(na));
        sa->setChecked(onA);
        sb = new tl::OnOffSwitch(sub);
        sb->setObjectName(QLatin1String(nb));
        sb->setChecked(onB);
        grid->addWidget(limeLabel(a, sub), 0, 0);
        grid->addWidget(sa, 0, 1);
        grid->addWidget(limeLabel(b, sub), 1, 0);
        grid->addWidget(sb, 1, 1);
        row->addWidget(sub);
    };
    pair(TL_PHRASE("T_3D_Chart_Form", "线条开关"), Slider_Line, "Slider_Line", true,
         TL_PHRASE("T_3D_Chart_Form", "描点开关"), Slider_Point, "Slider_Point", false);
    pair(TL_PHRASE("T_3D_Chart_Form", "网格开关"), Slider_Grid, "Slider_Grid", true,
         TL_PHRASE("T_3D_Chart_Form", "量值开关"), Slider_Value, "Slider_Value", true);

    Clearn_3D_Button = new QPushButton(panel);
    tl::bindText(Clearn_3D_Button, TL_PHRASE("T_3D_Chart_Form", "清空"));
    Clearn_3D_Button->setObjectName(QStringLiteral("Clearn_3D_Button"));
    row->addWidget(Clearn_3D_Button);
    row->addStretch(1);
}

void T_3D_Chart_Form::buildTrackBars(QWidget* area) {
    // These start values stand until FormCreate replaces rotation and elevation with those of
    // view_. The two offsets are not replaced, so 10 and -20 have to match the offsets view_
    // starts with.
    TrackBar_Rotation = trackBar("TrackBar_Rotation", Qt::Horizontal, 0, 360, 180, area);
    TrackBar_Elevation = trackBar("TrackBar_Elevation", Qt::Vertical, 270, 360, 310, area);
    TrackBar_Offset_X = trackBar("TrackBar_Offset_X", Qt::Horizontal, -240, 260, 10, area);
    TrackBar_Offset_Y = trackBar("TrackBar_Offset_Y", Qt::Vertical, -200, 160, -20, area);
}

void T_3D_Chart_Form::placeTrackBars() {
    // The chart fills the area; the bars lie inside its edges, above it.
    const QRect r = chartArea_->rect();
    if (Chart1)
        Chart1->setGeometry(r);
    constexpr int t = 20; // bar thickness
    constexpr int inset = 24;
    // The bars stop 24 short of the corners, more than their thickness of 20, so they do not meet
    // there. In an area of 400 x 300 the rotation bar lies at (24, 280), 352 wide, and the
    // elevation bar at (380, 24), 252 high.
    TrackBar_Offset_X->setGeometry(inset, 0, r.width() - 2 * inset, t);
    TrackBar_Rotation->setGeometry(inset, r.height() - t, r.width() - 2 * inset, t);
    TrackBar_Offset_Y->setGeometry(0, inset, t, r.height() - 2 * inset);
    TrackBar_Elevation->setGeometry(r.width() - t, inset, t, r.height() - 2 * inset);
    // A chart made for a new show is stacked above its older siblings and would cover the bars.
    for (QSlider* s : {TrackBar_Offset_X, TrackBar_Rotation, TrackBar_Offset_Y, TrackBar_Elevation})
        s->raise();
}

bool T_3D_Chart_Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chartArea_ && event->type() == QEvent::Resize)
        placeTrackBars();
    return QWidget::eventFilter(watched, event);
}

void T_3D_Chart_Form::FormCreate() {
    TrackBar_Rotation->setValue(view_.rotation);
    TrackBar_Elevation->setValue(view_.elevation);
    series_.clear();
}

void T_3D_Chart_Form::setVisible(bool visible) {
    // The surface goes in before the native window is made, so the window is created for GL composition.
    if (visible && !isVisible())
        createChart();
    QWidget::setVisible(visible);
    if (!visible)
        QTimer::singleShot(0, this, &T_3D_Chart_Form::dropChart);
}

void T_3D_Chart_Form::createChart() {
    // A window shown again before the queued dropChart has run still has its chart and keeps it;
    // dropChart then finds the window visible and leaves.
    if (Chart1 || !glSlot_.mayCreate())
        return;
    Chart1 = new tl::PointChartGl(series_, view_, shown_, chartArea_);
    Chart1->setFormat(glSlot_.format());
    Chart1->setObjectName(QStringLiteral("Chart1"));
    connect(Chart1, &tl::PointChartGl::scalesChanged, this, [this] { dirty_ = true; });
    connect(Chart1, &tl::PointChartGl::rotated, this, &T_3D_Chart_Form::Chart_OnRotate);
    placeTrackBars();
}

void T_3D_Chart_Form::dropChart() {
    // Later than the hide itself: a close from the window system is still inside the native window.
    if (isVisible())
        return;
    // Points, view and switch states stay in the form, so the next show builds a chart with the
    // same content.
    delete Chart1;
    Chart1 = nullptr;
    // The GL-composed backing store and its context belong to the native window.
    if (tl::composedForGl(*this))
        destroy();
}

void T_3D_Chart_Form::takeSample(std::int32_t n, const std::array<float, 10>& values) {
    dirty_ = true;
    if (!model_) {
        series_.append(values[0], values[1], values[2]);
        return;
    }
    // The main window appended the sample just before: it is in the model when each of the first three
    // traces grew since the last sample taken and ends with label n; a short frame's slots are not.
    if (model_->generation() != seenGeneration_) {
        // A new generation makes the remembered sizes worthless. With 500 seen and one point in
        // the restarted trace, 1 > 500 would fail and a carried sample would count as not carried.
        seenGeneration_ = model_->generation();
        seenSize_.fill(0);
    }
    std::array<const tl::TraceStore*, 3> traces{};
    std::array<std::size_t, 3> index{};
    bool carried = true;
    for (std::size_t k = 0; k < 3; ++k) {
        traces[k] = &model_->trace(int(k));
        const std::size_t size = traces[k]->size();
        // Growth shows that a point was added, the label that it belongs to this sample: with 7
        // seen, size 8 and label(7) == n it counts. The size test comes before the label because
        // it rules out an empty trace, for which size - 1 would wrap.
        carried = carried && size > seenSize_[k] && traces[k]->label(size - 1) == n;
        index[k] = size - 1;
        // Updated even when the sample is not carried, so a point passed over now cannot pass for
        // growth next time.
        seenSize_[k] = size;
    }
    // It is all or nothing: if one of the three traces has no new point, all three values are
    // stored as a copy.
    if (carried)
        series_.take(traces, index, {values[0], values[1], values[2]});
    else
        series_.append(values[0], values[1], values[2]);
}

// Must run while the traces still hold their points, because take() was given positions in them.
void T_3D_Chart_Form::mainChartClearing() {
    series_.keepOwnCopy(); // the points outlive the main chart's clear
}

void T_3D_Chart_Form::refreshView() {
    // While hidden, dirty_ stays set and the work is left to showEvent, which repaints in any
    // case.
    if (dirty_ && isVisible())
        repaintChart();
}

void T_3D_Chart_Form::repaintChart() {
    dirty_ = false;
    if (Chart1)
        Chart1->update();
}

// For changes of view_ alone; new points and switches go through repaintChart.
void T_3D_Chart_Form::repaintTurned() {
    dirty_ = false;
    if (Chart1)
        Chart1->viewChanged();
}

void T_3D_Chart_Form::Button_UnDo_ZoomClick() {
    view_.undoZoom();
    repaintTurned();
}

void T_3D_Chart_Form::Clearn_3D_ButtonClick() {
    series_.clear();
    repaintChart();
}

// Each switch acts before it flips: what it leaves decides what the chart shows.
void T_3D_Chart_Form::Slider_LineChanging(bool currentlyOn) {
    // A click on a switch that is on passes true, so the line is turned off.
    shown_.line = !currentlyOn;
    repaintChart();
}
void T_3D_Chart_Form::Slider_PointChanging(bool currentlyOn) {
    shown_.points = !currentlyOn;
    repaintChart();
}
void T_3D_Chart_Form::Slider_GridChanging(bool currentlyOn) {
    shown_.grid = !currentlyOn;
    repaintChart();
}
void T_3D_Chart_Form::Slider_ValueChanging(bool currentlyOn) {
    shown_.labels = !currentlyOn;
    repaintChart();
}

void T_3D_Chart_Form::TrackBar_RotationChange() {
    view_.rotation = TrackBar_Rotation->value();
    repaintTurned();
}
void T_3D_Chart_Form::TrackBar_ElevationChange() {
    view_.elevation = TrackBar_Elevation->value();
    repaintTurned();
}
void T_3D_Chart_Form::TrackBar_Offset_XChange() {
    view_.horizOffset = TrackBar_Offset_X->value();
    repaintTurned();
}
void T_3D_Chart_Form::TrackBar_Offset_YChange() {
    view_.vertOffset = TrackBar_Offset_Y->value();
    repaintTurned();
}

void T_3D_Chart_Form::Chart_OnRotate() {
    // A changed value runs the bar's handler, which writes the bar's value to view_ and repaints;
    // an unchanged one emits nothing, so this cannot loop. The rotation handler leaves elevation
    // alone, so the next line still reads the chart's value.
    TrackBar_Rotation->setValue(view_.rotation);
    TrackBar_Elevation->setValue(view_.elevation);
}

void T_3D_Chart_Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; centring
    // then would move a window the user has placed.
    if (event->spontaneous())
        return;
    tl::centreOnParent(*this);
    Chart_3D_Showing = true;
    repaintChart();
}

void T_3D_Chart_Form::closeEvent(QCloseEvent* event) {
    // Accepting the close hides the window through setVisible(false), which queues dropChart.
    Chart_3D_Showing = false;
    event->accept();
}
