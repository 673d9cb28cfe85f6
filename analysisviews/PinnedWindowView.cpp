/*
 * Draws one pinned window of samples as a top-level plot of its own. The constructor does all the
 * work: it copies the values into one graph per channel that holds some, fits the axes and marks
 * the trigger point. It keeps no reference to pin, so the view does not depend on it afterwards.
 */
#include "PinnedWindowView.h"

#include "ChartStyle.h"
#include "PinnedWindows.h"

#include <qcustomplot.h>

#include <QDateTime>
#include <QVBoxLayout>

#include <algorithm>

namespace tl {

PinnedWindowView::PinnedWindowView(const PinnedWindow& pin, QWidget* parent)
    : QWidget(parent, Qt::Window), plot_(new QCustomPlot(this)) {
    setObjectName("Pinned_Window_Form");
    // Closing deletes the widget, so a pointer kept by the caller is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("%1 — %2").arg(
        QString::fromStdString(pin.label),
        QDateTime::fromMSecsSinceEpoch(pin.wallTimeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    resize(800, 450);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plot_);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // X is the point's place in the capture, so the trigger point reads as the chart showed it.
    const double first = static_cast<double>(std::max<std::int64_t>(pin.window.start, 0));
    for (int k = 0; k < PinnedWindow::kChannels; ++k) {
        const auto& values = pin.channels[static_cast<std::size_t>(k)];
        if (values.empty())
            continue;
        QVector<double> x, y;
        for (std::size_t i = 0; i < values.size(); ++i) {
            x.push_back(first + static_cast<double>(i));
            y.push_back(double(values[i]));
        }
        QCPGraph* g = plot_->addGraph();
        g->setName(QStringLiteral("CH%1").arg(k + 1));
        g->setPen(QPen(ChartStyle::traceColor(k)));
        g->setData(x, y, true);
    }
    plot_->rescaleAxes();
    // X is set after the fit, which then counts for Y alone. With start -20 the first value sits
    // at 0 and the 20 places before it stay blank.
    plot_->xAxis->setRange(double(pin.window.start), double(pin.window.end()));
    if (pin.window.triggered()) {
        auto* mark = new QCPItemStraightLine(plot_);
        mark->point1->setCoords(double(pin.window.triggerPoint), 0);
        mark->point2->setCoords(double(pin.window.triggerPoint), 1);
        mark->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    }
    plot_->replot();
}

} // namespace tl
