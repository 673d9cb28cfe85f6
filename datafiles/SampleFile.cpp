/*
 * Reads a capture in either layout and hands out its samples one by one. Both factories set the
 * channel count and take the shortest channel present as the sample count; next then moves cursor_
 * through them. For HDF5, parsed_ holds just the current slab and slabBegin_ maps a sample index
 * into it; for a column CSV it holds all parsed values and slabBegin_ stays 0.
 */
#include "SampleFile.h"

#include "ByteSink.h"
#include "LayoutWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace tl {

std::size_t SampleFile::availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kib = 0;
    std::string unit;
    // Each pass reads a name, a number and a unit: "MemAvailable: 2048 kB" returns 2097152 bytes.
    // Without that entry the system's count of available pages is used.
    while (meminfo >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024;
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(size) : 0;
}

std::unique_ptr<SampleFile> SampleFile::openHdf5(const std::string& path, std::string& reason) {
    std::unique_ptr<SampleFile> f(new SampleFile);
    reason = hdf5::inspect(path, f->summary_);
    if (!reason.empty())
        return nullptr;
    f->hdf5Path_ = path;
    f->description_ = f->summary_.description;
    // Starting at the maximum lets the first channel present set the count through min.
    f->samples_ = std::numeric_limits<std::size_t>::max();
    for (std::size_t k = 0; k < 10; ++k) {
        const std::size_t n = f->summary_.counts[k];
        f->present_[k] = n > 0;
        if (n > 0) {
            // This ends as the highest channel present, not how many there are: with channels 1
            // and 3 in the file it is 3, and channel 2 reads NaN.
            f->channels_ = k + 1;
            f->samples_ = std::min(f->samples_, n);
        }
    }
    // Without any channel the starting maximum would still stand as the sample count.
    if (f->channels_ == 0)
        f->samples_ = 0;
    // The file is not limited by size: by what its values take once in the traces instead.
    const double needed =
        static_cast<double>(f->samples_) * static_cast<double>(f->channels_) * hdf5::kLoadedBytesPerValue;
    const std::size_t available = availableMemory();
    // An available size of 0 means unknown, and the file is then accepted unchecked.
    if (available > 0 && needed > static_cast<double>(available)) {
        reason = "needs about " + std::to_string(static_cast<std::size_t>(needed / (1 << 20))) + " MB of memory, " +
                 std::to_string(available >> 20) + " MB available";
        return nullptr;
    }
    return f;
}

std::unique_ptr<SampleFile> SampleFile::fromColumns(std::string_view text, std::string& reason) {
    std::unique_ptr<SampleFile> f(new SampleFile);
    columncsv::Titles titles;
    f->columns_ = columncsv::read(text, f->parsed_, titles);
    if (!f->columns_.refusal.empty()) {
        reason = f->columns_.refusal;
        return nullptr;
    }
    f->channels_ = std::min<std::size_t>(f->columns_.channels, 10);
    f->description_.titles = titles;
    f->samples_ = std::numeric_limits<std::size_t>::max();
    for (std::size_t k = 0; k < f->channels_; ++k) {
        f->present_[k] = true;
        f->samples_ = std::min(f->samples_, f->parsed_.channels[k].size());
    }
    return f;
}

bool SampleFile::fillSlab(std::size_t begin) {
    // The last slab is shorter: 70000 samples are read as 65536 and then 4464.
    const std::size_t n = std::min(kSlabSamples, samples_ - begin);
    for (std::size_t k = 0; k < channels_; ++k) {
        if (!present_[k])
            continue;
        failure_ = hdf5::readValues(hdf5Path_, static_cast<int>(k), begin, n, parsed_.channels[k]);
        if (!failure_.empty())
            return false;
    }
    // slabBegin_ moves only once the channels present are all read; after a failure, failure_
    // stays set and next gives nothing more.
    slabBegin_ = begin;
    return true;
}

float SampleFile::value(std::size_t k, std::size_t i) const {
    return present_[k] ? parsed_.channels[k][i - slabBegin_] : std::numeric_limits<float>::quiet_NaN();
}

std::string SampleFile::previewText() const {
    SampleFile copy; // the preview reads its own slab, the feeding keeps its place
    copy.hdf5Path_ = hdf5Path_;
    copy.present_ = present_;
    copy.channels_ = channels_;
    copy.samples_ = std::min(samples_, kPreviewSamples);
    VectorChannelSource first;
    if (!hdf5Path_.empty()) {
        // A read failure here is recorded in the copy, so it yields an empty preview but does not
        // stop next on this object.
        if (copy.samples_ > 0 && !copy.fillSlab(0))
            return {};
        for (std::size_t k = 0; k < channels_; ++k)
            first.channels[k].resize(copy.samples_);
        for (std::size_t k = 0; k < channels_; ++k)
            for (std::size_t i = 0; i < copy.samples_; ++i)
                first.channels[k][i] = copy.value(k, i);
    } else {
        for (std::size_t k = 0; k < channels_; ++k)
            first.channels[k].assign(parsed_.channels[k].begin(),
                                     parsed_.channels[k].begin() + static_cast<std::ptrdiff_t>(copy.samples_));
    }
    StringSink sink;
    writeCsv(first, sink);
    return sink.text;
}

bool SampleFile::next(float* out) {
    if (cursor_ >= samples_ || !failure_.empty())
        return false;
    // An HDF5 slab is read at sample 0 and whenever the cursor leaves the current one: with
    // slabBegin_ 0, that is at sample 65536.
    if (!hdf5Path_.empty() && (cursor_ == 0 || cursor_ - slabBegin_ >= kSlabSamples) && !fillSlab(cursor_))
        return false;
    for (std::size_t k = 0; k < channels_; ++k)
        out[k] = value(k, cursor_);
    ++cursor_;
    return true;
}

} // namespace tl
