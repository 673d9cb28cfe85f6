/*
 * Shows amplitude spectra of up to ten channels with a peak readout. A chosen channel owns a
 * FourierAnalysis in spectra_, and a null slot means not chosen. The widgets hold the settings: a
 * setter moves a widget, its signal leads to settingsChanged(), and that marks the view dirty
 * without computing. refresh() then recomputes if settings, sample period or trace contents
 * changed since its last run, and redraw() draws from the stored results.
 */
#include "FourierWindow.h"

#include "ChartStyle.h"
#include "FourierDisplay.h"

#include <qcustomplot.h>

#include "Retranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tl {

namespace {
// The combo box is filled in this order, so its index selects the entry here; reordering also
// changes which window is chosen at the start.
constexpr WindowFunction kWindows[] = {WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::Hamming,
                                       WindowFunction::BlackmanHarris, WindowFunction::FlatTop};
// Block sizes run from 2^8 = 256 to 2^22 = 4194304; the lower bound matches the clamp in
// setPoints().
constexpr int kSmallestPointsLog2 = 8;
constexpr int kLargestPointsLog2 = 22;
} // namespace

FourierWindow::FourierWindow(ChannelTraces traces, QWidget* parent)
    : QWidget(parent, Qt::Window), traces_(std::move(traces)) {
    setObjectName("Spectrum_Form");
    bindWindowTitle(this, TL_PHRASE("tl::FourierWindow", "Spectrum"));
    Retranslation::instance().onChange(this, [this] { redraw(); }); // the axis labels
    resize(900, 560);

    auto* channelRow = new QHBoxLayout;
    for (int k = 0; k < 10; ++k) {
        auto* box = new QCheckBox(QStringLiteral("CH%1").arg(k + 1), this);
        box->setObjectName(QStringLiteral("Spectrum_CH%1").arg(k + 1));
        channels_[static_cast<std::size_t>(k)] = box;
        channelRow->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { setChannelChosen(k, on); });
    }
    channelRow->addStretch();

    source_ = new QComboBox(this);
    source_->setObjectName("Spectrum_Source");
    bindItems(source_,
              {TL_PHRASE("tl::FourierWindow", "Last N points"), TL_PHRASE("tl::FourierWindow", "Shown window")});
    points_ = new QComboBox(this);
    points_->setObjectName("Spectrum_Points");
    for (int e = kSmallestPointsLog2; e <= kLargestPointsLog2; ++e)
        points_->addItem(QString::number(1 << e), 1 << e);
    // Index 8, which is 2^16 = 65536 points.
    points_->setCurrentIndex(16 - kSmallestPointsLog2);
    window_ = new QComboBox(this);
    window_->setObjectName("Spectrum_Window");
    for (WindowFunction f : kWindows)
        window_->addItem(QString::fromUtf8(windowName(f).data(), static_cast<int>(windowName(f).size())));
    window_->setCurrentIndex(1);
    scale_ = new QComboBox(this);
    scale_->setObjectName("Spectrum_Scale");
    bindItems(scale_, {TL_PHRASE("tl::FourierWindow", "dB"), TL_PHRASE("tl::FourierWindow", "Linear")});
    averages_ = new QSpinBox(this);
    averages_->setObjectName("Spectrum_Averages");
    averages_->setRange(1, 1000);
    Retranslation::instance().bind(
        averages_, TL_PHRASE("tl::FourierWindow", "Averages "),
        [box = averages_](const QString& t) { box->setPrefix(t); }, "prefix");

    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(source_);
    settingsRow->addWidget(points_);
    settingsRow->addWidget(window_);
    settingsRow->addWidget(scale_);
    settingsRow->addWidget(averages_);
    settingsRow->addStretch();

    plot_ = new QCustomPlot(this);
    plot_->setObjectName("Spectrum_Plot");
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->setBackground(Qt::black);
    ChartStyle::styleAxis(plot_->xAxis);
    ChartStyle::styleAxis(plot_->yAxis);
    peak_ = new QLabel(this);
    peak_->setObjectName("Spectrum_Peak");
    peak_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    peak_->setFocusPolicy(Qt::StrongFocus);
    bindAccessibleName(peak_, TL_PHRASE("tl::FourierWindow", "Peak readout"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(channelRow);
    layout->addLayout(settingsRow);
    layout->addWidget(plot_, 1);
    layout->addWidget(peak_);

    // Connected after the boxes are filled, so building them does not call settingsChanged().
    auto changed = [this] { settingsChanged(); };
    connect(source_, &QComboBox::currentIndexChanged, this, changed);
    connect(points_, &QComboBox::currentIndexChanged, this, changed);
    connect(window_, &QComboBox::currentIndexChanged, this, changed);
    connect(scale_, &QComboBox::currentIndexChanged, this, changed);
    connect(averages_, &QSpinBox::valueChanged, this, changed);
    // Must come after the widgets exist: the toggle runs setChannelChosen(), which reads points_
    // and window_.
    channels_[0]->setChecked(true);
}

FourierWindow::~FourierWindow() = default;

void FourierWindow::setChannelChosen(int k, bool chosen) {
    auto& slot = spectra_[static_cast<std::size_t>(k)];
    // When called from code, a changed setChecked() emits toggled and re-enters the method; the
    // inner call does the work, and the outer one then returns because the slot already matches.
    channels_[static_cast<std::size_t>(k)]->setChecked(chosen);
    if (chosen == bool(slot))
        return;
    // A new analysis starts with the current points and window; settingsChanged() adds the
    // averages. Unchoosing destroys it along with its average.
    slot = chosen ? std::make_unique<FourierAnalysis>(static_cast<std::size_t>(points_->currentData().toInt()),
                                                      kWindows[window_->currentIndex()])
                  : nullptr;
    settingsChanged();
}

void FourierWindow::setPoints(std::size_t points) {
    // Clamped first, then rounded up to a power of two so it can match an item: 1000 becomes 1024,
    // 5 becomes 256.
    const int i = points_->findData(
        static_cast<int>(std::bit_ceil(std::clamp<std::size_t>(points, 256, FourierAnalysis::kMaxPoints))));
    points_->setCurrentIndex(i);
}

void FourierWindow::setWindowFunction(WindowFunction f) {
    window_->setCurrentIndex(
        static_cast<int>(std::find(std::begin(kWindows), std::end(kWindows), f) - std::begin(kWindows)));
}

void FourierWindow::setDecibels(bool on) {
    // Index 0 is dB and 1 linear, the order of the items; redraw() tests for 0.
    scale_->setCurrentIndex(on ? 0 : 1);
}

void FourierWindow::setAverages(int count) {
    averages_->setValue(count);
}

void FourierWindow::setUseShownWindow(bool on) {
    source_->setCurrentIndex(on ? 1 : 0);
}

// Averages gathered under other settings must not mix with new blocks, so they are dropped, even
// for a change of scale alone.
void FourierWindow::settingsChanged() {
    for (auto& s : spectra_) {
        if (!s)
            continue;
        s->setPoints(static_cast<std::size_t>(points_->currentData().toInt()));
        s->setWindow(kWindows[window_->currentIndex()]);
        s->setAverages(averages_->value());
        s->resetAverage();
    }
    dirty_ = true;
    // Lets the next redraw() with usable data fit the axes again.
    rescale_ = true;
}

void FourierWindow::refresh() {
    // Returning before dirty_ is cleared keeps a change made while hidden for the first refresh
    // after showing.
    if (!isVisible() || !traces_.trace)
        return;
    const double period = traces_.samplePeriod();
    bool changed = dirty_ || period != seenPeriod_;
    // Does not stop at the first change, because the seen values of every chosen channel must be
    // updated.
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!spectra_[i])
            continue;
        const TraceStore& t = traces_.trace(k);
        // A new generation means other data, so the old average no longer belongs to it.
        if (t.generation() != seenGeneration_[i]) {
            spectra_[i]->resetAverage();
            changed = true;
        }
        changed = changed || t.size() != seenSize_[i];
        seenGeneration_[i] = t.generation();
        seenSize_[i] = t.size();
    }
    if (!changed)
        return;
    dirty_ = false;
    seenPeriod_ = period;
    const bool useShown = source_->currentIndex() == 1 && shown_;
    // Without a callback, or when it gives no window, the last points are used instead.
    const auto shown = useShown ? shown_() : std::nullopt;
    for (int k = 0; k < 10; ++k) {
        auto& s = spectra_[static_cast<std::size_t>(k)];
        if (!s)
            continue;
        const TraceStore& t = traces_.trace(k);
        if (t.size() == 0)
            continue;
        if (shown)
            s->computeTrace(t, shown->first, shown->second);
        else
            s->computeLast(t);
    }
    redraw();
}

void FourierWindow::redraw() {
    const double period = traces_.samplePeriod();
    const bool decibels = scale_->currentIndex() == 0;
    plot_->clearGraphs();
    plot_->xAxis->setLabel(period > 0 ? tr("Frequency (Hz)") : tr("Frequency (bins)"));
    plot_->yAxis->setLabel(decibels ? tr("Amplitude (dB)") : tr("Amplitude"));
    QStringList readout;
    // top starts below bottom, so top >= bottom later shows that a point above bin 0 was seen.
    double top = -1e300, bottom = 1e300, right = 0;
    for (int k = 0; k < 10; ++k) {
        const FourierAnalysis* s = spectra_[static_cast<std::size_t>(k)].get();
        if (!s || s->amplitudes().empty())
            continue;
        const double binWidth = s->binFrequency(1, period);
        // The plot's pixel width sets the columns, with at least 100.
        const auto points = spectrumColumns(s->amplitudes(), binWidth, std::max(plot_->width(), 100), decibels);
        QVector<double> x, y;
        x.reserve(static_cast<qsizetype>(points.size()));
        y.reserve(static_cast<qsizetype>(points.size()));
        for (const auto& p : points) {
            x.push_back(p.frequency);
            y.push_back(p.value);
            if (p.frequency > 0) { // bin 0 (the mean) would set the top of every scale
                top = std::max(top, p.value);
                bottom = std::min(bottom, p.value);
            }
        }
        right = std::max(right, s->binFrequency(s->bins() - 1, period));
        QCPGraph* g = plot_->addGraph();
        g->setName(QStringLiteral("CH%1").arg(k + 1));
        g->setPen(QPen(ChartStyle::traceColor(k)));
        // true declares the keys sorted, which holds because spectrumColumns() goes through the
        // bins in rising order.
        g->setData(x, y, true);
        const auto peaks = s->peaks(2, period);
        QStringList items;
        for (const auto& p : peaks)
            items << QString::fromStdString(peakText(p, period > 0));
        readout << QStringLiteral("CH%1: %2").arg(k + 1).arg(items.join(QStringLiteral(";  ")));
    }
    if (rescale_ && top >= bottom) { // once per settings change, so a zoom or drag stays while live
        // The dB scale reaches at most 140 below the top, plus 5 at both ends: top 0 and bottom
        // -200 give -145 to 5. On the linear scale, 1e-30 keeps the range from being empty when
        // all values are 0.
        if (decibels)
            plot_->yAxis->setRange(std::max(bottom, top - 140.0) - 5, top + 5);
        else
            plot_->yAxis->setRange(0, top * 1.05 + 1e-30);
        plot_->xAxis->setRange(0, right);
        rescale_ = false;
    }
    peak_->setText(readout.join(QLatin1Char('\n')));
    peak_->setAccessibleDescription(peak_->text());
    // Queued, so several redraws before the event loop runs again paint once.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace tl
