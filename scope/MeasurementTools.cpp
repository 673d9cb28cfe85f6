/*
 * Turns mouse events and switches into measurement tools drawn on a chart. A press picks what is
 * dragged, moves shift it and refresh the readout, and a release ends the drag; dragBand_,
 * dragEdge_ and draggingLens_ carry that state between the three handlers. Band changes mark the
 * chart dirty and wait for its next refresh, while cross-hair and lens changes repaint at once.
 * The bands' texts go into the chart's title and subtitle.
 */
#include "MeasurementTools.h"

#include "MagnifierLens.h"
#include "MeasurementBand.h"
#include "Retranslation.h"
#include "ScopeChart.h"

#include <QLocale>
#include <QMouseEvent>

namespace tl {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kTeal(64, 128, 128);
const QColor kCrossHairGrey(100, 100, 100);

// The text functions take a single char, so a locale separator that is longer or not ASCII falls
// back to a point. A comma passes through as it is.
char decimalPoint() {
    const QString p = QLocale().decimalPoint();
    return p.size() == 1 && p.at(0).unicode() < 128 ? char(p.at(0).unicode()) : '.';
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

/// The separator after the band and readout labels in the interface language.
std::string colon() {
    return TL_PHRASE("tl::MeasurementTools", "：").text().toStdString();
}

/// A straight line through `pixel` across the whole plot, vertical or horizontal.
void placeCrossLine(QCPItemStraightLine* line, const QPoint& pixel, bool vertical) {
    // The coordinates rely on the position types set in the constructor: pixels across the line, a
    // ratio of the axis rect along it. For pixel (120, 45) the vertical line runs through (120, 0)
    // and (120, 1), from one edge of the rect to the other.
    if (vertical) {
        line->point1->setCoords(pixel.x(), 0);
        line->point2->setCoords(pixel.x(), 1);
    } else {
        line->point1->setCoords(0, pixel.y());
        line->point2->setCoords(1, pixel.y());
    }
}

} // namespace

MeasurementTools::MeasurementTools(ScopeChart* chart, QObject* parent) : QObject(parent), chart_(chart) {
    chart->setMouseTracking(true); // the readout follows the mouse without a button held
    // The texts contain the translated separator, so a language change has to rebuild them. A band
    // that is off is skipped, or its text would return to a title already cleared.
    Retranslation::instance().onChange(this, [this] {
        if (horizontalBandActive())
            Horizontal_Line_Change();
        if (verticalBandActive())
            Vertical_Line_Change();
    });

    // Bands behind the traces and the axes: right above the grid.
    chart->addLayer(QString::fromLatin1(kBandLayer), chart->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    bandLayer_ = chart->layer(QString::fromLatin1(kBandLayer));
    // Cross-hair, label and lens on the plot's top layer, which has a buffer of its own (the zoom
    // rectangle shares it): a mouse move redraws this layer alone, never the traces.
    toolLayer_ = chart->layer(QString::fromLatin1(kToolLayer));
    toolLayer_->setMode(QCPLayer::lmBuffered);

    horizontal_ = new MeasurementBand(chart, MeasurementBand::Axis::Bottom, kSilver, bandLayer_);
    vertical_ = new MeasurementBand(chart, MeasurementBand::Axis::Left, kTeal, bandLayer_);

    crossV_ = new QCPItemStraightLine(chart);
    crossH_ = new QCPItemStraightLine(chart);
    for (QCPItemStraightLine* line : {crossV_, crossH_}) {
        // Width 0 is a cosmetic pen: one device pixel at any scale.
        line->setPen(QPen(kCrossHairGrey, 0));
        line->setLayer(toolLayer_);
        line->setSelectable(false);
        line->setVisible(false);
        for (QCPItemPosition* p : {line->point1, line->point2}) {
            // The ratio coordinates below are measured against this rect.
            p->setAxisRect(chart->axisRect());
            // Pixels across the line keep it where the mouse was when the axis ranges change; the
            // ratio along it lets it span the rect at any size.
            p->setTypeX(line == crossV_ ? QCPItemPosition::ptAbsolute : QCPItemPosition::ptAxisRectRatio);
            p->setTypeY(line == crossV_ ? QCPItemPosition::ptAxisRectRatio : QCPItemPosition::ptAbsolute);
        }
    }

    label_ = new QCPItemText(chart);
    label_->setLayer(toolLayer_);
    label_->setSelectable(false);
    // Near the right or bottom edge the label may run out of the plot area instead of being cut
    // off there.
    label_->setClipToAxisRect(false);
    label_->position->setType(QCPItemPosition::ptAbsolute); // pixels of the chart's client area
    label_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setTextAlignment(Qt::AlignLeft);
    label_->setColor(Qt::black);
    label_->setBrush(QColor(255, 255, 255, 235));
    label_->setPen(QPen(kCrossHairGrey, 0));
    label_->setPadding(QMargins(4, 2, 4, 2));
    label_->setVisible(false);

    lens_ = new MagnifierLens(chart, toolLayer_);
}

MeasurementTools::~MeasurementTools() {
    // Only the bands are deleted here. The cross-hair lines and the label are plot items, which
    // QCustomPlot owns and deletes itself.
    delete horizontal_;
    delete vertical_;
}

// ---------------------------------------------------------------- switches

bool MeasurementTools::toggleHorizontalBand() {
    if (horizontal_->active()) {
        horizontal_->setActive(false);
        chart_->setTitleText(QString());
    } else {
        const QCPRange r = chart_->xAxis->range();
        // Each time the band is switched on its edges are placed afresh from the visible range, so
        // an earlier position is not restored. The text is written after that, as it reads the
        // edges.
        horizontal_->setEdges(measure::horizontalBandEdges(r.lower, r.upper));
        horizontal_->setActive(true);
        Horizontal_Line_Change();
    }
    redrawBands();
    return horizontal_->active();
}

// Works like the horizontal band, on the left axis and with the subtitle. An empty subtitle is
// taken out of the chart's layout, so switching this band also changes the height left for the
// plot.
bool MeasurementTools::toggleVerticalBand() {
    if (vertical_->active()) {
        vertical_->setActive(false);
        chart_->setSubtitleText(QString());
    } else {
        const QCPRange r = chart_->yAxis->range();
        vertical_->setEdges(measure::verticalBandEdges(r.lower, r.upper));
        vertical_->setActive(true);
        Vertical_Line_Change();
    }
    redrawBands();
    return vertical_->active();
}

bool MeasurementTools::toggleCrossHair() {
    crossHair_ = !crossHair_;
    // Switched on, lines and label wait for the next mouse move; switched off, they go at once.
    crossV_->setVisible(false);
    crossH_->setVisible(false);
    label_->setVisible(false);
    redrawTools();
    return crossHair_;
}

bool MeasurementTools::toggleMagnifier() {
    if (lens_->visible()) {
        lens_->setVisible(false);
    } else {
        // The lens starts in the middle of the plot area each time, wherever it was left.
        lens_->setCentre(chart_->axisRect()->rect().center());
        lens_->keepInside();
        lens_->setVisible(true);
    }
    redrawTools();
    return lens_->visible();
}

bool MeasurementTools::horizontalBandActive() const {
    return horizontal_->active();
}
bool MeasurementTools::verticalBandActive() const {
    return vertical_->active();
}
bool MeasurementTools::magnifierActive() const {
    return lens_->visible();
}
bool MeasurementTools::labelVisible() const {
    return label_->visible();
}
// Differs from crossHairActive(): after switching on, that is true at once, this only from the
// next mouse move.
bool MeasurementTools::crossHairVisible() const {
    return crossV_->visible();
}

measure::BandEdges MeasurementTools::horizontalEdges() const {
    return horizontal_->edges();
}
measure::BandEdges MeasurementTools::verticalEdges() const {
    return vertical_->edges();
}

// Any edge other than 0 means the end. The pixel holds for the current axis range only, so ask
// again after a zoom or pan.
double MeasurementTools::edgePixel(bool horizontalBand, int edge) const {
    const MeasurementBand* b = horizontalBand ? horizontal_ : vertical_;
    const double v = edge == 0 ? b->edges().start : b->edges().end;
    return horizontalBand ? chart_->xAxis->coordToPixel(v) : chart_->yAxis->coordToPixel(v);
}

void MeasurementTools::setTimeAxis(const TimeAxis& axis) {
    timeAxis_ = axis;
    if (horizontalBandActive())
        Horizontal_Line_Change();
}

// Writes the title whether or not the band is on, so callers check that first or have just
// switched it on.
void MeasurementTools::Horizontal_Line_Change() {
    chart_->setTitleText(text(timeAxis_.bandText(horizontal_->edges(), decimalPoint(), colon())));
}

void MeasurementTools::Vertical_Line_Change() {
    chart_->setSubtitleText(text(measure::verticalMeasureText(vertical_->edges(), decimalPoint(), colon())));
}

// ---------------------------------------------------------------- mouse

bool MeasurementTools::mouseDown(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return false;
    const QPoint at = e->position().toPoint();
    // The lens is tested before the bands, so it wins over an edge lying beneath it.
    if (lens_->visible() && lens_->rect().contains(e->position())) {
        draggingLens_ = true;
        // Keeping the offset stops the lens from jumping to the mouse. Grabbed at (110, 95) with
        // its centre at (100, 100), the offset is (10, -5); a move to (130, 105) then asks for the
        // centre (120, 110).
        lensGrab_ = e->position() - lens_->centre();
        return true;
    }
    // The vertical band's edges are horizontal lines; either band's edge may lie under the mouse.
    for (MeasurementBand* band : {horizontal_, vertical_}) {
        const int edge = band->edgeAt(at);
        if (edge >= 0) {
            dragBand_ = band;
            dragEdge_ = edge;
            return true;
        }
    }
    return false;
}

bool MeasurementTools::mouseMove(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const char point = decimalPoint();
    const double x = chart_->xAxis->pixelToCoord(at.x());
    const double y = chart_->yAxis->pixelToCoord(at.y());
    // The readout is refreshed on each move, even with no tool on, and before showCrossHairAt(),
    // which builds its label from these two strings.
    readoutX_ = text(timeAxis_.readout(x, point));
    readoutY_ = text(measure::readoutNumber(y, point));

    bool taken = false;
    bool toolsChanged = false;
    if (draggingLens_) {
        lens_->setCentre(e->position() - lensGrab_);
        lens_->keepInside();
        toolsChanged = true;
        taken = true;
    } else if (dragBand_) {
        dragBand_->moveEdge(dragEdge_, at);
        if (dragBand_ == horizontal_)
            emit horizontalBandResized();
        else
            emit verticalBandResized();
        redrawBands();
        taken = true;
    }
    // The cross-hair also follows during a drag, but does not count as taking the event.
    if (crossHair_) {
        showCrossHairAt(at);
        toolsChanged = true;
    }
    if (toolsChanged)
        redrawTools();
    // Comes last, because the lens or an edge may just have moved under the mouse.
    updateCursor(at);
    return taken;
}

bool MeasurementTools::mouseUp(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return false;
    // Read before the drag state is cleared, so the release that ends a drag is still reported as
    // taken.
    const bool taken = draggingLens_ || dragBand_;
    draggingLens_ = false;
    dragBand_ = nullptr;
    dragEdge_ = -1;
    return taken;
}

void MeasurementTools::showCrossHairAt(const QPoint& at) {
    crossPixel_ = at;
    placeCrossLine(crossV_, at, true);
    placeCrossLine(crossH_, at, false);
    crossV_->setVisible(true);
    crossH_->setVisible(true);
    labelText_ = text(measure::crossHairLabel(readoutX_.toStdString(), readoutY_.toStdString(), colon()));
    // With the mouse at (200, 150) the label's corner is at (208, 168).
    labelTopLeft_ = at + QPoint(kLabelOffsetX, kLabelOffsetY);
    label_->setText(QString(labelText_).remove(QLatin1Char('\r'))); // the painter breaks lines at LF
    label_->position->setCoords(labelTopLeft_);
    label_->setVisible(true);
}

void MeasurementTools::updateCursor(const QPoint& at) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool special = true;
    // The drag flag keeps the hand shape even when the mouse is outside the lens. Lens, horizontal
    // band, vertical band is the order mouseDown() tests in.
    if (draggingLens_ || (lens_->visible() && lens_->rect().contains(QPointF(at))))
        shape = Qt::PointingHandCursor;
    else if ((dragBand_ == horizontal_ && dragBand_) || horizontal_->edgeAt(at) >= 0)
        shape = Qt::SizeHorCursor;
    else if ((dragBand_ == vertical_ && dragBand_) || vertical_->edgeAt(at) >= 0)
        shape = Qt::SizeVerCursor;
    else
        special = false;
    // The cursor is reset only if it was set here, so plain moves leave a cursor set by other code
    // alone.
    if (special) {
        chart_->setCursor(shape);
        cursorSet_ = true;
    } else if (cursorSet_) {
        chart_->unsetCursor();
        cursorSet_ = false;
    }
}

void MeasurementTools::redrawTools() {
    // This repaints immediately, so callers change all their items first and call it once.
    chart_->replotOverlay(); // the tool layer is buffered: drawn over the chart's kept picture
}

void MeasurementTools::redrawBands() {
    chart_->markDirty(); // the bands share the traces' buffer: redrawn with the next display refresh
}

} // namespace tl
