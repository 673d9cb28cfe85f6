/*
 * Stores channels as HDF5 datasets CH1 to CH10, with titles, units, sample period, start time and
 * gaps as attributes, and reads them back. Writing compresses the chunks on several threads and
 * hands them ready-made to the library from the calling thread, so the filters declared on a
 * dataset and the bytes made by packChunk must agree. Reading goes through inspect, which checks
 * the structure and collects sizes and attributes before values are loaded. Functions that can
 * fail return a reason, empty for success, and identifiers are closed by scope in reverse order of
 * opening.
 */
#include "Hdf5Capture.h"

#include "ChannelSource.h"
#include "SampleModel.h"

#include <hdf5.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

namespace tl::hdf5 {

namespace {

/// Owns one HDF5 identifier; `close` is its H5?close.
class Handle {
public:
    // A negative identifier is the library's sign of failure; it may be held here, is not closed,
    // and shows through ok().
    Handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
    ~Handle() {
        if (id_ >= 0)
            close_(id_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    hid_t get() const { return id_; }
    bool ok() const { return id_ >= 0; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

/// The library prints its error stack by default; the caller reports failures its own way.
class QuietErrors {
public:
    // The previous handler is saved and restored, so nested use works, as when read() calls
    // inspect(). Declared ahead of the handles in a function, it is destroyed after them and keeps
    // their closing quiet too.
    QuietErrors() {
        H5Eget_auto2(H5E_DEFAULT, &func_, &data_);
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    }
    ~QuietErrors() { H5Eset_auto2(H5E_DEFAULT, func_, data_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    H5E_auto2_t func_ = nullptr;
    void* data_ = nullptr;
};

// Channels count from 0 in the code and from 1 in the file: 0 gives CH1, 9 gives CH10.
std::string datasetName(int k) {
    return "CH" + std::to_string(k + 1);
}

bool writeStringAttribute(hid_t owner, const char* name, const std::string& value) {
    Handle type(H5Tcopy(H5T_C_S1), H5Tclose);
    H5Tset_size(type.get(), H5T_VARIABLE);
    H5Tset_cset(type.get(), H5T_CSET_UTF8);
    Handle space(H5Screate(H5S_SCALAR), H5Sclose);
    Handle attr(H5Acreate2(owner, name, type.get(), space.get(), H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    // For a variable-length string the library expects the address of a pointer to the text, not
    // the text itself.
    const char* text = value.c_str();
    return attr.ok() && H5Awrite(attr.get(), type.get(), &text) >= 0;
}

// On a missing attribute or an unsuitable type, out keeps its old value; inspect relies on this
// and ignores the result, which leaves such texts empty.
bool readStringAttribute(hid_t owner, const char* name, std::string& out) {
    if (H5Aexists(owner, name) <= 0)
        return false;
    Handle attr(H5Aopen(owner, name, H5P_DEFAULT), H5Aclose);
    Handle fileType(H5Aget_type(attr.get()), H5Tclose);
    if (!attr.ok() || H5Tget_class(fileType.get()) != H5T_STRING)
        return false;
    Handle memType(H5Tcopy(H5T_C_S1), H5Tclose);
    // The library does not convert between character sets, so the memory type must take over the
    // file's own or the read fails.
    H5Tset_cset(memType.get(), H5Tget_cset(fileType.get()));
    if (H5Tis_variable_str(fileType.get()) > 0) {
        H5Tset_size(memType.get(), H5T_VARIABLE);
        char* text = nullptr;
        if (H5Aread(attr.get(), memType.get(), &text) < 0)
            return false;
        // The library allocated this text, so it is copied first and then given back through the
        // library's own release function.
        out = text ? text : "";
        H5free_memory(text);
        return true;
    }
    // Fixed-length strings (as other programs may write them).
    const std::size_t size = H5Tget_size(fileType.get());
    // One byte more than stored leaves room for a terminator: a 5-byte string that fills its field
    // completely is read into 6 bytes, and c_str() below still finds an end.
    std::string buffer(size + 1, '\0');
    H5Tset_size(memType.get(), size + 1);
    if (H5Aread(attr.get(), memType.get(), buffer.data()) < 0)
        return false;
    out.assign(buffer.c_str());
    return true;
}

bool writeDoubleAttribute(hid_t owner, const char* name, double value) {
    Handle space(H5Screate(H5S_SCALAR), H5Sclose);
    Handle attr(H5Acreate2(owner, name, H5T_IEEE_F64LE, space.get(), H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    return attr.ok() && H5Awrite(attr.get(), H5T_NATIVE_DOUBLE, &value) >= 0;
}

// Gap lists beyond this stay out of the file: an attribute must fit the object header (64 KiB).
constexpr std::size_t kMaxGapsKept = 8000;

bool writeGaps(hid_t owner, const std::vector<std::size_t>& gaps) {
    // Widened to 64 bits so that the file layout does not depend on the size of std::size_t.
    std::vector<std::uint64_t> values(gaps.begin(), gaps.end());
    const hsize_t dims = values.size();
    Handle space(H5Screate_simple(1, &dims, nullptr), H5Sclose);
    Handle attr(H5Acreate2(owner, "gaps", H5T_STD_U64LE, space.get(), H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    return attr.ok() && H5Awrite(attr.get(), H5T_NATIVE_UINT64, values.data()) >= 0;
}

/// The shuffle filter's layout (byte j of every value together, j = 0..3), then a zlib stream as
/// the deflate filter writes it; `n` is the dataset's whole chunk size, a short last chunk padded.
void packChunk(const float* values, std::size_t n, std::vector<unsigned char>& shuffled,
               std::vector<unsigned char>& packed) {
    const std::size_t bytes = n * sizeof(float);
    shuffled.resize(bytes);
    // The bytes go to the file as they lie in memory, without conversion by the library, while the
    // dataset is declared little-endian; the host must therefore be little-endian as well.
    const auto* src = reinterpret_cast<const unsigned char*>(values);
    // With n = 2, byte 3 of value 1 moves from position 7 to 3 * 2 + 1 = 7, and byte 1 of value 0
    // from 1 to 2. Similar bytes end up side by side, which deflate packs better.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < sizeof(float); ++j)
            shuffled[j * n + i] = src[i * sizeof(float) + j];
    // compressBound gives the largest possible result, so the buffer cannot be too small;
    // compress2 then puts the real length into size, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(bytes));
    packed.resize(size);
    compress2(packed.data(), &size, shuffled.data(), static_cast<uLong>(bytes), kDeflateLevel);
    packed.resize(size);
}

unsigned workerCount() {
    // hardware_concurrency() may return 0 when the number is unknown; the clamp turns that into
    // one worker.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

/// Writes channel k's values as one dataset, its chunks packed on all cores a batch at a time and
/// written in order by this thread (the library itself is not used from the workers).
std::string writeChannel(hid_t file, const ChannelSource& source, int k, const CaptureDescription& d) {
    // The channel must hold at least one value: with none, the chunk size would be 0 and the chunk
    // count below would divide by it. write() skips empty channels for this reason.
    const std::size_t n = source.count(k);
    const hsize_t dims = n;
    // In a dataset of fixed size a chunk may not be longer than the data, so a short channel gets
    // a single chunk of its own length.
    const hsize_t chunk = std::min<std::size_t>(n, kChunkValues);
    Handle space(H5Screate_simple(1, &dims, nullptr), H5Sclose);
    Handle props(H5Pcreate(H5P_DATASET_CREATE), H5Pclose);
    H5Pset_chunk(props.get(), 1, &chunk);
    // Shuffle must be declared before deflate. Ready-made chunks bypass these filters on writing,
    // but readers undo them in reverse order, which has to match the steps of packChunk.
    H5Pset_shuffle(props.get());
    H5Pset_deflate(props.get(), kDeflateLevel);
    Handle set(
        H5Dcreate2(file, datasetName(k).c_str(), H5T_IEEE_F32LE, space.get(), H5P_DEFAULT, props.get(), H5P_DEFAULT),
        H5Dclose);
    if (!set.ok())
        return "cannot create dataset " + datasetName(k);
    const std::size_t idx = static_cast<std::size_t>(k);
    if (!d.titles[idx].empty() && !writeStringAttribute(set.get(), "title", d.titles[idx]))
        return "cannot write the title of " + datasetName(k);
    if (!d.units[idx].empty() && !writeStringAttribute(set.get(), "unit", d.units[idx]))
        return "cannot write the unit of " + datasetName(k);

    // Rounds up: 25 values in chunks of 10 make (25 + 9) / 10 = 3 chunks.
    const std::size_t chunks = (n + chunk - 1) / chunk;
    const unsigned workers = workerCount();
    // Limits how many packed chunks are in memory at once; 8 workers give batches of 32. The
    // buffers are used again for the next batch.
    const std::size_t batch = std::size_t{workers} * 4;
    std::vector<std::vector<unsigned char>> packed(batch);
    for (std::size_t first = 0; first < chunks; first += batch) {
        const std::size_t count = std::min(batch, chunks - first);
        std::atomic<std::size_t> nextJob{0};
        auto work = [&] {
            std::vector<float> values(chunk);
            std::vector<unsigned char> shuffled;
            // fetch_add hands every index to exactly one thread, so each packed[j] has a single
            // writer and needs no lock. The source is read from several threads at once and must
            // allow that.
            for (std::size_t j; (j = nextJob.fetch_add(1)) < count;) {
                const std::size_t begin = (first + j) * chunk;
                const std::size_t m = std::min<std::size_t>(chunk, n - begin);
                source.read(k, begin, m, values.data());
                // A short last chunk is padded: the library reads whole chunks and ignores the rest.
                std::fill(values.begin() + static_cast<std::ptrdiff_t>(m), values.end(), 0.0f);
                packChunk(values.data(), chunk, shuffled, packed[j]);
            }
        };
        std::vector<std::jthread> pool;
        // Starts at 1 because this thread works too: 3 chunks with 8 workers start two extra
        // threads.
        for (unsigned w = 1; w < std::min<std::size_t>(workers, count); ++w)
            pool.emplace_back(work);
        work();
        // Destroying the jthreads joins them, so all chunks of the batch are complete before they
        // are written and before the counter the threads refer to goes out of scope.
        pool.clear();
        for (std::size_t j = 0; j < count; ++j) {
            const hsize_t offset = (first + j) * chunk;
            // The offset counts values, not bytes, and must fall on a chunk boundary. Filter mask
            // 0 states that all declared filters have been applied to these bytes.
            if (H5Dwrite_chunk(set.get(), H5P_DEFAULT, 0, &offset, packed[j].size(), packed[j].data()) < 0)
                return "cannot write " + datasetName(k);
        }
    }
    return {};
}

/// The values of one channel of a SampleModel, as the writers read them.
class ModelSource : public ChannelSource {
public:
    // Keeps a reference, so the model must outlive this object and must not change while the
    // channels are written.
    explicit ModelSource(const SampleModel& model) : model_(model) {}
    std::size_t count(int k) const override { return model_.trace(k).size(); }
    void read(int k, std::size_t begin, std::size_t n, float* out) const override {
        const TraceStore& t = model_.trace(k);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = t.value(begin + i);
    }

private:
    const SampleModel& model_;
};

} // namespace

std::size_t FileSummary::total() const {
    std::size_t t = 0;
    for (std::size_t c : counts)
        t += c;
    return t;
}

std::string write(const ChannelSource& source, const CaptureDescription& description, const std::string& path) {
    const QuietErrors quiet;
    // An existing file at the path is emptied at once, and a later failure leaves the partial file
    // behind; a caller that wants to keep the old one passes a temporary path.
    Handle file(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose);
    if (!file.ok())
        return "cannot create " + path;
    if (description.samplePeriod > 0 && !writeDoubleAttribute(file.get(), "sample_period", description.samplePeriod))
        return "cannot write the sample period";
    if (!description.startTime.empty() && !writeStringAttribute(file.get(), "start_time", description.startTime))
        return "cannot write the start time";
    // 8000 gaps take 64000 bytes, just below the 65536 of an object header. A longer list is left
    // out and the write still succeeds.
    if (!description.gaps.empty() && description.gaps.size() <= kMaxGapsKept &&
        !writeGaps(file.get(), description.gaps))
        return "cannot write the gap marks";
    for (int k = 0; k < ChannelSource::kChannels; ++k)
        if (source.count(k) > 0)
            if (std::string failure = writeChannel(file.get(), source, k, description); !failure.empty())
                return failure;
    // Handle ignores the result of closing, so flushing here is what brings a late write error,
    // such as a full disk, to the caller.
    if (H5Fflush(file.get(), H5F_SCOPE_LOCAL) < 0)
        return "cannot write " + path;
    return {};
}

std::string write(const SampleModel& model, const std::string& startTime, const std::string& path) {
    CaptureDescription d;
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        d.titles[static_cast<std::size_t>(k)] = model.title(k);
        d.units[static_cast<std::size_t>(k)] = model.unit(k);
    }
    d.samplePeriod = model.samplePeriod();
    d.startTime = startTime;
    d.gaps = model.gaps();
    return write(ModelSource(model), d, path);
}

bool isHdf5File(const std::string& path) {
    static constexpr char kSignature[8] = {'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A file shorter than eight bytes fails the read and counts as no match.
    return in.read(head, sizeof head) && std::memcmp(head, kSignature, sizeof head) == 0;
}

std::string inspect(const std::string& path, FileSummary& out) {
    const QuietErrors quiet;
    // Cleared first, so nothing of an earlier file survives; after a failure it may still hold
    // what was found up to that point.
    out = FileSummary{};
    Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    if (!file.ok())
        return "not an HDF5 file";
    if (H5Aexists(file.get(), "sample_period") > 0) {
        Handle attr(H5Aopen(file.get(), "sample_period", H5P_DEFAULT), H5Aclose);
        double period = 0;
        // A period that is zero or negative is ignored and the default stays.
        if (H5Aread(attr.get(), H5T_NATIVE_DOUBLE, &period) >= 0 && period > 0)
            out.description.samplePeriod = period;
    }
    readStringAttribute(file.get(), "start_time", out.description.startTime);
    if (H5Aexists(file.get(), "gaps") > 0) {
        Handle attr(H5Aopen(file.get(), "gaps", H5P_DEFAULT), H5Aclose);
        Handle space(H5Aget_space(attr.get()), H5Sclose);
        // A failed call returns a negative count, which would become an enormous vector size if it
        // were not raised to 0.
        const hssize_t n = H5Sget_simple_extent_npoints(space.get());
        std::vector<std::uint64_t> gaps(static_cast<std::size_t>(std::max<hssize_t>(n, 0)));
        if (n > 0 && H5Aread(attr.get(), H5T_NATIVE_UINT64, gaps.data()) >= 0)
            out.description.gaps.assign(gaps.begin(), gaps.end());
    }
    bool any = false;
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        const std::string name = datasetName(k);
        // Channels may be missing; their count stays 0, and loading treats them as empty.
        if (H5Lexists(file.get(), name.c_str(), H5P_DEFAULT) <= 0)
            continue;
        Handle set(H5Dopen2(file.get(), name.c_str(), H5P_DEFAULT), H5Dclose);
        Handle space(H5Dget_space(set.get()), H5Sclose);
        Handle type(H5Dget_type(set.get()), H5Tclose);
        // The check for one dimension must precede the size query below, which writes one number
        // per dimension into a single variable. Failed handles are caught here too.
        if (!set.ok() || H5Sget_simple_extent_ndims(space.get()) != 1 || H5Tget_class(type.get()) != H5T_FLOAT)
            return name + " is not a one-dimensional float dataset";
        hsize_t dims = 0;
        H5Sget_simple_extent_dims(space.get(), &dims, nullptr);
        out.counts[static_cast<std::size_t>(k)] = dims;
        readStringAttribute(set.get(), "title", out.description.titles[static_cast<std::size_t>(k)]);
        readStringAttribute(set.get(), "unit", out.description.units[static_cast<std::size_t>(k)]);
        any = true;
    }
    if (!any)
        return "no dataset CH1 .. CH10";
    return {};
}

std::string readValues(const std::string& path, int k, std::size_t begin, std::size_t n, std::vector<float>& out) {
    const QuietErrors quiet;
    out.resize(n);
    Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    // A file that failed to open gives a negative identifier, so opening the dataset fails as well
    // and the test below covers both.
    Handle set(H5Dopen2(file.get(), datasetName(k).c_str(), H5P_DEFAULT), H5Dclose);
    if (!set.ok())
        return "cannot open " + datasetName(k);
    // An empty range still requires the dataset to exist, but reads nothing.
    if (n == 0)
        return {};
    Handle fileSpace(H5Dget_space(set.get()), H5Sclose);
    const hsize_t start = begin, count = n;
    if (H5Sselect_hyperslab(fileSpace.get(), H5S_SELECT_SET, &start, nullptr, &count, nullptr) < 0)
        return "range outside " + datasetName(k);
    // The memory side is a plain run of n values, so file position begin lands in out[0].
    Handle memSpace(H5Screate_simple(1, &count, nullptr), H5Sclose);
    if (H5Dread(set.get(), H5T_NATIVE_FLOAT, memSpace.get(), fileSpace.get(), H5P_DEFAULT, out.data()) < 0)
        return "cannot read " + datasetName(k);
    return {};
}

std::string read(const std::string& path, SampleModel& model, CaptureDescription* description) {
    FileSummary summary;
    // Runs before the model is cleared, so a file that is refused leaves the model's present data
    // alone. A read error further down leaves it partly filled.
    if (std::string failure = inspect(path, summary); !failure.empty())
        return failure;
    const QuietErrors quiet;
    Handle file(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    model.clear();
    constexpr std::size_t kSlab = 1u << 20;
    std::vector<float> values(kSlab);
    for (int k = 0; k < SampleModel::kChannels; ++k) {
        const std::size_t n = summary.counts[static_cast<std::size_t>(k)];
        // Set ahead of the empty check, so channels without values also take over the file's texts
        // and lose their old ones.
        model.setTitle(k, summary.description.titles[static_cast<std::size_t>(k)]);
        model.setUnit(k, summary.description.units[static_cast<std::size_t>(k)]);
        if (n == 0)
            continue;
        Handle set(H5Dopen2(file.get(), datasetName(k).c_str(), H5P_DEFAULT), H5Dclose);
        Handle fileSpace(H5Dget_space(set.get()), H5Sclose);
        TraceStore& trace = model.trace(k);
        // Reading in slabs keeps the buffer at 1048576 floats, 4 MiB: 2500000 values come as two
        // full slabs and one of 402848.
        for (std::size_t begin = 0; begin < n; begin += kSlab) {
            const hsize_t start = begin, count = std::min(kSlab, n - begin);
            H5Sselect_hyperslab(fileSpace.get(), H5S_SELECT_SET, &start, nullptr, &count, nullptr);
            Handle memSpace(H5Screate_simple(1, &count, nullptr), H5Sclose);
            if (H5Dread(set.get(), H5T_NATIVE_FLOAT, memSpace.get(), fileSpace.get(), H5P_DEFAULT, values.data()) < 0)
                return "cannot read " + datasetName(k);
            // The second argument is the position in the whole channel, not in the slab, so
            // numbering runs on across slabs.
            for (std::size_t i = 0; i < count; ++i)
                trace.append(values[i], static_cast<std::int32_t>(begin + i));
        }
    }
    model.setSamplePeriod(summary.description.samplePeriod);
    for (std::size_t gap : summary.description.gaps)
        model.markGapAt(gap);
    // Filled only after everything has loaded; pass null when the description is not wanted.
    if (description)
        *description = summary.description;
    return {};
}

} // namespace tl::hdf5
