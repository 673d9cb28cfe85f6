// Data files: the CSV and TXT writers for ten channels of 10^6 points, and reading such a file back.
#include "ByteSink.h"
#include "ChannelSource.h"
#include "CsvDocument.h"
#include "CsvFields.h"
#include "LayoutWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Built once, on the first call, and shared by every benchmark here. Each calls it before its
// timing loop, so making the sines is not measured. Channel k has amplitude 1 + k: 1 for channel
// 0, 10 for channel 9.
const tl::VectorChannelSource& tenMillion() {
    static const tl::VectorChannelSource s = [] {
        tl::VectorChannelSource v;
        for (int k = 0; k < 10; ++k) {
            v.channels[k].resize(1'000'000);
            for (std::size_t i = 0; i < v.channels[k].size(); ++i)
                v.channels[k][i] = std::sin(0.001f * static_cast<float>(i) + static_cast<float>(k)) * (1.0f + k);
        }
        return v;
    }();
    return s;
}

// Owns the file it opens. After a failed open f_ is null: every write returns false and the
// destructor has nothing to close.
class FileSink : public tl::ByteSink {
public:
    explicit FileSink(const char* path) : f_(std::fopen(path, "wb")) {}
    ~FileSink() override {
        if (f_)
            std::fclose(f_);
    }
    using tl::ByteSink::write;
    bool write(const char* d, std::size_t n) override { return f_ && std::fwrite(d, 1, n, f_) == n; }

private:
    std::FILE* f_;
};

class CountSink : public tl::ByteSink {
public:
    using tl::ByteSink::write;
    bool write(const char*, std::size_t n) override {
        bytes += n;
        return true;
    }
    std::size_t bytes = 0;
};

// Shared by the CSV and TXT benchmarks, and each "wb" open truncates it, so a benchmark that reads
// the file must first write its own.
const std::string kPath = (std::filesystem::temp_directory_path() / "tl_bench_datafiles.csv").string();

void BM_CsvToFile(benchmark::State& state) {
    const auto& src = tenMillion();
    for (auto _ : state) {
        // The sink lives for one iteration, so the final flush and close are timed too, and the
        // file is complete when its size is read after the loop.
        FileSink sink(kPath.c_str());
        benchmark::DoNotOptimize(tl::writeCsv(src, sink));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(kPath));
}

void BM_TxtToFile(benchmark::State& state) {
    const auto& src = tenMillion();
    for (auto _ : state) {
        FileSink sink(kPath.c_str());
        benchmark::DoNotOptimize(tl::writeTxt(src, {2024, 1, 5, 9, 7}, sink));
    }
}

void BM_CsvFormatOnly(benchmark::State& state) {
    const auto& src = tenMillion();
    for (auto _ : state) {
        CountSink sink;
        benchmark::DoNotOptimize(tl::writeCsv(src, sink));
    }
}

// Read the file into a document (decode, split, index) and parse every cell as the loader does.
void BM_CsvReadAndParse(benchmark::State& state) {
    {
        // The enclosing scope closes the file before the loop; otherwise its last buffered bytes
        // could be absent when readFile opens it.
        FileSink sink(kPath.c_str());
        tl::writeCsv(tenMillion(), sink);
    }
    for (auto _ : state) {
        tl::CsvDocument doc;
        doc.readFile(kPath);
        double sum = 0;
        for (std::size_t r = 1; r < doc.keptRows(); ++r) {
            // Row 0 and column 0 are not parsed. The cursor starts at column 1 and next() runs
            // once per c, which keeps the two in step; a cell that yields no number adds 0.
            tl::CsvDocument::RowCursor cur(doc, r, 1);
            for (std::size_t c = 1; c < doc.columns(); ++c)
                sum += tl::csv::parseNumber(cur.next()).value_or(0.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_CsvToFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TxtToFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CsvFormatOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CsvReadAndParse)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
