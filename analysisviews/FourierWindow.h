#pragma once
// The spectrum window: amplitude spectra of chosen channels, read from the traces on the display tick.

#include "ChannelTraces.h"
#include "FourierAnalysis.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QSpinBox;

namespace tl {

/// Recomputes only when a chosen trace grew or was cleared, or a setting changed; never per sample.
class FourierWindow : public QWidget {
    Q_OBJECT
public:
    /// Points [begin, begin + count) of the trace that the main chart shows (visible or triggered window).
    using ShownWindow = std::function<std::optional<std::pair<std::size_t, std::size_t>>()>;

    explicit FourierWindow(ChannelTraces traces, QWidget* parent = nullptr);
    ~FourierWindow() override;

    void setShownWindow(ShownWindow shown) { shown_ = std::move(shown); }

    /// Display tick: recompute and repaint when anything changed.
    void refresh();

    void setChannelChosen(int k, bool chosen);
    void setPoints(std::size_t points);
    void setWindowFunction(WindowFunction f);
    void setDecibels(bool on);
    void setAverages(int count);
    void setUseShownWindow(bool on);

    QCustomPlot* plot() const { return plot_; }
    QLabel* peakReadout() const { return peak_; }
    /// The spectrum of trace k, or null when k is not chosen.
    const FourierAnalysis* spectrum(int k) const { return spectra_[static_cast<std::size_t>(k)].get(); }

private:
    void settingsChanged();
    void redraw();

    ChannelTraces traces_;
    ShownWindow shown_;
    std::array<std::unique_ptr<FourierAnalysis>, 10> spectra_;
    std::array<std::uint64_t, 10> seenGeneration_{};
    std::array<std::size_t, 10> seenSize_{};
    double seenPeriod_ = -1;
    bool dirty_ = true;
    bool rescale_ = true;

    std::array<QCheckBox*, 10> channels_{};
    QComboBox* source_ = nullptr;
    QComboBox* points_ = nullptr;
    QComboBox* window_ = nullptr;
    QComboBox* scale_ = nullptr;
    QSpinBox* averages_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    QLabel* peak_ = nullptr;
};

} // namespace tl
