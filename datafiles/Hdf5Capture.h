#pragma once
// Whole captures as HDF5 files: one float32 dataset per channel, named "CH1" .. "CH10", chunked and
// packed with the library's own shuffle and deflate filters, so h5py, pandas and MATLAB read them as
// they are. Dataset attributes "title" and "unit" (UTF-8 strings); file attributes "sample_period"
// (seconds, double) and "start_time" (ISO 8601 text) when known, "gaps" (uint64 sample indices).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

class ChannelSource;
class SampleModel;

/// What is known about a capture beside its values; empty texts and a zero period are left out.
struct CaptureDescription {
    std::array<std::string, 10> titles;
    std::array<std::string, 10> units;
    double samplePeriod = 0.0;
    std::string startTime;
    std::vector<std::size_t> gaps;
};

namespace hdf5 {

constexpr std::size_t kChunkValues = 1u << 16; ///< values per chunk (256 KiB before packing)
constexpr int kDeflateLevel = 1;

/// Writes every channel holding points (path replaced). Chunks are packed on all cores and handed
/// to the library ready-made. Returns the reason on failure, empty on success.
std::string write(const ChannelSource& source, const CaptureDescription& description, const std::string& path);
std::string write(const SampleModel& model, const std::string& startTime, const std::string& path);

/// Bytes one value takes once loaded into a trace store (what bounds an HDF5 load instead of its size).
constexpr double kLoadedBytesPerValue = 4.5;

struct FileSummary {
    std::array<std::size_t, 10> counts{}; ///< values per channel (0: no dataset)
    CaptureDescription description;
    std::size_t total() const;
};

/// Reads the layout above without the values; the reason on failure, empty on success.
std::string inspect(const std::string& path, FileSummary& out);
/// Values [begin, begin + n) of channel k (0-based) into out (resized); the reason on failure.
std::string readValues(const std::string& path, int k, std::size_t begin, std::size_t n, std::vector<float>& out);
/// Replaces the model's traces, titles, units, period and gap marks with the file's; labels count from 0.
std::string read(const std::string& path, SampleModel& model, CaptureDescription* description = nullptr);

/// True when the file starts with the HDF5 signature.
bool isHdf5File(const std::string& path);

} // namespace hdf5
} // namespace tl
