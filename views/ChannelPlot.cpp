/*
 * Collects one channel's points into runs of consecutive sample indices and draws each run as a
 * plottable. Points enter through append, which copies the value into the run's own store, or
 * take, which only widens a window onto an outside trace. Both end in took, which notes the index
 * expected next, widens the value range and marks the plot dirty. Nothing is replotted until
 * refresh finds that flag set or the X window moved.
 */
#include "ChannelPlot.h"

#include "TracePlottable.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tl {

namespace {

const QColor kGrid(0, 64, 0);
const QColor kAxis(150, 150, 150);

void styleAxis(QCPAxis* axis, int decimals) {
    axis->setBasePen(QPen(kAxis));
    axis->setTickPen(QPen(kAxis));
    axis->setSubTickPen(Qt::NoPen);
    axis->setTickLabelColor(Qt::white);
    QFont f = axis->tickLabelFont();
    f.setPixelSize(9);
    axis->setTickLabelFont(f);
    axis->setTickLabelPadding(2);
    axis->setTickLengthIn(3);
    axis->setTickLengthOut(0);
    axis->setNumberFormat(QStringLiteral("f"));
    axis->setNumberPrecision(decimals);
    axis->grid()->setPen(QPen(kGrid, 1, Qt::DotLine));
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->ticker()->setTickCount(4);
}

} // namespace

ChannelPlot::ChannelPlot(int channel, QWidget* parent) : QCustomPlot(parent), channel_(channel) {
    setObjectName(QStringLiteral("Plot_%1").arg(channel));
    setBackground(Qt::black);
    setNoAntialiasingOnDrag(true);
    setInteractions({});
    setPlottingHint(QCP::phCacheLabels, true);
    // Nothing is drawn on the overlay: one paint buffer instead of two to clear and blend per repaint.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    axisRect()->setBackground(Qt::black);
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    // Left and bottom margins are computed automatically, so only the top 2 and right 8 pixels
    // given here take effect.
    axisRect()->setMargins(QMargins(0, 2, 8, 0));
    styleAxis(xAxis, 1);
    styleAxis(yAxis, 2);
    xAxis->setRange(0, SampleAxis::kSpan);
    yAxis->setRange(-1, 1);

    plotLayout()->insertRow(0);
    plotLayout()->setRowSpacing(0);
    title_ = new QCPTextElement(this);
    QFont tf = font();
    tf.setPixelSize(10);
    tf.setBold(true);
    title_->setFont(tf);
    title_->setTextColor(Qt::white);
    title_->setMargins(QMargins(0, 1, 0, 0));
    plotLayout()->addElement(0, 0, title_);

    // The fixed label keeps the design title whatever the plot is renamed to.
    designLabel_ = new QCPItemText(this);
    designLabel_->setClipToAxisRect(true);
    // A position relative to the axis rect keeps the label in its corner while the axis ranges
    // change.
    designLabel_->position->setType(QCPItemPosition::ptAxisRectRatio);
    designLabel_->position->setCoords(0.005, 0.02);
    designLabel_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont lf = font();
    lf.setPixelSize(9);
    designLabel_->setFont(lf);
    designLabel_->setColor(QColor(128, 128, 128));
    designLabel_->setText(QStringLiteral("CH%1").arg(channel));
}

void ChannelPlot::setTitle(const QString& title) {
    if (title == title_->text())
        return;
    title_->setText(title);
    dirty_ = true;
}

QString ChannelPlot::title() const {
    return title_->text();
}

void ChannelPlot::setTraceColour(const QColor& colour) {
    colour_ = colour;
    // Existing runs are recoloured here; later ones pick up colour_ in newRun.
    for (TracePlottable* run : runs_)
        run->setPen(QPen(colour_));
    dirty_ = true;
}

TracePlottable* ChannelPlot::newRun(std::int32_t first) {
    // The plot owns the run from its construction on; runs_ only keeps the order.
    auto* run = new TracePlottable(xAxis, yAxis);
    run->setPen(QPen(colour_));
    run->setKeyOffset(first);
    runs_.push_back(run);
    return run;
}

void ChannelPlot::append(std::int32_t x, float y) {
    // A set nextTrace_ means the last run is a window onto a trace, which cannot take a point of
    // the plot's own. After indices 7 and 8, index 9 continues the run and 12 starts a new one.
    TracePlottable* run = runs_.empty() || x != nextX_ || nextTrace_ ? newRun(x) : runs_.back();
    run->ownStore().append(y, x);
    nextTrace_ = nullptr;
    took(x, y);
}

void ChannelPlot::take(std::int32_t x, const TraceStore& trace, std::size_t index) {
    // A window can grow only if both the sample index and the point index go on by one in the same
    // trace. Point 40 at index 100 is continued by point 41 at 101; point 42 at 101 opens a new
    // run.
    if (runs_.empty() || x != nextX_ || nextTrace_ != &trace || index != nextPoint_)
        newRun(x)->showRange(&trace, index, index + 1);
    else
        runs_.back()->setRangeEnd(index + 1);
    nextTrace_ = &trace;
    nextPoint_ = index + 1;
    took(x, trace.value(index));
}

void ChannelPlot::took(std::int32_t x, float y) {
    // The sum is done in 64 bits so that the largest 32-bit index does not overflow.
    nextX_ = std::int64_t{x} + 1;
    ++points_;
    values_.take(y);
    dirty_ = true;
}

std::size_t ChannelPlot::memoryBytes() const {
    std::size_t bytes = runs_.capacity() * sizeof(TracePlottable*);
    for (const TracePlottable* run : runs_)
        bytes += run->ownStore().memoryBytes();
    return bytes;
}

void ChannelPlot::clearData() {
    // removePlottable deletes the run, so the pointers in runs_ must be dropped right after.
    for (TracePlottable* run : runs_)
        removePlottable(run);
    runs_.clear();
    // nextX_ may keep its old value, since an empty runs_ forces a new run anyway.
    nextTrace_ = nullptr;
    points_ = 0;
    values_ = {};
    dirty_ = true;
}

bool ChannelPlot::refresh(const TrackedRange& xWindow) {
    // A moved window needs a replot even without new points, and new points need one even in an
    // unmoved window.
    if (!dirty_ && xWindow == shownX_)
        return false;
    shownX_ = xWindow;
    xAxis->setRange(xWindow.lo, xWindow.hi);
    const TrackedRange y = drawnValueRange(values_);
    yAxis->setRange(y.lo, y.hi);
    replot(rpQueuedRefresh); // the ten plots and the bars reach the screen in one window paint
    ++replots_;
    dirty_ = false;
    return true;
}

void ChannelPlot::paintEvent(QPaintEvent* e) {
    QCustomPlot::paintEvent(e);
    // The border is painted after the base class has put the plot on the widget, which would
    // otherwise cover it.
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), false, 1); // raised border
}

} // namespace tl
