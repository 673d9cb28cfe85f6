// HDF5 captures: writing and reading ten channels of typical signals, with the bytes each value
// takes on disk (counter "bytes_per_value") and the write rate (points/s, to scale to 10^9 points).
#include "ChannelSource.h"
#include "Hdf5Capture.h"
#include "SampleModel.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

// The values index kSignalNames and the cache in tenChannels(), and DenseRange(0, 5) runs through
// them. A new signal needs its name at the same position, a larger cache and a wider range.
enum class Signal { Adc12, SlowSensor, Constant, Counter, SetPoint, FullEntropy };
const char* const kSignalNames[] = {"adc12_noise", "slow_sensor", "constant", "counter", "set_point", "full_entropy"};

constexpr std::size_t kPointsPerChannel = 10'000'000;

// The seed matters only to the signals that draw from rng: Adc12, SlowSensor and FullEntropy. For
// the others all ten channels come out identical.
std::vector<float> generate(Signal s, std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    constexpr float kTwoPi = 6.2831853f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i);
        switch (s) {
        case Signal::Adc12: // 12-bit counts of a sine with three counts of noise
            v[i] = std::clamp(std::round(2048.0f + 800.0f * std::sin(kTwoPi * t / 5000.0f) + 3.0f * noise(rng)), 0.0f,
                              4095.0f);
            break;
        case Signal::SlowSensor: // a temperature drifting over minutes, noise in the low bits
            v[i] = 23.5f + 0.5f * std::sin(kTwoPi * t / 600000.0f) + 0.002f * noise(rng);
            break;
        case Signal::Constant:
            v[i] = 3.3f;
            break;
        case Signal::Counter:
            // The mask keeps the count below 2^24, where a float still holds every integer
            // exactly. With 10,000,000 points it never wraps.
            v[i] = static_cast<float>(i & 0xffffff);
            break;
        case Signal::SetPoint: {
            static constexpr float kLevels[] = {20.0f, 25.0f, 30.0f, 22.5f};
            // Each level is held for 5000 points: 20 up to point 4999, 25 from 5000, and back to
            // 20 at 20,000.
            v[i] = kLevels[(i / 5000) % 4];
            break;
        }
        case Signal::FullEntropy:
            // Random bit patterns taken as floats, so NaN and infinity can occur; compare these
            // values by their bits, not with ==.
            v[i] = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
            break;
        }
    }
    return v;
}

/// Ten channels of one signal (seeds differ per channel).
const tl::VectorChannelSource& tenChannels(Signal s) {
    // Filled on first use and kept until exit, so the write and read benchmarks share one Adc12
    // source. Each signal used holds 10 * 10,000,000 floats, about 400 MB, and all six together
    // about 2.4 GB.
    static std::array<std::unique_ptr<tl::VectorChannelSource>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(s)];
    if (!slot) {
        slot = std::make_unique<tl::VectorChannelSource>();
        for (int k = 0; k < 10; ++k)
            slot->channels[static_cast<std::size_t>(k)] =
                generate(s, kPointsPerChannel, 1000u + static_cast<unsigned>(k));
    }
    return *slot;
}

const std::string kPath = (std::filesystem::temp_directory_path() / "tl_bench_hdf5.h5").string();

void BM_Hdf5Write(benchmark::State& state) {
    const auto signal = static_cast<Signal>(state.range(0));
    const auto& source = tenChannels(signal);
    for (auto _ : state) {
        // An empty string means success; any other is the message the benchmark fails with.
        const std::string failure = tl::hdf5::write(source, {}, kPath);
        if (!failure.empty())
            state.SkipWithError(failure.c_str());
    }
    const double points = static_cast<double>(source.total());
    state.SetLabel(kSignalNames[state.range(0)]);
    state.counters["points_per_s"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    // File size over the values of all channels, so the file's own structures count too. An
    // uncompressed float would take 4.
    state.counters["bytes_per_value"] = static_cast<double>(std::filesystem::file_size(kPath)) / points;
}
// Wall-clock time, as CPU time would leave out the waits for the disk.
BENCHMARK(BM_Hdf5Write)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Hdf5ReadIntoModel(benchmark::State& state) {
    const auto& source = tenChannels(Signal::Adc12);
    tl::hdf5::write(source, {}, kPath);
    for (auto _ : state) {
        // A new model for each iteration, so a read never adds to the points of an earlier one.
        tl::SampleModel model;
        const std::string failure = tl::hdf5::read(kPath, model);
        if (!failure.empty())
            state.SkipWithError(failure.c_str());
        benchmark::DoNotOptimize(model.longestTrace());
    }
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(source.total()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Hdf5ReadIntoModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// 12-bit counts of a sine with noise, computed on the fly, so 10^9 points need no memory of their own.
class GeneratedAdc : public tl::ChannelSource {
public:
    explicit GeneratedAdc(std::size_t perChannel) : n_(perChannel) {}
    std::size_t count(int) const override { return n_; }
    // Each value depends only on k and the point's index, so any split into ranges gives the same
    // samples. Read 5 points from 0 or 2 from 0 and 3 from 2: the results agree.
    void read(int k, std::size_t begin, std::size_t n, float* out) const override {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = begin + i;
            // Hashes index and channel in place of a stateful generator, which would tie the noise
            // to the order of the reads.
            std::uint32_t h = static_cast<std::uint32_t>(j * 2654435761u) ^ static_cast<std::uint32_t>(k * 40503u);
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            const float noise = static_cast<float>(h % 13) - 6.0f; // about three counts either way
            // Reducing j modulo the period before the conversion keeps it exact in a float, which
            // indices near 10^8 would not be. The noise is -6 to 6, so values stay within 1242 to
            // 2854 and need no clamp.
            out[i] =
                std::round(2048.0f + 800.0f * std::sin(6.2831853f * static_cast<float>(j % 5000) / 5000.0f) + noise);
        }
    }

private:
    std::size_t n_;
};

// The whole goal, measured: ten channels of 10^8 points. Opt-in (TL_BENCH_BILLION=1), as it
// writes about 1 GB to the temporary folder.
void BM_Hdf5WriteBillion(benchmark::State& state) {
    const GeneratedAdc source(100'000'000);
    for (auto _ : state) {
        const std::string failure = tl::hdf5::write(source, {}, kPath);
        if (!failure.empty())
            state.SkipWithError(failure.c_str());
    }
    const double points = static_cast<double>(source.total());
    state.counters["points_per_s"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    // The size has to be read before the file is removed.
    state.counters["bytes_per_value"] = static_cast<double>(std::filesystem::file_size(kPath)) / points;
    std::filesystem::remove(kPath);
}

} // namespace

int main(int argc, char** argv) {
    // Only the exact value "1" registers it, and this must happen before the benchmarks are run.
    if (const char* billion = std::getenv("TL_BENCH_BILLION"); billion && std::string(billion) == "1")
        benchmark::RegisterBenchmark("BM_Hdf5WriteBillion", BM_Hdf5WriteBillion)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
