#pragma once
// Amplitude spectrum of one channel with FFTW in single precision.

#include "WindowFunction.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tl {

class TraceStore;

struct FourierPeak {
    std::size_t bin = 0;
    double frequency = 0; ///< Hz with a sample period, else bins (interpolated between bins)
    float amplitude = 0;  ///< linear, in the signal's own unit
};

/// One FFT size and window; the plan is made once per size and reused. A sine of amplitude A shows A in
/// its bin (coherent gain undone), so flat-top reads amplitudes to within 0.01 dB. Successive spectra can
/// be averaged (power average, the last `averages` weighted equally in the running mean).
class FourierAnalysis {
public:
    static constexpr std::size_t kMaxPoints = std::size_t{1} << 22;

    /// points: a power of two from 2 to kMaxPoints (others are rounded up to one).
    explicit FourierAnalysis(std::size_t points = 65536, WindowFunction window = WindowFunction::Hann);
    ~FourierAnalysis();
    FourierAnalysis(const FourierAnalysis&) = delete;
    FourierAnalysis& operator=(const FourierAnalysis&) = delete;

    void setPoints(std::size_t points);
    std::size_t points() const { return points_; }
    void setWindow(WindowFunction window);
    WindowFunction window() const { return window_; }
    /// 1: no averaging. Changing it starts the average over.
    void setAverages(int count);
    int averages() const { return averages_; }
    void resetAverage() { averaged_ = 0; }

    /// Spectrum of `samples` (at most points(); fewer are windowed over their own length and zero-padded).
    /// NaN and infinite samples count as 0 so one gap does not blank the whole spectrum.
    void compute(std::span<const float> samples);
    /// Spectrum of points [begin, begin + count) of `trace`, clipped to the trace and to points().
    void computeTrace(const TraceStore& trace, std::size_t begin, std::size_t count);
    /// Spectrum of the last points() points of `trace` (fewer when it is shorter).
    void computeLast(const TraceStore& trace);

    /// Amplitudes of bins 0..points()/2 (linear), averaged; empty before the first compute.
    std::span<const float> amplitudes() const { return amplitudes_; }
    std::size_t bins() const { return points_ / 2 + 1; }
    /// Frequency of bin k: k / (points * period) with a period, else k.
    double binFrequency(std::size_t bin, double samplePeriod) const;
    /// Largest peaks outside bin 0, largest first, at least one main lobe apart.
    std::vector<FourierPeak> peaks(std::size_t count, double samplePeriod) const;

    static float toDecibels(float amplitude);

private:
    struct Plan;
    void transform(std::size_t length);
    /// The first `count` of `byAmplitude` (bins, largest first) that lie outside each other's main lobe.
    std::vector<FourierPeak> pickPeaks(std::span<const std::size_t> byAmplitude, std::size_t count,
                                       double samplePeriod) const;

    std::size_t points_ = 0;
    WindowFunction window_ = WindowFunction::Hann;
    int averages_ = 1;
    int averaged_ = 0; ///< spectra in the running mean
    std::unique_ptr<Plan> plan_;
    std::vector<float> coefficients_; ///< window of the length last used
    double coefficientSum_ = 0;
    WindowFunction coefficientsFor_ = WindowFunction::Hann;
    std::vector<double> power_; ///< running mean of squared amplitudes
    std::vector<float> amplitudes_;
};

} // namespace tl
