#include "ScopeChart.h"

#include "AutoRange.h"
#include "DottedGrid.h"
#include "GapMarks.h"
#include "PlotAreaContents.h"
#include "SevenSegmentDisplay.h"
#include "TracePlottable.h"

#include <QBackingStore>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

constexpr int kMinZoomPixels = 3; // smaller rectangles are taken for clicks
constexpr int kTopMargin = 8;     // room for the upper half of the topmost tick label

/// Draws one layer's items with the plot's own per-item clip and antialiasing, onto any painter.
struct LayerPainter : QCPLayer {
    static void paint(QCPLayer* layer, QCPPainter* painter) {
        void (QCPLayer::*draw)(QCPPainter*) = &LayerPainter::draw;
        (layer->*draw)(painter);
    }
};

/// One item as QCPLayer::draw draws it.
struct ItemPainter : QCPLayerable {
    static QRect clip(const QCPLayerable* item) {
        QRect (QCPLayerable::*clipRect)() const = &ItemPainter::clipRect;
        return (item->*clipRect)().translated(0, -1);
    }
    static void paint(QCPLayerable* item, QCPPainter* painter) {
        void (QCPLayerable::*hint)(QCPPainter*) const = &ItemPainter::applyDefaultAntialiasingHint;
        void (QCPLayerable::*draw)(QCPPainter*) = &ItemPainter::draw;
        painter->save();
        painter->setClipRect(clip(item));
        (item->*hint)(painter);
        (item->*draw)(painter);
        painter->restore();
    }
};

} // namespace

ScopeChart::ScopeChart(QWidget* parent) : QCustomPlot(parent) {
    setBackground(Qt::black);
    // The plot area shows the chart's own black background: a second fill of it would change no pixel.
    axisRect()->setBackground(Qt::NoBrush);
    legend->setVisible(false);
    // Nor does it list the traces: every layout update would measure their names for it.
    setAutoAddPlottableToLegend(false);
    // Hidden, with no ticks to work out: each layout update would generate their ticks and labels.
    for (QCPAxis* hidden : {xAxis2, yAxis2}) {
        hidden->setVisible(false);
        hidden->setTicks(false);
        hidden->setTickLabels(false);
        hidden->grid()->setVisible(false);
    }
    ChartStyle::styleAxis(xAxis);
    ChartStyle::styleAxis(yAxis);
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    axisRect()->setMargins(QMargins(0, kTopMargin, rightMargin_, 0));

    plotLayout()->setRowSpacing(0);
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString()); // QObject children of the plot
    subtitle_ = new QCPTextElement(this, QString());
    for (QCPTextElement* t : {title_, subtitle_})
        t->setTextColor(Qt::white);
    plotLayout()->addElement(0, 0, title_);

    addLayer(QString::fromLatin1(kTraceLayer), layer(QStringLiteral("grid")), limAbove);
    addLayer(QString::fromLatin1(kGapLayer), layer(QString::fromLatin1(kTraceLayer)), limAbove);
    gapMarks_ = new GapMarks(this, xAxis); // owned by the plot
    gapMarks_->setLayer(QString::fromLatin1(kGapLayer));
    gapMarks_->showGaps(&emptyModel_.gaps());
    // The zoom rectangle moves with the mouse over an unchanged picture.
    layer(QString::fromLatin1(kOverlayLayer))->setMode(QCPLayer::lmBuffered);
    // Any replot of the plot's own (a wheel zoom, a caller) leaves the kept picture out of date.
    connect(this, &QCustomPlot::beforeReplot, this, [this] { layoutStale_ = true; });
    for (int k = 0; k < kChannels; ++k) {
        auto* s = new TracePlottable(xAxis, yAxis); // owned by the plot
        s->setLayer(QString::fromLatin1(kTraceLayer));
        s->setName(QStringLiteral("CH%1").arg(k + 1));
        s->setPen(QPen(traceColor(k), 1));
        s->showStore(&emptyModel_.trace(k));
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
    selectionRect()->setPen(QPen(ChartStyle::silver(), 1, Qt::DashLine));
    selectionRect()->setBrush(Qt::NoBrush);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &ScopeChart::zoomToRect);
    layoutDisplays();
}

ScopeChart::~ScopeChart() = default;

void ScopeChart::setModel(const SampleModel& model) {
    model_ = &model;
    gapMarks_->showGaps(&model.gaps());
    for (int k = 0; k < kChannels; ++k)
        series_[std::size_t(k)]->showStore(&model.trace(k));
    dataDirty_ = true;
}

ScopeChart::DataKey ScopeChart::dataKey() const {
    // A hidden trace neither draws nor moves the automatic ranges, so its growth alone paints nothing;
    // showing it marks the chart dirty.
    DataKey key;
    for (int k = 0; k < kChannels; ++k) {
        if (!series_[std::size_t(k)]->active())
            continue;
        const TraceStore& t = model_->trace(k);
        key.sizes[std::size_t(k)] = t.size();
        key.generations[std::size_t(k)] = t.generation();
    }
    key.gaps = model_->gaps().size();
    key.generation = model_->generation();
    return key;
}

void ScopeChart::setTraceActive(int k, bool active) {
    series_[std::size_t(k)]->setActive(active);
    dataDirty_ = true;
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
    layoutStale_ = true;
    update();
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
    layoutStale_ = true;
    update();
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
            const AxisSpan span = automaticValueSpan(lo, hi, axisRect()->height(), kAutoInsetPixels);
            yAxis->setRange(span.lower, span.upper);
        }
    }
}

void ScopeChart::refreshIfDirty() {
    if (const DataKey now = dataKey(); now != drawnData_) {
        drawnData_ = now;
        dataDirty_ = true;
    }
    // Displays first: the chart's repaint() below paints their pending slots in the same pass and
    // flush, instead of a second pass for them when the event loop comes round.
    for (SevenSegmentDisplay* d : displays_)
        d->refreshIfDirty();
    if (dirty_ || dataDirty_) {
        applyAutomaticRanges();
        const bool whole = dirty_ || layoutStale_ || frameKey() != shownKey_;
        layoutStale_ = layoutStale_ || whole;
        // The layout follows the ranges now, also while the chart is not on the screen and paints nothing.
        layoutIfStale();
        const QRect area = whole ? rect() : plotArea();
        if (overlayShown())
            drawFrame(area);
        repaint(chartRegion(area));
        dirty_ = dataDirty_ = false;
        emit refreshed(whole);
    }
}

void ScopeChart::replotOverlay() {
    repaint(chartRegion(rect()));
}

QRegion ScopeChart::chartRegion(const QRect& area) const {
    // The digit displays are opaque children on top: what lies under them never shows, and leaving
    // them out of the region keeps them from repainting with the chart.
    QRegion region(area);
    for (const SevenSegmentDisplay* d : displays_)
        if (d->isVisible())
            region -= d->geometry();
    return region;
}

bool ScopeChart::isOverlay(const QCPLayer* l) {
    return l->mode() == QCPLayer::lmBuffered;
}

ScopeChart::FrameKey ScopeChart::frameKey() const {
    return {xAxis->range(),         yAxis->range(), xAxis->rangeReversed(),
            yAxis->rangeReversed(), size(),         devicePixelRatioF()};
}

QRect ScopeChart::plotArea() const {
    return axisRect()->rect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void ScopeChart::layoutIfStale() {
    const FrameKey key = frameKey();
    if (!layoutStale_ && key == shownKey_)
        return;
    const double ratio = devicePixelRatioF();
    if (!qFuzzyCompare(bufferDevicePixelRatio(), ratio))
        setBufferDevicePixelRatio(ratio); // the axis labels are cached at this ratio
    updateLayout();
    // QCustomPlot redraws a buffered layer into a buffer of its own and then asks for a repaint, which
    // here draws the overlay layers themselves; it needs the buffers set up to do so.
    if (mPaintBuffers.isEmpty() || hasInvalidatedPaintBuffers()) {
        setupPaintBuffers();
        for (const QSharedPointer<QCPAbstractPaintBuffer>& b : std::as_const(mPaintBuffers))
            b->setInvalidated(false);
    }
    layoutStale_ = false;
    frame_ = QImage(); // drawn for the old layout
    shownKey_ = key;
}

void ScopeChart::paintLayers(QCPPainter& painter, const QRect& area, bool withOverlay, bool erased) {
    if (erased) { // the plot area inside shows its background already: the rest of area, rectangle by rectangle
        for (const QRect& r : QRegion(area) - PlotEraser::inner(axisRect()->rect()))
            painter.fillRect(r, mBackgroundBrush);
    } else {
        painter.fillRect(area, mBackgroundBrush);
    }
    drawBackground(&painter);
    const QCPLayer* grids = layer(QStringLiteral("grid"));
    for (QCPLayer* l : std::as_const(mLayers)) {
        if (!withOverlay && isOverlay(l))
            continue;
        if (l != grids) {
            LayerPainter::paint(l, &painter);
            continue;
        }
        // The axes' dotted grids go straight into the pixels where they can; the rest as QCPLayer draws it.
        for (QCPLayerable* item : l->children()) {
            if (!item->realVisibility())
                continue;
            const QCPAxis* axis = nullptr;
            for (const QCPAxis* a : axisRect()->axes())
                if (a->grid() == item)
                    axis = a;
            if (!axis || !DottedGrid::draw(painter, *axis, ItemPainter::clip(item)))
                ItemPainter::paint(item, &painter);
        }
    }
}

void ScopeChart::paintOverlay(QCPPainter& painter) {
    for (QCPLayer* l : std::as_const(mLayers))
        if (isOverlay(l))
            LayerPainter::paint(l, &painter);
}

void ScopeChart::drawFrame(const QRect& area) {
    const bool layout = layoutStale_ || frameKey() != shownKey_;
    layoutIfStale();
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QRect target = area;
    if (layout || frame_.size() != pixels) {
        frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        frame_.setDevicePixelRatio(ratio);
        target = rect();
    }
    // The layers set their items' clips themselves; the engine's system clip keeps all of it inside target.
    QPaintEngine* engine = frame_.paintEngine();
    engine->setSystemClip(QRegion(QTransform::fromScale(ratio, ratio).mapRect(QRectF(target)).toAlignedRect()));
    {
        QCPPainter painter(&frame_);
        paintLayers(painter, target, false);
    }
    engine->setSystemClip(QRegion());
}

bool ScopeChart::overlayShown() const {
    for (const QCPLayer* l : std::as_const(mLayers))
        if (isOverlay(l) && l->visible())
            for (QCPLayerable* item : l->children())
                if (item->realVisibility() && (item != selectionRect() || selectionRect()->isActive()))
                    return true;
    return false;
}

void ScopeChart::paintEvent(QPaintEvent* e) {
    QCPPainter painter(this);
    if (!overlayShown()) {
        // Nothing moves over the picture: the layers are drawn straight onto the screen, inside the
        // region that changed; the plot area only has the last paint's strokes cleared where it can.
        layoutIfStale();
        frame_ = QImage();
        // Only the window's own pixels are kept from paint to paint; pictures (grab, print) are painted whole.
        QBackingStore* store = window()->backingStore();
        if (!store || painter.paintEngine()->paintDevice() != store->paintDevice()) {
            paintLayers(painter, e->rect(), true);
            return;
        }
        const bool followed = mBackgroundBrush.style() == Qt::SolidPattern && mBackgroundPixmap.isNull() &&
                              PlotAreaContents::followed(*this, *axisRect());
        const bool erased =
            followed && eraser_.begin(painter, e->region(), axisRect()->rect(), mBackgroundBrush.color().rgb());
        PlotAreaContents::paintLogged(*this, *axisRect(), eraser_, followed,
                                      [&] { paintLayers(painter, e->rect(), true, erased); });
        return;
    }
    eraser_.invalidate(); // the picture and the overlay are copied and drawn over the screen
    // The overlay changes without the rest: the picture of the rest is kept and the overlay drawn on it.
    if (frame_.isNull() || layoutStale_ || frameKey() != shownKey_)
        drawFrame(rect());
    painter.setCompositionMode(QPainter::CompositionMode_Source); // the picture is opaque
    painter.drawImage(QPoint(0, 0), frame_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintOverlay(painter);
}

void ScopeChart::showEvent(QShowEvent* e) {
    eraser_.invalidate();
    QCustomPlot::showEvent(e);
}

void ScopeChart::hideEvent(QHideEvent* e) {
    eraser_.invalidate();
    QCustomPlot::hideEvent(e);
}

void ScopeChart::resizeEvent(QResizeEvent* e) {
    QCustomPlot::resizeEvent(e);
    layoutStale_ = true;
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
    layoutStale_ = true;
    update();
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
    layoutStale_ = true;
    update();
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
