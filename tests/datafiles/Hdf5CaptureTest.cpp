/*
 * Sends channel data through tl::hdf5 and HDF5 files in a temporary folder, then compares what
 * comes back. The calls under test report by string: an empty one means success, any other text is
 * the reason for the failure. Values are compared by bit pattern where NaN or signed zero may
 * occur, and titles, units, period, start time and gap marks are checked apart from them. Where
 * TL_H5PY_PYTHON is defined, h5py also reads a file written here and writes one that is read here,
 * so the layout is not judged by its own reader alone.
 */
#include "Hdf5Capture.h"
#include "ChannelSource.h"
#include "SampleModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Owns one folder for the length of a test. The destructor deletes by path, so a copy of the
// object would take the folder away from the first one.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to the literal.
        char pattern[] = "/tmp/tl_hdf5_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

/// Values no text layout keeps: signed zero, NaN payloads, infinities, subnormals, extremes.
std::vector<float> awkwardValues(std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    std::mt19937 rng(seed);
    // 0x7fc12345 is a quiet NaN with payload 0x12345. A path that turns every NaN into the
    // standard one would lose that payload.
    const float specials[] = {-0.0f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::bit_cast<float>(0x7fc12345u),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest()};
    // The specials fill the first places in order, so a length of 1 gets only -0.0f. The rest are
    // random bit patterns, and the fixed seed gives the same ones on each run.
    for (std::size_t i = 0; i < n; ++i)
        v[i] = i < std::size(specials) ? specials[i] : std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    return v;
}

// Compares bits because == would reject equal NaNs and accept 0.0f for -0.0f. A failed ASSERT
// leaves only this helper, so the caller's loop still goes on to the next channel.
void expectSameBits(const std::vector<float>& expected, const tl::TraceStore& trace, int k) {
    ASSERT_EQ(trace.size(), expected.size()) << "channel " << k + 1;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(trace.value(i)), std::bit_cast<std::uint32_t>(expected[i]))
            << "channel " << k + 1 << " value " << i;
}

} // namespace

// Lengths around the chunk size catch a lost or doubled padded last chunk; channels of different
// lengths and empty ones catch a layout that assumes one length.
TEST(Hdf5Capture, ValuesComeBackBitForBitWhateverTheLength) {
    constexpr std::size_t C = tl::hdf5::kChunkValues;
    // 3 * C + 17 needs a fourth chunk holding only 17 values, while C and 5 * C end exactly on a
    // chunk border.
    const std::size_t lengths[10] = {1, C - 1, C, C + 1, 3 * C + 17, 0, 2, 0, 1000, 5 * C};
    tl::VectorChannelSource source;
    for (int k = 0; k < 10; ++k)
        source.channels[static_cast<std::size_t>(k)] = awkwardValues(lengths[k], 100u + static_cast<unsigned>(k));
    TempDir dir;
    const std::string path = dir.file("capture.h5");
    ASSERT_EQ(tl::hdf5::write(source, {}, path), "");

    tl::SampleModel model;
    ASSERT_EQ(tl::hdf5::read(path, model), "");
    for (int k = 0; k < 10; ++k)
        expectSameBits(source.channels[static_cast<std::size_t>(k)], model.trace(k), k);
    // Channel 4 has C + 1 values, so index C is its last one and the first past a full chunk. Its
    // label must equal its index.
    EXPECT_EQ(model.trace(3).label(C), static_cast<std::int32_t>(C));
}

TEST(Hdf5Capture, DescriptionComesBackAndMissingPartsStayMissing) {
    tl::SampleModel model;
    // A mark is stored as the number of samples before it: the marks made at i = 20 and i = 37
    // come back as 20 and 37.
    for (int i = 0; i < 50; ++i) {
        if (i == 20 || i == 37)
            model.markGap(); // the link broke before these samples
        const float values[3] = {float(i), float(-i), 0.5f};
        model.append(values, i);
    }
    // Made after all 50 samples, this mark is 50, one past the last index. It must survive
    // although no sample follows it.
    model.markGap();
    model.setTitle(0, "temp_inlet 入口");
    // A title that looks like another channel's label must stay with channel 2 as plain text.
    model.setTitle(1, "CH10:");
    model.setUnit(0, "°C");
    model.setSamplePeriod(0.001);
    TempDir dir;
    const std::string path = dir.file("described.h5");
    ASSERT_EQ(tl::hdf5::write(model, "2026-12-25T06:00:00.000Z", path), "");

    tl::hdf5::FileSummary summary;
    ASSERT_EQ(tl::hdf5::inspect(path, summary), "");
    EXPECT_EQ(summary.counts[0], 50u);
    EXPECT_EQ(summary.counts[2], 50u);
    // Each append carried three values, so channels 1 to 3 hold 50 samples each, 150 in total, and
    // channel 4 holds none.
    EXPECT_EQ(summary.counts[3], 0u);
    EXPECT_EQ(summary.total(), 150u);
    EXPECT_EQ(summary.description.titles[0], "temp_inlet 入口");
    EXPECT_EQ(summary.description.titles[1], "CH10:");
    EXPECT_EQ(summary.description.titles[2], "");
    EXPECT_EQ(summary.description.units[0], "°C");
    EXPECT_EQ(summary.description.units[1], "");
    EXPECT_DOUBLE_EQ(summary.description.samplePeriod, 0.001);
    EXPECT_EQ(summary.description.startTime, "2026-12-25T06:00:00.000Z");
    EXPECT_EQ(summary.description.gaps, (std::vector<std::size_t>{20, 37, 50}));

    std::vector<float> part;
    // Arguments are the zero-based channel, the first sample and the count: channel 2 holds -i, so
    // samples 10 to 14 are -10 to -14.
    ASSERT_EQ(tl::hdf5::readValues(path, 1, 10, 5, part), "");
    EXPECT_EQ(part, (std::vector<float>{-10, -11, -12, -13, -14}));

    tl::SampleModel loaded;
    // The file has no title for channel 6, so reading must clear this one and not just overwrite
    // the titles it finds.
    loaded.setTitle(5, "stale");
    const float stale[1] = {1};
    loaded.append(stale, 0);
    loaded.markGap(); // the loaded model's own marks go with its samples
    ASSERT_EQ(tl::hdf5::read(path, loaded), "");
    EXPECT_EQ(loaded.title(0), "temp_inlet 入口");
    EXPECT_EQ(loaded.title(5), "");
    EXPECT_EQ(loaded.unit(0), "°C");
    EXPECT_DOUBLE_EQ(loaded.samplePeriod(), 0.001);
    EXPECT_EQ(loaded.gaps(), (std::vector<std::size_t>{20, 37, 50}));
}

TEST(Hdf5Capture, FilesThatAreNotCapturesAreRefusedWithAReason) {
    TempDir dir;
    // The name ends in .h5 but the content is CSV text, so the content has to decide.
    const std::string text = dir.file("text.h5");
    std::ofstream(text) << "Tracelynx,1,2\r\nCH1:,1,2\r\n";
    tl::hdf5::FileSummary summary;
    EXPECT_FALSE(tl::hdf5::isHdf5File(text));
    EXPECT_NE(tl::hdf5::inspect(text, summary), "");
    EXPECT_NE(tl::hdf5::inspect(dir.file("missing.h5"), summary), "");
    tl::SampleModel model;
    EXPECT_NE(tl::hdf5::read(text, model), "");

    const std::string empty = dir.file("empty.h5");
    // A source without values still writes successfully and gives a real HDF5 file. Being HDF5 is
    // therefore not enough, and inspect must name the absent datasets.
    ASSERT_EQ(tl::hdf5::write(tl::VectorChannelSource{}, {}, empty), "");
    EXPECT_TRUE(tl::hdf5::isHdf5File(empty));
    EXPECT_EQ(tl::hdf5::inspect(empty, summary), "no dataset CH1 .. CH10");
}

TEST(Hdf5Capture, WriteIntoAFolderThatCannotBeWrittenFails) {
    tl::VectorChannelSource source;
    source.channels[0] = {1, 2, 3};
    // /proc refuses new folders even to root, so the failure does not depend on the user running
    // the test.
    EXPECT_NE(tl::hdf5::write(source, {}, "/proc/tl_no_such_place/capture.h5"), "");
}

#ifdef TL_H5PY_PYTHON
namespace {

// The script reaches Python on standard input and arg becomes sys.argv[1]. The quoted PYEOF keeps
// the shell from expanding anything in the script. arg must hold no single quote. A failed Python
// assert ends in a non-zero result.
int runPython(const std::string& script, const std::string& arg) {
    const std::string command = std::string(TL_H5PY_PYTHON) + " - '" + arg + "' <<'PYEOF'\n" + script + "\nPYEOF\n";
    return std::system(command.c_str());
}

} // namespace

// The layout needs no help in h5py: names, filters, attributes and every value's bits as written.
TEST(Hdf5Capture, H5pyReadsTheLayoutAsItIs) {
    tl::SampleModel model;
    const std::vector<float> a = awkwardValues(70000, 7);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Channel 2 counts up to 69999, well under 2^24, so each float is exact and can be
        // compared with np.arange.
        const float values[2] = {a[i], float(i)};
        model.append(values, static_cast<std::int32_t>(i));
    }
    model.setTitle(0, "raw_bits");
    model.setUnit(1, "V");
    model.setSamplePeriod(0.002);
    TempDir dir;
    const std::string path = dir.file("for_h5py.h5");
    ASSERT_EQ(tl::hdf5::write(model, "2026-12-25T06:00:00Z", path), "");
    {
        // The inner block closes the stream, so the bytes are on disk before Python opens the
        // file.
        std::ofstream expected(dir.file("ch1.bin"), std::ios::binary);
        expected.write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size() * 4));
    }
    // The bytes are compared through tobytes() because NaN never equals itself. Channels without
    // samples must have no dataset, and a title never set must have no attribute.
    const std::string script = R"(
import sys, h5py, numpy as np
path = sys.argv[1]
f = h5py.File(path, "r")
assert sorted(f.keys()) == ["CH1", "CH2"], list(f.keys())
ch1, ch2 = f["CH1"], f["CH2"]
assert ch1.dtype == np.dtype("<f4") and ch1.shape == (70000,)
assert ch1.compression == "gzip" and ch1.shuffle and ch1.chunks is not None
expected = np.fromfile(path.replace("for_h5py.h5", "ch1.bin"), dtype="<f4")
assert ch1[:].tobytes() == expected.tobytes()
assert (ch2[:] == np.arange(70000, dtype="<f4")).all()
assert ch1.attrs["title"] == "raw_bits" and ch2.attrs["unit"] == "V" and "title" not in ch2.attrs
assert f.attrs["sample_period"] == 0.002 and f.attrs["start_time"] == "2026-12-25T06:00:00Z"
)";
    EXPECT_EQ(runPython(script, path), 0);
}

// Files other programs make: plain gzip without shuffle, fixed-length strings, a double dataset.
TEST(Hdf5Capture, FilesWrittenByH5pyAreRead) {
    TempDir dir;
    const std::string path = dir.file("from_h5py.h5");
    // 1001 values in chunks of 100 leave a single value in the eleventh chunk. The steps are
    // 0.001, so value 500 is 0.5. The dataset named other must not disturb the reading.
    const std::string script = R"(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], "w") as f:
    d = f.create_dataset("CH1", data=np.linspace(0, 1, 1001, dtype="<f4"), compression="gzip", chunks=(100,))
    d.attrs["title"] = np.bytes_("fixed_len")
    f.create_dataset("CH3", data=np.array([1.5, -2.25], dtype="<f8"))
    f.attrs["sample_period"] = 0.5
    f.create_dataset("other", data=np.zeros(3))
)";
    ASSERT_EQ(runPython(script, path), 0);
    tl::SampleModel model;
    ASSERT_EQ(tl::hdf5::read(path, model), "");
    ASSERT_EQ(model.trace(0).size(), 1001u);
    EXPECT_FLOAT_EQ(model.trace(0).value(500), 0.5f);
    EXPECT_EQ(model.title(0), "fixed_len");
    ASSERT_EQ(model.trace(2).size(), 2u);
    // -2.25 is exact in both double and float, so the conversion may be checked with plain
    // equality.
    EXPECT_EQ(model.trace(2).value(1), -2.25f);
    // CH2 is absent from the file: its trace stays empty and CH3 keeps its own place.
    EXPECT_EQ(model.trace(1).size(), 0u);
    EXPECT_DOUBLE_EQ(model.samplePeriod(), 0.5);
}
#endif
