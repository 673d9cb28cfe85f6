// Raw recordings: what is written reads back block for block; damage stops the reading with a reason.
#include "RawRecordReader.h"
#include "RawRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tl {
namespace {

namespace fs = std::filesystem;

// One expected block, held against the record the reader returns at the same index.
struct Block {
    std::uint64_t timeUs;
    std::vector<std::uint8_t> bytes;
};

// Each test works in a folder of its own, made before it runs and removed with everything in it
// afterwards.
class RawRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("rawrec-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    /// Seeded blocks of 1 … 1024 bytes at increasing times, some sharing a time.
    static std::vector<Block> someBlocks(std::size_t n) {
        // The seed is fixed and the numbers are taken with % instead of a library distribution, so
        // a failing block index means the same block on every run.
        std::mt19937 rng(7);
        std::vector<Block> blocks;
        std::uint64_t t = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Block b;
            // A first draw divisible by 3 adds nothing, so about a third of the blocks repeat the
            // time before them; the others move on by 0 to 4999. The very first block can
            // therefore have time 0, which the damage test has to allow for.
            t += rng() % 3 == 0 ? 0 : rng() % 5000;
            b.timeUs = t;
            // The remainder is 0 to 1023, so the size is 1 to 1024: never empty, and never so long
            // that the writer would cut it and the block indexes would shift.
            b.bytes.resize(1 + rng() % 1024);
            for (auto& x : b.bytes)
                x = static_cast<std::uint8_t>(rng());
            blocks.push_back(std::move(b));
        }
        return blocks;
    }

    // Writes the blocks through the real writer and closes it before returning the path, so the
    // caller reads a finished file. Failures are noted with EXPECT, because ASSERT cannot be used
    // in a function that returns a value.
    std::string record(const char* name, const std::vector<Block>& blocks) const {
        rawrec::Header h{115200, 1766400000000000, "/dev/ttyUSB0"};
        RawRecordWriter w(path(name), h);
        EXPECT_TRUE(w.ok()) << w.error();
        for (const Block& b : blocks)
            w.append(b.bytes.data(), b.bytes.size(), b.timeUs);
        EXPECT_TRUE(w.close()) << w.error();
        return path(name);
    }

    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<std::uint8_t> slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Truncation matters because the damage rows reuse one path: a shorter file must not keep the
    // tail of the one before.
    static void spit(const std::string& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
};

TEST_F(RawRecordTest, BlocksReadBackWithTheirBoundariesTimesAndHeader) {
    const std::vector<Block> blocks = someBlocks(3000); // several 256 KiB writes
    const std::string p = record("a.tlraw", blocks);
    RawRecordReader r(p);
    ASSERT_EQ(r.status(), RawRecordReader::Status::Ok) << r.reason();
    EXPECT_EQ(r.header().baud, 115200u);
    EXPECT_EQ(r.header().startUnixUs, 1766400000000000);
    EXPECT_EQ(r.header().portName, "/dev/ttyUSB0");
    RawRecordReader::Record rec;
    // Records are compared one by one and not as joined bytes, so two blocks merged or one split
    // would fail here.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(r.next(rec), RawRecordReader::Status::Ok) << "block " << i << ": " << r.reason();
        ASSERT_EQ(rec.timeUs, blocks[i].timeUs) << "block " << i;
        ASSERT_EQ(rec.bytes, blocks[i].bytes) << "block " << i;
    }
    // A clean end has its own status and leaves the reason empty; only damage fills it.
    EXPECT_EQ(r.next(rec), RawRecordReader::Status::End);
    EXPECT_TRUE(r.reason().empty());
}

TEST_F(RawRecordTest, AnEmptyRecordingHasItsHeaderAndNoBlocks) {
    const std::string p = record("empty.tlraw", {});
    RawRecordReader r(p);
    RawRecordReader::Record rec;
    EXPECT_EQ(r.next(rec), RawRecordReader::Status::End);
}

// 2500 bytes come back as 1024 + 1024 + 452, and each piece carries the time of the whole block.
TEST_F(RawRecordTest, LongBlocksAreCutAndTimesNeverGoBack) {
    rawrec::Header h;
    RawRecordWriter w(path("long.tlraw"), h);
    std::vector<std::uint8_t> big(2500, 0x24);
    w.append(big.data(), big.size(), 500);
    w.append(big.data(), 10, 100); // clock stepped back: kept at 500
    ASSERT_TRUE(w.close());
    RawRecordReader r(path("long.tlraw"));
    RawRecordReader::Record rec;
    std::vector<std::size_t> sizes;
    while (r.next(rec) == RawRecordReader::Status::Ok) {
        sizes.push_back(rec.bytes.size());
        EXPECT_EQ(rec.timeUs, 500u);
    }
    // The loop stops on any status but Ok, so this check tells a clean end from damage.
    EXPECT_EQ(r.status(), RawRecordReader::Status::End) << r.reason();
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 452, 10}));
}

TEST_F(RawRecordTest, DamageStopsTheReadingAfterTheGoodBlocksWithAReason) {
    const std::vector<Block> blocks = someBlocks(20);
    const std::vector<std::uint8_t> good = slurp(record("good.tlraw", blocks));
    // The port name follows the fixed part of the header, so its length shifts every block. It
    // must be the same name that record() writes.
    const std::size_t header = rawrec::kFixedHeader + std::string("/dev/ttyUSB0").size();
    const std::size_t second = header + rawrec::kRecordHead + blocks[0].bytes.size(); // where block 1 starts

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::size_t goodBlocks;
        const char* reasonHas;
    };
    // The rows patch the file by offset. Byte 8 of the file is the version; within a block the
    // marker is at 0, the length at 1 and 2, the time at 3 to 10, and the bytes start at
    // kRecordHead. A change to the format has to be followed here.
    const std::vector<Case> cases = {
        {"cut in the header", [](auto& f) { f.resize(12); }, 0, "header is cut short"},
        {"not a recording", [](auto& f) { f[0] = 'X'; }, 0, "not a raw recording"},
        {"future version", [](auto& f) { f[8] = 9; }, 0, "version 9"},
        {"cut inside block 1's head", [&](auto& f) { f.resize(second + 5); }, 1, "cut short inside a block"},
        {"cut inside block 1's bytes", [&](auto& f) { f.resize(second + rawrec::kRecordHead + 1); }, 1,
         "cut short inside a block"},
        {"marker of block 1 lost", [&](auto& f) { f[second] = 0x00; }, 1, "does not start"},
        {"length of block 1 zero", [&](auto& f) { f[second + 1] = 0, f[second + 2] = 0; }, 1, "length of 0"},
        {"length of block 1 huge", [&](auto& f) { f[second + 2] = 0x40; }, 1, "impossible"},
        {"time of block 1 before block 0",
         [&](auto& f) {
             // With all eight bytes cleared the time reads as 0, which lies before block 0 only if
             // that block's own time is above 0. The row's expected count turns on this.
             for (int i = 0; i < 8; ++i)
                 f[second + 3 + i] = 0;
         },
         blocks[0].timeUs > 0 ? 1u : 20u, "goes back"},
        {"a byte of block 1 flipped", [&](auto& f) { f[second + rawrec::kRecordHead] ^= 0x10; }, 1, "checksum"},
    };
    for (const Case& c : cases) {
        // Every row damages a fresh copy, so the faults do not add up.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        spit(path("bad.tlraw"), bytes);
        RawRecordReader r(path("bad.tlraw"));
        RawRecordReader::Record rec;
        std::size_t n = 0;
        while (r.next(rec) == RawRecordReader::Status::Ok)
            ASSERT_EQ(rec.bytes, blocks[n++].bytes) << c.name;
        // A count of 20 stands for a row in which nothing goes back in time: the file must then
        // end cleanly, and there is no reason to look at.
        if (c.goodBlocks == 20u) {
            EXPECT_EQ(r.status(), RawRecordReader::Status::End) << c.name;
            continue;
        }
        EXPECT_EQ(n, c.goodBlocks) << c.name;
        EXPECT_EQ(r.status(), RawRecordReader::Status::Damaged) << c.name;
        EXPECT_NE(r.reason().find(c.reasonHas), std::string::npos) << c.name << ": " << r.reason();
        EXPECT_NE(r.reason().find("at byte"), std::string::npos) << c.name << ": " << r.reason();
    }
}

TEST_F(RawRecordTest, AnUnwritableTargetIsReportedNotIgnored) {
    RawRecordWriter w((dir_ / "no-such-folder" / "x.tlraw").string(), {});
    EXPECT_FALSE(w.ok());
    EXPECT_NE(w.error().find("No such file"), std::string::npos) << w.error();
    // The reader opens the file in its constructor, so a missing file shows in the status before
    // any call of next().
    RawRecordReader r((dir_ / "missing.tlraw").string());
    EXPECT_EQ(r.status(), RawRecordReader::Status::Damaged);
}

TEST_F(RawRecordTest, AFullDiskIsReportedWhenTheRecordingEnds) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    RawRecordWriter w("/dev/full", {});
    std::vector<std::uint8_t> block(1000, 1);
    // 300 blocks of 1000 bytes are 300,000 bytes, more than one 256 KiB write of 262,144. The
    // device refuses data while blocks are still being appended, and the error must last until
    // close().
    for (int i = 0; i < 300; ++i)
        w.append(block.data(), block.size(), static_cast<std::uint64_t>(i));
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.error().empty());
}

} // namespace
} // namespace tl
