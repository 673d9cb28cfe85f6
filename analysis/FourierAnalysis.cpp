/*
 * Computes windowed, optionally averaged amplitude spectra with FFTW and picks peaks from them.
 * The compute calls copy samples into the plan's input buffer; transform() then windows them, runs
 * the FFT and folds the result into a running mean of power, whose square roots are the amplitudes
 * that peaks() reads. Changing the size, window or average count restarts that mean. Plans are
 * made and destroyed under one mutex shared by all instances.
 */
#include "FourierAnalysis.h"

#include "TraceStore.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>

namespace tl {

namespace {

/// FFTW's planner keeps global state: making and destroying plans must not overlap on two threads.
std::mutex& plannerMutex() {
    static std::mutex m;
    return m;
}

} // namespace

struct FourierAnalysis::Plan {
    explicit Plan(std::size_t n) : points(n) {
        std::lock_guard lock(plannerMutex());
        in = fftwf_alloc_real(n);
        // A real transform of n points gives n / 2 + 1 distinct bins; the rest mirror them.
        out = fftwf_alloc_complex(n / 2 + 1);
        // ESTIMATE: planning costs microseconds, and a measured plan would overwrite the buffers.
        plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    }
    ~Plan() {
        std::lock_guard lock(plannerMutex());
        // The plan refers to both buffers, so it goes first; destroying it needs the planner lock
        // too.
        fftwf_destroy_plan(plan);
        fftwf_free(out);
        fftwf_free(in);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    std::size_t points;
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
};

FourierAnalysis::FourierAnalysis(std::size_t points, WindowFunction window) : window_(window) {
    setPoints(points);
}

FourierAnalysis::~FourierAnalysis() = default;

void FourierAnalysis::setPoints(std::size_t points) {
    // Clamping comes first: kMaxPoints is itself a power of two, so rounding up cannot pass it.
    // 1000 becomes 1024.
    points = std::bit_ceil(std::clamp<std::size_t>(points, 2, kMaxPoints));
    if (points == points_)
        return;
    points_ = points;
    plan_.reset(); // the old buffers go before the new ones are taken
    plan_ = std::make_unique<Plan>(points);
    power_.assign(bins(), 0.0);
    amplitudes_.clear();
    averaged_ = 0;
}

void FourierAnalysis::setWindow(WindowFunction window) {
    if (window == window_)
        return;
    window_ = window;
    // power_ keeps its old values; the next spectrum gets weight 1 and replaces them.
    averaged_ = 0;
}

void FourierAnalysis::setAverages(int count) {
    count = std::max(count, 1);
    if (count == averages_)
        return;
    averages_ = count;
    averaged_ = 0;
}

void FourierAnalysis::compute(std::span<const float> samples) {
    const std::size_t length = std::min(samples.size(), points_);
    std::copy_n(samples.begin(), length, plan_->in);
    transform(length);
}

void FourierAnalysis::computeTrace(const TraceStore& trace, std::size_t begin, std::size_t count) {
    const std::size_t size = trace.size();
    begin = std::min(begin, size);
    // begin is already at most size, so the subtraction cannot wrap; a begin past the end gives
    // length 0.
    const std::size_t length = std::min({count, size - begin, points_});
    for (std::size_t i = 0; i < length; ++i)
        plan_->in[i] = trace.value(begin + i);
    transform(length);
}

void FourierAnalysis::computeLast(const TraceStore& trace) {
    const std::size_t size = trace.size();
    const std::size_t length = std::min(size, points_);
    computeTrace(trace, size - length, length);
}

void FourierAnalysis::transform(std::size_t length) {
    if (coefficients_.size() != length || coefficientsFor_ != window_) {
        coefficients_.resize(length);
        fillWindow(window_, coefficients_);
        coefficientsFor_ = window_;
        coefficientSum_ = 0;
        for (float w : coefficients_)
            coefficientSum_ += w;
    }
    float* in = plan_->in;
    for (std::size_t i = 0; i < length; ++i)
        in[i] = std::isfinite(in[i]) ? in[i] * coefficients_[i] : 0.0f;
    // The plan spans points_ values and the last run may have overwritten the input, so the tail
    // is cleared each time.
    std::fill(in + length, in + points_, 0.0f);
    fftwf_execute(plan_->plan);

    const std::size_t n = bins();
    // With 4 averages the weights run 1, 1/2, 1/3, 1/4 and then stay at 1/4: a plain mean at
    // first, an exponentially fading one afterwards.
    if (averaged_ < averages_)
        ++averaged_;
    const double weight = 1.0 / averaged_;
    // One-sided amplitude: a sine of amplitude A gives |X| = A * sum(w) / 2 in its bin.
    const double scale = coefficientSum_ > 0 ? 2.0 / coefficientSum_ : 0.0;
    amplitudes_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double re = plan_->out[k][0], im = plan_->out[k][1];
        // Bin 0 and the last bin have no mirrored partner, so they take half the scale: a constant
        // 3 gives X = 3 * sum(w) and reads 3.
        const double s = (k == 0 || k == n - 1) ? scale / 2 : scale;
        const double p = (re * re + im * im) * s * s;
        power_[k] += (p - power_[k]) * weight;
        amplitudes_[k] = static_cast<float>(std::sqrt(power_[k]));
    }
}

double FourierAnalysis::binFrequency(std::size_t bin, double samplePeriod) const {
    const double k = static_cast<double>(bin);
    // 1024 points at 0.001 s put bin 128 at 125 Hz.
    return samplePeriod > 0 ? k / (static_cast<double>(points_) * samplePeriod) : k;
}

std::vector<FourierPeak> FourierAnalysis::peaks(std::size_t count, double samplePeriod) const {
    std::vector<std::size_t> maxima;
    const std::size_t n = amplitudes_.size();
    const auto& a = amplitudes_;
    for (std::size_t k = 1; k < n; ++k) {
        // With >= on the left and > on the right, a flat top counts once, at its last bin.
        const bool left = a[k] >= a[k - 1];
        const bool right = k + 1 >= n || a[k] > a[k + 1];
        if (left && right && a[k] > 0)
            maxima.push_back(k);
    }
    const auto larger = [&](std::size_t x, std::size_t y) { return a[x] > a[y]; };
    // Only the largest few maxima can be chosen: those inside a bigger one's lobe are few, so a partial
    // sort of a margin of them does, and a full sort is the fallback when it did not.
    const std::size_t margin = std::min(maxima.size(), std::max<std::size_t>(64, 32 * count));
    std::partial_sort(maxima.begin(), maxima.begin() + static_cast<std::ptrdiff_t>(margin), maxima.end(), larger);
    auto out = pickPeaks(std::span<const std::size_t>(maxima).first(margin), count, samplePeriod);
    if (out.size() < count && margin < maxima.size()) {
        std::sort(maxima.begin(), maxima.end(), larger);
        out = pickPeaks(maxima, count, samplePeriod);
    }
    return out;
}

std::vector<FourierPeak> FourierAnalysis::pickPeaks(std::span<const std::size_t> byAmplitude, std::size_t count,
                                                    double samplePeriod) const {
    const std::size_t n = amplitudes_.size();
    const auto& a = amplitudes_;
    const auto lobe = static_cast<std::size_t>(mainLobeHalfWidth(window_));
    std::vector<FourierPeak> out;
    for (std::size_t k : byAmplitude) {
        if (out.size() >= count)
            break;
        // Tested against accepted peaks only; the larger bin comes first in the subtraction
        // because the type is unsigned.
        const bool apart = std::all_of(
            out.begin(), out.end(), [&](const FourierPeak& p) { return (p.bin > k ? p.bin - k : k - p.bin) > lobe; });
        if (!apart)
            continue;
        // Gaussian interpolation between the neighbours: the log of a main lobe is close to a parabola.
        double delta = 0;
        // peaks() starts at bin 1, so k - 1 exists. The last bin or a zero neighbour keeps delta
        // at 0, since the logarithm needs positive values.
        if (k + 1 < n && a[k - 1] > 0 && a[k + 1] > 0) {
            const double l = std::log(a[k - 1]), c = std::log(a[k]), r = std::log(a[k + 1]);
            // Logs 0, 2, 1 give d = -3 and delta = 0.5 * (0 - 1) / -3, about 0.17 towards the
            // larger right neighbour.
            const double d = l - 2 * c + r;
            if (d < 0)
                delta = std::clamp(0.5 * (l - r) / d, -0.5, 0.5);
        }
        FourierPeak p;
        p.bin = k;
        p.amplitude = a[k];
        p.frequency = (static_cast<double>(k) + delta) * binFrequency(1, samplePeriod);
        out.push_back(p);
    }
    return out;
}

float FourierAnalysis::toDecibels(float amplitude) {
    // 20 log10 of the amplitude; a zero bin reads as the floor of single precision, not -inf.
    constexpr float floor = std::numeric_limits<float>::min();
    // An amplitude of 1 gives 0 dB, 0.1 gives -20 dB and 0 about -759 dB.
    return 20.0f * std::log10(std::max(amplitude, floor));
}

} // namespace tl
