/*
 * Plots one channel against another on an XyCanvas. The controls write straight to the canvas's
 * raster, and the setters go through the controls, so code and user take the same path. On each
 * tick refresh() hands both traces to the raster and has the canvas present the result when
 * something changed. The four range boxes count only while autoscale is off.
 */
#include "XyWindow.h"

#include "ChartStyle.h"
#include "XyCanvas.h"

#include "Retranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace tl {

XyWindow::XyWindow(ChannelTraces traces, QWidget* parent) : QWidget(parent, Qt::Window), traces_(std::move(traces)) {
    setObjectName("XY_Form");
    bindWindowTitle(this, TL_PHRASE("tl::XyWindow", "XY"));
    resize(620, 680);

    xChannel_ = new QComboBox(this);
    xChannel_->setObjectName("XY_X_Channel");
    yChannel_ = new QComboBox(this);
    yChannel_->setObjectName("XY_Y_Channel");
    for (int k = 1; k <= 10; ++k) {
        xChannel_->addItem(QStringLiteral("CH%1").arg(k));
        yChannel_->addItem(QStringLiteral("CH%1").arg(k));
    }
    // Starts Y on CH2, so the figure is not a channel against itself.
    yChannel_->setCurrentIndex(1);
    persistence_ = new QSpinBox(this);
    persistence_->setObjectName("XY_Persistence");
    persistence_->setRange(2, 10'000'000);
    persistence_->setValue(2000);
    Retranslation::instance().bind(
        persistence_, TL_PHRASE("tl::XyWindow", "Last "), [box = persistence_](const QString& t) { box->setPrefix(t); },
        "prefix");
    Retranslation::instance().bind(
        persistence_, TL_PHRASE("tl::XyWindow", " points"),
        [box = persistence_](const QString& t) { box->setSuffix(t); }, "suffix");
    autoscale_ = new QCheckBox(this);
    bindText(autoscale_, TL_PHRASE("tl::XyWindow", "Autoscale"));
    autoscale_->setObjectName("XY_Autoscale");
    autoscale_->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(boundLabel(TL_PHRASE("tl::XyWindow", "X"), this));
    top->addWidget(xChannel_);
    top->addWidget(boundLabel(TL_PHRASE("tl::XyWindow", "Y"), this));
    top->addWidget(yChannel_);
    top->addWidget(persistence_);
    top->addWidget(autoscale_);
    top->addStretch();

    auto* ranges = new QHBoxLayout;
    const Phrase names[4] = {TL_PHRASE("tl::XyWindow", "X min"), TL_PHRASE("tl::XyWindow", "X max"),
                             TL_PHRASE("tl::XyWindow", "Y min"), TL_PHRASE("tl::XyWindow", "Y max")};
    for (int i = 0; i < 4; ++i) {
        range_[i] = new QDoubleSpinBox(this);
        range_[i]->setObjectName(QStringLiteral("XY_Range_%1").arg(i));
        range_[i]->setRange(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        range_[i]->setDecimals(4);
        // Even places are minima and odd ones maxima, so both axes start at -1 to 1. The value is
        // set before the connection, as canvas_ does not exist yet and applyRange() uses it.
        range_[i]->setValue(i % 2 == 0 ? -1.0 : 1.0);
        range_[i]->setEnabled(false);
        bindAccessibleName(range_[i], names[i]);
        ranges->addWidget(boundLabel(names[i], this));
        ranges->addWidget(range_[i]);
        connect(range_[i], &QDoubleSpinBox::valueChanged, this, &XyWindow::applyRange);
    }
    ranges->addStretch();

    canvas_ = new XyCanvas(this);
    canvas_->setObjectName("XY_Canvas");
    // The box got its value before its signal was connected, so the raster must be told here.
    canvas_->raster().setPersistence(static_cast<std::size_t>(persistence_->value()));
    canvas_->setColour(ChartStyle::traceColor(0));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ranges);
    layout->addWidget(canvas_, 1);

    auto channelsChanged = [this] {
        canvas_->setColour(ChartStyle::traceColor(yChannel_->currentIndex()));
        // What is drawn so far belongs to the former pair of channels.
        canvas_->raster().clear();
    };
    connect(xChannel_, &QComboBox::currentIndexChanged, this, channelsChanged);
    connect(yChannel_, &QComboBox::currentIndexChanged, this, channelsChanged);
    connect(persistence_, &QSpinBox::valueChanged, this,
            [this](int n) { canvas_->raster().setPersistence(static_cast<std::size_t>(n)); });
    connect(autoscale_, &QCheckBox::toggled, this, [this](bool on) {
        for (auto* r : range_)
            r->setEnabled(!on);
        if (on) {
            canvas_->raster().setAutoscale(true);
        } else {
            const XyRange& current = canvas_->raster().range(); // fixing starts from what is shown
            // Copied out first, because current refers to the raster's own range, which
            // applyRange() goes on to set.
            const float values[4] = {current.xMin, current.xMax, current.yMin, current.yMax};
            for (int i = 0; i < 4; ++i) {
                // Unblocked, each box would run applyRange() with some limits still old: going
                // from -1 to 1 towards 5 to 9, the new X would be fixed together with the old Y.
                const QSignalBlocker block(range_[i]);
                range_[i]->setValue(double(values[i]));
            }
            applyRange();
        }
    });
}

void XyWindow::applyRange() {
    if (autoscale_->isChecked())
        return;
    XyRange r{float(range_[0]->value()), float(range_[1]->value()), float(range_[2]->value()),
              float(range_[3]->value())};
    // An empty or reversed range is ignored and the raster keeps its last one, as when min is
    // already 2 and max still 1. The test is made on the floats: 16777216 and 16777217 differ in
    // the boxes but are equal here.
    if (!(r.xMax > r.xMin) || !(r.yMax > r.yMin))
        return;
    canvas_->raster().setFixedRange(r);
}

// Indexes count from 0, so 2 and 3 choose CH3 and CH4. Each box that changes clears the raster.
void XyWindow::setChannels(int xTrace, int yTrace) {
    xChannel_->setCurrentIndex(xTrace);
    yChannel_->setCurrentIndex(yTrace);
}

// The box limits the value to its range, so 1 becomes 2.
void XyWindow::setPersistence(int points) {
    persistence_->setValue(points);
}

void XyWindow::setAutoscale(bool on) {
    autoscale_->setChecked(on);
}

void XyWindow::setFixedRange(double xMin, double xMax, double yMin, double yMax) {
    // Must come first, since applyRange() returns while autoscale is checked. If it was on, the
    // toggled handler fills the boxes with the shown range, and the values below then replace it.
    autoscale_->setChecked(false);
    const double v[4] = {xMin, xMax, yMin, yMax};
    for (int i = 0; i < 4; ++i) {
        // Blocked so that the range is applied once, with all four limits in place.
        const QSignalBlocker block(range_[i]);
        range_[i]->setValue(v[i]);
    }
    applyRange();
}

void XyWindow::refresh() {
    // A hidden window does no drawing work; the next tick after it is shown passes the traces as
    // they are then.
    if (!isVisible() || !traces_.trace)
        return;
    if (canvas_->raster().update(traces_.trace(xChannel_->currentIndex()), traces_.trace(yChannel_->currentIndex())))
        canvas_->present();
}

} // namespace tl
