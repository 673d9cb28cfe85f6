// The trace store's memory and speed over a table of typical signals, and its chunk codec beside
// byte-plane shuffle + zstd. Run: build/release/bench/bench_store
// (built with TL_STORE_BEFORE_PACKING defined it leaves out the codec, for the store before packing)

#include "TraceStore.h"
#ifndef TL_STORE_BEFORE_PACKING
#include "PackedChunk.h"
#endif

#include <benchmark/benchmark.h>
#include <zstd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kPoints = 10'000'000;
constexpr std::size_t kChunk = 16384; // the store's chunk

/// The signals of the table, one value per point, deterministic.
enum Kind { Adc, Sensor, Constant, Counter, SetPoint, FullEntropy, kKinds };
const char* const kKindNames[kKinds] = {"adc12_noise", "sensor_low_bits", "constant",
                                        "counter",     "set_point",       "full_entropy"};

std::vector<float> signal(int kind, std::size_t n) {
    std::mt19937 rng(2026);
    std::normal_distribution<double> noise(0, 3);
    std::vector<float> v(n);
    const float levels[] = {20.5f, 22.f, 25.25f, 18.75f};
    for (std::size_t i = 0; i < n; ++i) {
        const double x = double(i);
        switch (kind) {
        case Adc: // 12-bit counts: a sine over most of the range, 3 counts of noise
            v[i] = float(std::clamp(std::round(2048 + 1500 * std::sin(x * 2e-3) + noise(rng)), 0.0, 4095.0));
            break;
        case Sensor: { // a slow float reading whose last 8 of 23 mantissa bits are noise
            const auto b = std::bit_cast<std::uint32_t>(float(20 + 5 * std::sin(x * 6e-5)));
            v[i] = std::bit_cast<float>(std::uint32_t((b & ~0xffu) | (rng() & 0xffu)));
            break;
        }
        case Constant:
            v[i] = 3.3f;
            break;
        case Counter:
            v[i] = float(i);
            break;
        case SetPoint: // one of four levels, changing every 5,000 points
            v[i] = levels[(i / 5000) % 4];
            break;
        default: // every bit pattern alike, NaNs included
            v[i] = std::bit_cast<float>(std::uint32_t(rng()));
        }
    }
    return v;
}

const std::vector<float>& cachedSignal(int kind) {
    static std::vector<float> signals[kKinds];
    if (signals[kind].empty())
        signals[kind] = signal(kind, kPoints);
    return signals[kind];
}

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

/// Bytes per point of a 10^7-point trace as memoryBytes() counts them (values, index, labels) and as the
/// process's resident size grows.
void BM_StoreBytesPerPoint(benchmark::State& state) {
    const std::vector<float>& v = cachedSignal(int(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    for (auto _ : state) {
        const std::size_t before = residentBytes();
        auto store = std::make_unique<tl::TraceStore>();
        for (std::size_t i = 0; i < v.size(); ++i)
            store->append(v[i], std::int32_t(i + 1));
        state.counters["bytes_per_point"] = double(store->memoryBytes()) / double(v.size());
        state.counters["rss_bytes_per_point"] = double(residentBytes() - before) / double(v.size());
    }
}
BENCHMARK(BM_StoreBytesPerPoint)->DenseRange(0, kKinds - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

/// One append, packing of the chunks included; the store is cleared every 10^7 points outside the timing.
void BM_StoreAppend(benchmark::State& state) {
    const std::vector<float>& v = cachedSignal(int(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    tl::TraceStore store;
    std::size_t i = 0;
    for (auto _ : state) {
        store.append(v[i], std::int32_t(i + 1));
        if (++i == v.size()) {
            state.PauseTiming();
            store.clear();
            i = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreAppend)->DenseRange(0, kKinds - 1);

std::unique_ptr<tl::TraceStore> filledStore(int kind) {
    const std::vector<float>& v = cachedSignal(kind);
    auto store = std::make_unique<tl::TraceStore>();
    for (std::size_t i = 0; i < v.size(); ++i)
        store->append(v[i], std::int32_t(i + 1));
    return store;
}

/// value(i) front to back over a whole 10^7-point trace (zoom-in drawing, saving, statistics).
void BM_StoreReadInOrder(benchmark::State& state) {
    const auto store = filledStore(int(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    std::size_t i = 0;
    const std::size_t n = store->size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->value(i));
        if (++i == n)
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreReadInOrder)->DenseRange(0, kKinds - 1);

/// value(i) at random points of a 10^7-point trace: each read a chunk that is not cached (the lens, a
/// cross-hair far from the last).
void BM_StoreReadScattered(benchmark::State& state) {
    const auto store = filledStore(Sensor);
    std::mt19937 rng(1);
    std::uniform_int_distribution<std::size_t> at(0, store->size() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->value(at(rng)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreReadScattered)->Unit(benchmark::kMicrosecond);

/// value(i) of `traces` stores in turn, point by point, front to back over their first 4·10^6 points (the 3D
/// chart's three coordinates, statistics over several channels, a column file written row by row). Time per
/// value read; the stores hold the five typical signals, repeated.
void BM_StoreReadInterleaved(benchmark::State& state) {
    const std::size_t traces = std::size_t(state.range(0));
    std::vector<std::unique_ptr<tl::TraceStore>> stores;
    for (std::size_t t = 0; t < traces; ++t)
        stores.push_back(filledStore(int(t % FullEntropy)));
    const std::size_t n = 4'000'000;
    std::size_t i = 0, t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stores[t]->value(i));
        if (++t == traces) {
            t = 0;
            if (++i == n)
                i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreReadInterleaved)->Arg(1)->Arg(3)->Arg(10)->ArgName("traces");

/// The reads of one repaint of ten trace windows over old points, as the chart does them: 1,194 pixel columns
/// of `step` points each through minMaxRuns (edges on whole points below 512 points per column, on 64-point
/// entries above), or value(i) of every point when a column holds one point. Each iteration moves the
/// windows of ten 10^7-point traces by `shift` per mille of their width: 1000 is a jump to points not read
/// before, 10 a pan by 1 % that reads mostly what the last repaint read.
void BM_StoreWindowInHistory(benchmark::State& state) {
    const auto step = std::size_t(state.range(0));
    const auto shiftPerMille = std::size_t(state.range(1));
    static std::vector<std::unique_ptr<tl::TraceStore>> stores;
    while (stores.size() < 10)
        stores.push_back(filledStore(Sensor));
    constexpr std::size_t kColumns = 1194;
    const std::size_t width = kColumns * step, snap = step >= 512 ? 64 : 1;
    const std::size_t shift = std::max<std::size_t>(1, width * shiftPerMille / 1000);
    std::vector<std::size_t> edges(kColumns + 1);
    std::vector<tl::TraceStore::Bounds> bounds(kColumns);
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + width >= stores[0]->size())
            at = 0;
        for (const auto& store : stores) {
            if (step < 2) {
                float sum = 0;
                for (std::size_t i = at; i < at + width; ++i)
                    sum += store->value(i);
                benchmark::DoNotOptimize(sum);
            } else {
                for (std::size_t c = 0; c <= kColumns; ++c)
                    edges[c] = (at + c * step) / snap * snap;
                store->minMaxRuns(edges, bounds);
                benchmark::DoNotOptimize(bounds.data());
            }
        }
        at += shift;
    }
    state.counters["points_per_column"] = double(step);
}
BENCHMARK(BM_StoreWindowInHistory)
    ->ArgsProduct({{1, 8, 100, 400, 5000}, {1000, 10}})
    ->ArgNames({"step", "shift_permille"})
    ->Unit(benchmark::kMicrosecond);

#ifndef TL_STORE_BEFORE_PACKING
/// The store's chunk codec alone over 16,384-value chunks: bytes per value, pack and unpack time per value.
void BM_CodecPacked(benchmark::State& state) {
    const std::vector<float>& v = cachedSignal(int(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    const std::size_t chunks = 200;
    std::vector<float> out(kChunk);
    std::size_t bytes = 0;
    double packSeconds = 0, unpackSeconds = 0;
    for (auto _ : state) {
        bytes = 0;
        for (std::size_t c = 0; c < chunks; ++c) {
            const auto t0 = std::chrono::steady_clock::now();
            const tl::PackedChunk p(std::span<const float>(v.data() + c * kChunk, kChunk));
            const auto t1 = std::chrono::steady_clock::now();
            p.unpack(out.data());
            const auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(out.data());
            bytes += p.memoryBytes();
            packSeconds += std::chrono::duration<double>(t1 - t0).count();
            unpackSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    const double values = double(chunks * kChunk);
    state.counters["bytes_per_value"] = double(bytes) / values;
    state.counters["pack_ns_per_value"] = packSeconds * 1e9 / (values * double(state.iterations()));
    state.counters["unpack_ns_per_value"] = unpackSeconds * 1e9 / (values * double(state.iterations()));
}
BENCHMARK(BM_CodecPacked)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
#endif

/// The alternative measured for the choice: each chunk's bytes split into four planes (all first bytes,
/// all second bytes, ...), then zstd at the given level.
void BM_CodecShuffleZstd(benchmark::State& state) {
    const std::vector<float>& v = cachedSignal(int(state.range(0)));
    const int level = int(state.range(1));
    state.SetLabel(kKindNames[state.range(0)]);
    const std::size_t chunks = 200;
    std::vector<std::uint8_t> planes(kChunk * 4), packed(ZSTD_compressBound(kChunk * 4)), back(kChunk * 4);
    std::size_t bytes = 0;
    double packSeconds = 0, unpackSeconds = 0;
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    std::vector<float> out(kChunk);
    for (auto _ : state) {
        bytes = 0;
        for (std::size_t c = 0; c < chunks; ++c) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto* in = reinterpret_cast<const std::uint8_t*>(v.data() + c * kChunk);
            for (std::size_t i = 0; i < kChunk; ++i)
                for (std::size_t b = 0; b < 4; ++b)
                    planes[b * kChunk + i] = in[i * 4 + b];
            const std::size_t size =
                ZSTD_compressCCtx(cctx, packed.data(), packed.size(), planes.data(), planes.size(), level);
            const auto t1 = std::chrono::steady_clock::now();
            ZSTD_decompressDCtx(dctx, back.data(), back.size(), packed.data(), size);
            auto* o = reinterpret_cast<std::uint8_t*>(out.data());
            for (std::size_t i = 0; i < kChunk; ++i)
                for (std::size_t b = 0; b < 4; ++b)
                    o[i * 4 + b] = back[b * kChunk + i];
            const auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(out.data());
            bytes += size;
            packSeconds += std::chrono::duration<double>(t1 - t0).count();
            unpackSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    ZSTD_freeCCtx(cctx);
    ZSTD_freeDCtx(dctx);
    const double values = double(chunks * kChunk);
    state.counters["bytes_per_value"] = double(bytes) / values;
    state.counters["pack_ns_per_value"] = packSeconds * 1e9 / (values * double(state.iterations()));
    state.counters["unpack_ns_per_value"] = unpackSeconds * 1e9 / (values * double(state.iterations()));
}
BENCHMARK(BM_CodecShuffleZstd)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kKinds - 1, 1), {1, 3}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
