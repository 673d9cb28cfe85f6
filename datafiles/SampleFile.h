#pragma once
// A file in the HDF5 or the column CSV layout as the load command reads it: the preview's first
// samples in the row layout, then every sample in order.

#include "ChannelSource.h"
#include "ColumnCsv.h"
#include "Hdf5Capture.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

/// Channels 1..channels() are fed; one the file lacks reads NaN. Samples run to the end of the
/// shortest channel the file holds. HDF5 values are read a slab at a time, so only the traces they
/// go into hold the capture; a column CSV is parsed whole (its text is bounded by the CSV limit).
class SampleFile {
public:
    static constexpr std::size_t kPreviewSamples = 1000;
    static constexpr std::size_t kSlabSamples = 1u << 16;

    /// Nothing, with the reason, when the file is not a capture of this layout or cannot fit in
    /// memory (see hdf5::kLoadedBytesPerValue).
    static std::unique_ptr<SampleFile> openHdf5(const std::string& path, std::string& reason);
    /// Nothing, with the reason, when the text is not in the column layout or names no sample.
    static std::unique_ptr<SampleFile> fromColumns(std::string_view text, std::string& reason);

    std::size_t channels() const { return channels_; }
    std::size_t samples() const { return samples_; }
    /// The first kPreviewSamples samples as a row-layout CSV text ("Tracelynx,1,..." then "CHk:,...").
    std::string previewText() const;

    /// The next sample's values into out[0 .. channels()); false at the end or on a read failure
    /// (then failure() says why).
    bool next(float* out);
    const std::string& failure() const { return failure_; }
    /// What the file says of its capture: HDF5 titles, units, period, start time and gap marks; a
    /// column CSV's header titles.
    const CaptureDescription& description() const { return description_; }
    /// Reading stopped at a cell that is not a number (column CSV): where, 1-based.
    const columncsv::ReadResult& columnResult() const { return columns_; }

    /// Physical memory the system can still give (MemAvailable), in bytes; 0 when unknown.
    static std::size_t availableMemory();

private:
    SampleFile() = default;
    bool fillSlab(std::size_t begin);
    float value(std::size_t k, std::size_t i) const;

    std::string hdf5Path_;
    hdf5::FileSummary summary_;
    VectorChannelSource parsed_;     ///< column CSV values, or the current HDF5 slab
    std::size_t slabBegin_ = 0;      ///< sample index of parsed_'s first value (HDF5)
    std::array<bool, 10> present_{}; ///< the file holds channel k
    columncsv::ReadResult columns_;
    std::size_t channels_ = 0;
    std::size_t samples_ = 0;
    std::size_t cursor_ = 0;
    std::string failure_;
    CaptureDescription description_;
};

} // namespace tl
