/*
 * Checks the spectrum analysis on signals whose answer is known beforehand, then the reduction of
 * a spectrum to display columns and peak labels. The analysis object keeps its window, size and
 * average count between calls; a test feeds it samples with compute or computeLast and then reads
 * peaks or amplitudes. Where the sample period is given as 0, frequencies come back in bins
 * instead of hertz. With the flat-top window a sine is expected to read its own peak amplitude.
 */
#include "FourierAnalysis.h"
#include "FourierDisplay.h"

#include "TraceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using tl::FourierAnalysis;
using tl::WindowFunction;

// Cycles are counted over all n samples, so a sine of 100 cycles belongs in bin 100 of an n-point
// transform and one of 733.25 falls between two bins. The phase of 0.3 rad keeps the sines from
// starting at zero.
std::vector<float> sines(std::size_t n, std::initializer_list<std::pair<double, double>> cyclesAndAmplitudes,
                         double offset = 0) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = offset;
        for (auto [cycles, amplitude] : cyclesAndAmplitudes)
            x += amplitude *
                 std::sin(2 * std::numbers::pi * cycles * static_cast<double>(i) / static_cast<double>(n) + 0.3);
        v[i] = static_cast<float>(x);
    }
    return v;
}

// The cosine terms of a periodic window cancel over its n points and leave the constant term, so
// the mean is the same for 64, 1000 and 4096 points. For Hann at 4096 points the sum is 2048.
TEST(WindowFunction, SumsAreTheirCoherentGain) {
    const std::pair<WindowFunction, double> table[] = {{WindowFunction::Rectangular, 1.0},
                                                       {WindowFunction::Hann, 0.5},
                                                       {WindowFunction::Hamming, 0.54},
                                                       {WindowFunction::BlackmanHarris, 0.35875},
                                                       {WindowFunction::FlatTop, 0.21557895}};
    for (auto [f, gain] : table) {
        for (std::size_t n : {64u, 1000u, 4096u}) {
            std::vector<float> w(n);
            tl::fillWindow(f, w);
            double sum = 0;
            for (float x : w)
                sum += x;
            EXPECT_NEAR(sum / static_cast<double>(n), gain, 1e-6) << tl::windowName(f) << " n=" << n;
            // Periodic windows: symmetric about n/2, so w[i] == w[n - i].
            EXPECT_NEAR(w[1], w[n - 1], 1e-6) << tl::windowName(f);
        }
    }
}

TEST(FourierAnalysis, KnownSinesLandInTheirBinForEveryWindow) {
    const std::size_t n = 4096;
    for (WindowFunction f : {WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::Hamming,
                             WindowFunction::BlackmanHarris, WindowFunction::FlatTop}) {
        // One sine sits on a bin, one a quarter of the way to the next and one exactly midway,
        // where two bins are equally near.
        for (double cycles : {100.0, 733.25, 1500.5}) {
            FourierAnalysis s(n, f);
            s.compute(sines(n, {{cycles, 2.5}}, 0.75));
            const auto peaks = s.peaks(1, 0);
            ASSERT_EQ(peaks.size(), 1u);
            EXPECT_NEAR(static_cast<double>(peaks[0].bin), cycles, 1.0) << tl::windowName(f);
            EXPECT_NEAR(peaks[0].frequency, cycles, 0.5) << tl::windowName(f);
            EXPECT_NEAR(s.amplitudes()[0], 0.75, 0.01) << "the offset reads in bin 0, " << tl::windowName(f);
        }
    }
}

// The offsets run from a bin's centre to midway between two bins, where a window reads lowest. A
// tenth of a decibel is about 1.2 %, and the amplitudes span -60 dB to about +49.5 dB to show that
// the error is relative.
TEST(FourierAnalysis, FlatTopAmplitudeWithinATenthOfADecibelBetweenBins) {
    const std::size_t n = 8192;
    FourierAnalysis s(n, WindowFunction::FlatTop);
    for (double cycles : {300.0, 300.125, 300.25, 300.375, 300.5, 2047.7}) {
        for (double amplitude : {0.001, 1.0, 300.0}) {
            s.compute(sines(n, {{cycles, amplitude}}));
            const auto peaks = s.peaks(1, 0);
            ASSERT_FALSE(peaks.empty());
            EXPECT_NEAR(FourierAnalysis::toDecibels(peaks[0].amplitude), 20 * std::log10(amplitude), 0.1)
                << cycles << " cycles, amplitude " << amplitude;
        }
    }
}

TEST(FourierAnalysis, FiftyAndHundredTwentyHertzAtTheirFrequencies) {
    // 1 kHz sampling, 2^14 points: bins of 0.061 Hz.
    const double period = 0.001;
    const std::size_t n = 16384;
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * period;
        v[i] = static_cast<float>(1.0 * std::sin(2 * std::numbers::pi * 50 * t) +
                                  0.5 * std::sin(2 * std::numbers::pi * 120 * t));
    }
    FourierAnalysis s(n, WindowFunction::FlatTop);
    s.compute(v);
    // 50 Hz falls at bin 819.2 and 120 Hz at bin 1966.08, so neither is centred. The amplitude
    // tolerances below are 1.2 % of each sine, again about 0.1 dB.
    auto peaks = s.peaks(2, period);
    ASSERT_EQ(peaks.size(), 2u);
    const double binWidth = s.binFrequency(1, period);
    EXPECT_NEAR(peaks[0].frequency, 50.0, binWidth);
    EXPECT_NEAR(peaks[1].frequency, 120.0, binWidth);
    EXPECT_NEAR(peaks[0].amplitude, 1.0, 0.012);
    EXPECT_NEAR(peaks[1].amplitude, 0.5, 0.006);
    EXPECT_NEAR(s.binFrequency(s.bins() - 1, period), 500.0, 1e-9) << "the last bin is half the sample rate";
}

TEST(FourierAnalysis, ShortWindowIsZeroPaddedAndKeepsItsAmplitude) {
    FourierAnalysis s(1024, WindowFunction::FlatTop);
    // 1000 samples of 50 cycles per 1000 samples: 51.2 bins of the 1024-point transform.
    std::vector<float> v(1000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<float>(3.0 * std::sin(2 * std::numbers::pi * 50.0 * static_cast<double>(i) / 1000.0));
    s.compute(v);
    const auto p = s.peaks(1, 0);
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p[0].frequency, 51.2, 0.5);
    // Scaling by the 1024 transform points instead of the 1000 samples would read about 0.2 dB
    // low, outside this tolerance.
    EXPECT_NEAR(FourierAnalysis::toDecibels(p[0].amplitude), FourierAnalysis::toDecibels(3.0f), 0.1);
}

TEST(FourierAnalysis, AveragesPowerOverTheLastSpectra) {
    const std::size_t n = 1024;
    FourierAnalysis s(n, WindowFunction::FlatTop);
    s.setAverages(2);
    s.compute(sines(n, {{64, 1.0}}));
    s.compute(sines(n, {{64, 3.0}}));
    // The mean is taken over squares: amplitudes 1 and 3 give the root of 5, about 2.236.
    // Averaging the amplitudes themselves would give 2.0 and fail.
    EXPECT_NEAR(s.amplitudes()[64], std::sqrt((1.0 + 9.0) / 2), 0.02);
    s.setAverages(1);
    s.compute(sines(n, {{64, 3.0}}));
    EXPECT_NEAR(s.amplitudes()[64], 3.0, 0.02) << "a new count starts over";
}

TEST(FourierAnalysis, ReadsTheLastPointsOfATraceAndSkipsGaps) {
    tl::TraceStore trace;
    const std::size_t n = 2048;
    for (float v : sines(n, {{7, 9.0}})) // an older, different signal before the last n points
        trace.append(v, 0);
    const auto last = sines(n, {{200, 1.0}});
    for (float v : last)
        trace.append(v, 0);
    FourierAnalysis fromTrace(n, WindowFunction::Hann), fromVector(n, WindowFunction::Hann);
    // The trace holds 2n points, so agreement with the vector in every bin shows that the 7-cycle
    // signal of the first half does not leak in.
    fromTrace.computeLast(trace);
    fromVector.compute(last);
    ASSERT_EQ(fromTrace.amplitudes().size(), n / 2 + 1);
    for (std::size_t k = 0; k < fromTrace.bins(); ++k)
        ASSERT_FLOAT_EQ(fromTrace.amplitudes()[k], fromVector.amplitudes()[k]) << k;

    auto gap = last;
    // Each bin sums over all samples, so a single NaN let through would turn the whole spectrum
    // into NaN.
    gap[100] = std::numeric_limits<float>::quiet_NaN();
    fromVector.compute(gap);
    EXPECT_TRUE(std::isfinite(fromVector.amplitudes()[200]));
    EXPECT_NEAR(fromVector.peaks(1, 0).at(0).frequency, 200, 1);
}

// A size that is no power of two goes up to the next one, 1000 to 1024, and a request beyond the
// limit is cut to kMaxPoints.
TEST(FourierAnalysis, SizesArePowersOfTwoUpToTheLargest) {
    FourierAnalysis s(1000);
    EXPECT_EQ(s.points(), 1024u);
    s.setPoints(std::size_t{1} << 30);
    EXPECT_EQ(s.points(), FourierAnalysis::kMaxPoints);
    EXPECT_DOUBLE_EQ(s.binFrequency(10, 0), 10.0) << "bins when no period is set";
}

} // namespace

namespace {

// About 333 bins share a column here. The column must report its largest bin together with that
// bin's own frequency, 12345 * 0.5 = 6172.5, not the frequency of the column's edge or middle.
TEST(FourierDisplay, ColumnsKeepEveryPeakWhenBinsOutnumberPixels) {
    std::vector<float> a(100000, 0.001f);
    a[12345] = 2.0f; // one narrow peak
    a[99999] = 1.0f;
    const auto points = tl::spectrumColumns(a, 0.5, 300, false);
    ASSERT_EQ(points.size(), 300u);
    int found = 0;
    for (const auto& p : points) {
        if (p.value == 2.0) {
            EXPECT_DOUBLE_EQ(p.frequency, 12345 * 0.5);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_DOUBLE_EQ(points.back().value, 1.0);
    EXPECT_NEAR(tl::spectrumColumns(a, 0.5, 300, true)[0].value, -60.0, 1e-3) << "dB";
    EXPECT_EQ(tl::spectrumColumns(std::span<const float>(a).first(500), 1, 300, false).size(), 500u)
        << "every bin when there are not many more than pixels";
}

// The number shown comes from frequency in both forms: the second text says 12.25 although bin is
// still 819. Half amplitude is 20 * log10(0.5) = -6.02 dB.
TEST(FourierDisplay, PeakTextSpeaksHertzOrBins) {
    tl::FourierPeak p;
    p.bin = 819;
    p.frequency = 50.0244;
    p.amplitude = 1.0f;
    EXPECT_EQ(tl::peakText(p, true), "50.0244 Hz  1 (0.00 dB)");
    p.frequency = 12.25;
    p.amplitude = 0.5f;
    EXPECT_EQ(tl::peakText(p, false), "bin 12.25  0.5 (-6.02 dB)");
}

} // namespace
