/*
 * Shows one bar per channel under a title, and repaints on request only when something has
 * changed. The constructor sets up the axes, title and series. After the bars in the series are
 * replaced, barsRebuilt renews the category labels and key range; after a mere value change,
 * markDirty is enough. Both set the flag that refresh tests and clears once it has fitted the
 * value axis and queued a replot.
 */
#include "ChannelBarChart.h"

#include "Retranslation.h"

#include "ChannelBarSeries.h"

namespace tl {

namespace {

const QColor kGrey(128, 128, 128);

/// A title line filled with a grey gradient behind its text.
class GradientTitle : public QCPTextElement {
public:
    using QCPTextElement::QCPTextElement;

protected:
    void draw(QCPPainter* painter) override {
        QLinearGradient g(rect().topLeft(), rect().bottomLeft());
        g.setColorAt(0, QColor(112, 112, 112));
        g.setColorAt(1, QColor(40, 40, 40));
        // The fill goes first because the base class draws the text over it.
        painter->fillRect(rect(), g);
        QCPTextElement::draw(painter);
    }
};

} // namespace

QString ChannelBarChart::titleText() {
    return TL_PHRASE("tl::ChannelBarChart", "各通道数据直方图      (双击图表隐藏/显示标签)").text();
}

ChannelBarChart::ChannelBarChart(QWidget* parent) : QCustomPlot(parent) {
    setObjectName(QStringLiteral("Chart_ST"));
    setBackground(Qt::black);
    setInteractions({});
    // Nothing is drawn on the overlay: one paint buffer instead of two to clear and blend per repaint.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    axisRect()->setBackground(Qt::black);
    axisRect()->setRangeDrag({});
    axisRect()->setRangeZoom({});
    legend->setVisible(false);

    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setBasePen(QPen(kGrey));
        axis->setTickPen(QPen(kGrey));
        axis->setSubTickPen(Qt::NoPen);
        axis->setTickLabelColor(Qt::white);
    }
    xAxis->grid()->setVisible(false);
    yAxis->grid()->setPen(QPen(kGrey, 1, Qt::DotLine));
    yAxis->grid()->setZeroLinePen(QPen(kGrey));
    categories_ = QSharedPointer<QCPAxisTickerText>::create();
    xAxis->setTicker(categories_);
    xAxis->setTickLength(0, 3);
    xAxis->setRange(-0.5, 9.5);

    // The new row moves the axis rect down and leaves cell (0, 0) free for the title.
    plotLayout()->insertRow(0);
    title_ = new GradientTitle(this, titleText());
    // A changed phrase alters only the title, so the replot is queued directly, without the dirty
    // flag or a new value range.
    Retranslation::instance().onChange(
        this,
        [this] {
            title_->setText(titleText());
            replot(QCustomPlot::rpQueuedReplot);
        },
        "title");
    QFont tf = font();
    tf.setPixelSize(12);
    title_->setFont(tf);
    title_->setTextColor(Qt::white);
    title_->setMargins(QMargins(0, 3, 0, 3));
    plotLayout()->addElement(0, 0, title_);

    // The series registers itself with the plot of its axes, which then owns it; series_ is only a
    // pointer to it.
    series_ = new ChannelBarSeries(xAxis, yAxis);
    series_->setName(QStringLiteral("Channel_All"));
    series_->setObjectName(QStringLiteral("Series1"));
}

void ChannelBarChart::barsRebuilt() {
    categories_->clear();
    for (int k = 0; k < series_->count(); ++k)
        categories_->addTick(k, series_->bar(k).label);
    // With no bars the range is still -0.5 to 0.5, so the axis keeps a length.
    xAxis->setRange(-0.5, std::max(1, series_->count()) - 0.5);
    dirty_ = true;
}

bool ChannelBarChart::refresh() {
    if (!dirty_)
        return false;
    bool found = false;
    QCPRange r = series_->getValueRange(found);
    // With no bars, or all values at zero, the range is 0 to 0 and is opened to 0 to 1.
    if (!(r.size() > 0))
        r = QCPRange(r.lower, r.lower + 1);
    const double pad = r.size() * 0.12; // room for the value marks
    // Only a side that has bars is padded: values from -5 to 20 give a pad of 3 and an axis from
    // -8 to 23, while all-positive values keep zero at the bottom edge.
    yAxis->setRange(r.lower < 0 ? r.lower - pad : r.lower, r.upper > 0 ? r.upper + pad : r.upper);
    replot(rpQueuedRefresh); // painted with the plots in one window paint
    ++replots_;
    dirty_ = false;
    return true;
}

void ChannelBarChart::mouseDoubleClickEvent(QMouseEvent* e) {
    QCustomPlot::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

void ChannelBarChart::wheelEvent(QWheelEvent* e) {
    e->ignore(); // the chart neither zooms nor scrolls
}

} // namespace tl
