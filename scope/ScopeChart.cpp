#include "ScopeChart.h"

#include "SevenSegmentDisplay.h"
#include "TracePlottable.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kGridGreen(0, 128, 0);

constexpr std::array<QRgb, ScopeChart::kChannels> kTraceColors{
    qRgb(255, 0, 0),   qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(255, 0, 128), qRgb(0, 255, 255),
    qRgb(255, 128, 0), qRgb(0, 255, 0),     qRgb(128, 128, 0), qRgb(0, 128, 255), qRgb(128, 0, 255)};

constexpr int kMinZoomPixels = 3; // smaller rectangles are taken for clicks
constexpr int kTopMargin = 8;     // room for the upper half of the topmost tick label

} // namespace

QColor ScopeChart::traceColor(int k) {
    return QColor(kTraceColors[std::size_t(k)]);
}

QColor ScopeChart::displayColor(int k) {
    return k == 3 ? QColor(255, 0, 255) : traceColor(k);
}

ScopeChart::ScopeChart(QWidget* parent) : QCustomPlot(parent) {
    setBackground(Qt::black);
    axisRect()->setBackground(Qt::black);
    legend->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    styleAxis(xAxis);
    styleAxis(yAxis);
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    axisRect()->setMargins(QMargins(0, kTopMargin, rightMargin_, 0));

    plotLayout()->setRowSpacing(0);
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString()); // QObject children of the plot
    subtitle_ = new QCPTextElement(this, QString());
    for (QCPTextElement* t : {title_, subtitle_})
        t->setTextColor(Qt::white);
    plotLayout()->addElement(0, 0, title_);

    for (int k = 0; k < kChannels; ++k) {
        auto* s = new TracePlottable(xAxis, yAxis); // owned by the plot
        s->setName(QStringLiteral("CH%1").arg(k + 1));
        s->setPen(QPen(traceColor(k), 1));
        series_[std::size_t(k)] = s;

        auto* d = new SevenSegmentDisplay(this);
        d->setSegmentColor(displayColor(k));
        displays_[std::size_t(k)] = d;
        connect(d, &SevenSegmentDisplay::clicked, this, [this, k] { emit displayClicked(k); });
    }
    xAxis->setRange(0, kMinBottomSpan);

    setInteractions(QCP::iRangeZoom);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    setSelectionRectMode(QCP::srmCustom);
    selectionRect()->setPen(QPen(kSilver, 1, Qt::DashLine));
    selectionRect()->setBrush(Qt::NoBrush);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &ScopeChart::zoomToRect);
    layoutDisplays();
}

ScopeChart::~ScopeChart() = default;

void ScopeChart::styleAxis(QCPAxis* axis) {
    const QPen silver(kSilver, 1);
    axis->setBasePen(silver);
    axis->setTickPen(silver);
    axis->setSubTickPen(silver);
    axis->setTickLabelColor(Qt::white);
    axis->setLabelColor(Qt::white);
    axis->setPadding(1);
    // Axis line and ticks stay outside the plot area, which then shows data in every pixel.
    axis->setOffset(1);
    axis->setTickLength(0, 4);
    axis->setSubTickLength(0, 2);
    const QPen grid(kGridGreen, 0, Qt::DotLine);
    axis->grid()->setPen(grid);
    axis->grid()->setZeroLinePen(grid);
    axis->grid()->setSubGridVisible(false);
    axis->grid()->setVisible(true);
}

TraceStore& ScopeChart::trace(int k) {
    return series_[std::size_t(k)]->store();
}

const TraceStore& ScopeChart::trace(int k) const {
    return series_[std::size_t(k)]->store();
}

void ScopeChart::appendPoint(int k, float v, std::int32_t label) {
    trace(k).append(v, label);
    dirty_ = true;
}

void ScopeChart::clearTrace(int k) {
    trace(k).clear();
    dirty_ = true;
}

void ScopeChart::setTraceActive(int k, bool active) {
    series_[std::size_t(k)]->setActive(active);
    dirty_ = true;
}

bool ScopeChart::traceActive(int k) const {
    return series_[std::size_t(k)]->active();
}

void ScopeChart::setRightMargin(int px) {
    rightMargin_ = px;
    axisRect()->setMargins(QMargins(0, kTopMargin, px, 0)); // left and bottom are automatic
    dirty_ = true;
}

int ScopeChart::rightMargin() const {
    return rightMargin_;
}

void ScopeChart::setGridVisible(bool visible) {
    yAxis->grid()->setVisible(visible);
    xAxis->grid()->setVisible(visible);
    dirty_ = true;
}

bool ScopeChart::gridVisible() const {
    return xAxis->grid()->visible();
}

void ScopeChart::setBottomAutomatic(bool on) {
    bottomAuto_ = on;
    if (on)
        unzoom();
    dirty_ = true;
}

void ScopeChart::setBottomRange(double lo, double hi) {
    xAxis->setRange(lo, hi);
    dirty_ = true;
}

void ScopeChart::setLeftAutomatic(bool on) {
    leftAuto_ = on;
    if (on)
        unzoom();
    dirty_ = true;
}

void ScopeChart::setLeftInverted(bool inverted) {
    yAxis->setRangeReversed(inverted);
    dirty_ = true;
}

void ScopeChart::setLeftRange(double lo, double hi) {
    yAxis->setRange(lo, hi);
    dirty_ = true;
}

void ScopeChart::setTitleText(const QString& text) {
    title_->setText(text);
    dirty_ = true;
}

void ScopeChart::setSubtitleText(const QString& text) {
    subtitle_->setText(text);
    const bool placed = subtitle_->layout() != nullptr;
    if (!text.isEmpty() && !placed) {
        plotLayout()->insertRow(1);
        plotLayout()->addElement(1, 0, subtitle_);
    } else if (text.isEmpty() && placed) {
        plotLayout()->take(subtitle_);
        plotLayout()->simplify();
    }
    dirty_ = true;
}

void ScopeChart::resetZoom() {
    unzoom();
    dirty_ = true;
}

void ScopeChart::unzoom() {
    zoomed_ = false;
    zoomHistory_.clear();
}

ZoomState ScopeChart::zoomState() const {
    ZoomState s;
    const std::array<QCPAxis*, 4> axes{xAxis, yAxis, xAxis2, yAxis2};
    for (std::size_t i = 0; i < axes.size(); ++i)
        s.axes[i] = {axes[i]->range().lower, axes[i]->range().upper};
    s.zoomed = zoomed_;
    return s;
}

void ScopeChart::rememberZoom() {
    zoomHistory_.push(zoomState());
}

void ScopeChart::zoomByPercent(double percent) {
    rememberZoom();
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
        const AxisSpan z = zoomedSpan({axis->range().lower, axis->range().upper}, percent);
        axis->setRange(z.lower, z.upper);
    }
    zoomed_ = true;
    replot(rpQueuedReplot);
}

bool ScopeChart::undoZoom() {
    const std::optional<ZoomState> before = zoomHistory_.pop();
    if (!before)
        return false;
    const std::array<QCPAxis*, 4> axes{xAxis, yAxis, xAxis2, yAxis2};
    for (std::size_t i = 0; i < axes.size(); ++i)
        axes[i]->setRange(before->axes[i].lower, before->axes[i].upper);
    zoomed_ = before->zoomed;
    dirty_ = true;
    replot(rpQueuedReplot);
    return true;
}

void ScopeChart::applyAutomaticRanges() {
    if (zoomed_)
        return;
    if (bottomAuto_) {
        std::size_t points = 0;
        for (const TracePlottable* s : series_)
            if (s->active())
                points = std::max(points, s->store().size());
        const double hi = points > 1 ? double(points - 1) : 0.0;
        xAxis->setRange(0, std::max(hi, kMinBottomSpan));
    }
    if (leftAuto_) {
        bool found = false;
        float lo = 0, hi = 0;
        const QCPRange window = xAxis->range();
        for (const TracePlottable* s : series_) {
            if (!s->active())
                continue;
            float a = 0, b = 0;
            const bool has = bottomAuto_ ? s->store().minMax(0, s->store().size(), a, b)
                                         : s->valueRangeIn(window.lower, window.upper, a, b);
            if (!has)
                continue;
            lo = found ? std::min(lo, a) : a;
            hi = found ? std::max(hi, b) : b;
            found = true;
        }
        // Nothing finite to span: the left axis keeps its range.
        if (found) {
            double dlo = lo, dhi = hi;
            if (dlo == dhi) {
                const double margin = dlo != 0 ? std::abs(dlo) * 0.1 : 1.0;
                dlo -= margin;
                dhi += margin;
            }
            const int inner = axisRect()->height() - 2 * kAutoInsetPixels;
            if (inner > 0) {
                const double inset = (dhi - dlo) * kAutoInsetPixels / inner;
                dlo -= inset;
                dhi += inset;
            }
            yAxis->setRange(dlo, dhi);
        }
    }
}

void ScopeChart::refreshIfDirty() {
    if (dirty_) {
        applyAutomaticRanges();
        replot(rpImmediateRefresh);
        dirty_ = false;
    }
    for (SevenSegmentDisplay* d : displays_)
        d->refreshIfDirty();
}

void ScopeChart::resizeEvent(QResizeEvent* e) {
    QCustomPlot::resizeEvent(e);
    layoutDisplays();
}

void ScopeChart::layoutDisplays() {
    for (int k = 0; k < kChannels; ++k)
        displays_[std::size_t(k)]->setGeometry(width() - kDisplayWidth, kDisplayHeight * k, kDisplayWidth,
                                               kDisplayHeight);
}

void ScopeChart::zoomToRect(const QRect& rect, QMouseEvent*) {
    if (rect.width() < 0 && rect.height() < 0) {
        resetZoom();
        refreshIfDirty();
        return;
    }
    const QRect r = rect.normalized();
    if (r.width() < kMinZoomPixels || r.height() < kMinZoomPixels)
        return;
    rememberZoom();
    xAxis->setRange(xAxis->pixelToCoord(r.left()), xAxis->pixelToCoord(r.right()));
    yAxis->setRange(yAxis->pixelToCoord(r.top()), yAxis->pixelToCoord(r.bottom()));
    zoomed_ = true;
    replot(rpQueuedReplot);
}

void ScopeChart::mousePressEvent(QMouseEvent* e) {
    const bool onPlot = axisRect()->rect().contains(e->pos());
    if (e->button() == Qt::LeftButton && onPlot) {
        QCustomPlot::mousePressEvent(e); // starts the zoom rectangle
        return;
    }
    if (e->button() == Qt::RightButton && onPlot) {
        panning_ = true;
        panRemembered_ = false;
        panStart_ = e->pos();
        panX_ = xAxis->range();
        panY_ = yAxis->range();
    }
    // Any other press must not start the zoom rectangle, which the plot would do for every button.
    setSelectionRectMode(QCP::srmNone);
    QCustomPlot::mousePressEvent(e);
    setSelectionRectMode(QCP::srmCustom);
}

void ScopeChart::mouseMoveEvent(QMouseEvent* e) {
    QCustomPlot::mouseMoveEvent(e);
    if (!panning_ || !(e->buttons() & Qt::RightButton) || e->pos() == panStart_)
        return;
    if (!panRemembered_) {
        rememberZoom(); // one undo step for the whole drag
        panRemembered_ = true;
    }
    xAxis->setRange(panX_);
    yAxis->setRange(panY_);
    const double dx = xAxis->pixelToCoord(panStart_.x()) - xAxis->pixelToCoord(e->pos().x());
    const double dy = yAxis->pixelToCoord(panStart_.y()) - yAxis->pixelToCoord(e->pos().y());
    xAxis->setRange(panX_.lower + dx, panX_.upper + dx);
    yAxis->setRange(panY_.lower + dy, panY_.upper + dy);
    zoomed_ = true;
    replot(rpQueuedReplot);
}

void ScopeChart::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        panning_ = false;
    QCustomPlot::mouseReleaseEvent(e);
}

void ScopeChart::wheelEvent(QWheelEvent* e) {
    const bool onPlot = axisRect()->rect().contains(e->position().toPoint());
    if (onPlot)
        rememberZoom();
    QCustomPlot::wheelEvent(e);
    if (onPlot)
        zoomed_ = true;
}

} // namespace tl
