// memoryBytes() against what the heap really hands out: this file replaces the global operator new so
// the test binary counts every live allocation.
#include "PackedValues.h"
#include "TraceStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>

namespace {

// Constant-initialized, so the counter is ready before any dynamic initializer allocates; atomic
// because operator new can run on any thread.
std::atomic<std::size_t> liveBytes{0};

// Adds the usable size of the block, not the requested n, because release() can ask the heap for
// that same figure later. A request for 0 bytes becomes 1, since malloc(0) may return null and
// would be taken here for a failure.
void* counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    liveBytes += malloc_usable_size(p);
    return p;
}

// Deleting null is legal and changes nothing. The size has to be read before free(), after which
// the block may no longer be queried.
void release(void* p) noexcept {
    if (!p)
        return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
// The size passed in is ignored: release() gets from the heap the same figure that counted()
// added, so sized and unsized deletes balance alike.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace {

using tl::TraceStore;

// The function pointer takes a point's index and returns its value; the lambdas in the table
// convert to it because they capture nothing.
struct MemoryCase {
    const char* name;
    float (*at)(std::size_t);
};

class StoreMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(StoreMemory, MemoryBytesIsWhatTheHeapHolds) {
    const std::size_t n = 40 * tl::PackedValues::kChunkSize + 1234;
    { // the packer's per-thread scratch is made on the first packing and kept: not the store's
        TraceStore warm;
        for (std::size_t i = 0; i < 3 * tl::PackedValues::kChunkSize; ++i)
            warm.append(GetParam().at(i), 0);
    }
    // Read after the warm-up and before the store is made, so the TraceStore object itself counts
    // as held.
    const std::size_t before = liveBytes;
    auto store = std::make_unique<TraceStore>();
    for (std::size_t i = 0; i < n; ++i)
        store->append(GetParam().at(i), std::int32_t(i));
    // The held bytes go into a local first, which keeps what the expectations allocate out of the
    // figure. The report may fall short by less than 5 % but may not exceed the heap: with
    // 1,000,000 bytes held, it must be above 950,000 and at most 1,000,000.
    auto expectHonest = [&](const char* when) {
        const double held = double(liveBytes - before);
        const double reported = double(store->memoryBytes());
        EXPECT_GT(reported, 0.95 * held) << GetParam().name << " " << when << ": held " << held << ", reported "
                                         << reported;
        EXPECT_LE(reported, held) << GetParam().name << " " << when;
    };
    expectHonest("after the appends");
    for (std::size_t i = 0; i < n; ++i) // every packed chunk unpacked once: the cache fills
        (void)store->value(i);
    expectHonest("with the cache full");
    store.reset();
    // Exact, not approximate: a single block that outlives the store fails here.
    EXPECT_EQ(liveBytes.load(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreMemory,
                         ::testing::Values(MemoryCase{"constant", [](std::size_t) { return 1.f; }},
                                           MemoryCase{"adc_counts",
                                                      [](std::size_t i) {
                                                          return std::round(2000.f +
                                                                            900.f * std::sin(float(i) * 1e-3f) +
                                                                            float((i * 2654435761u) >> 29));
                                                      }},
                                           MemoryCase{"incompressible",
                                                      [](std::size_t i) {
                                                          // The low 32 bits of the mix become the float's bit
                                                          // pattern, so NaNs and infinities can occur too.
                                                          // Below i = 128 the second term is 0; i = 1 gives
                                                          // the bits 2654435761.
                                                          return std::bit_cast<float>(
                                                              std::uint32_t(i * 2654435761u ^ (i >> 7) * 40503u));
                                                      }}),
                         [](const ::testing::TestParamInfo<MemoryCase>& p) { return std::string(p.param.name); });

} // namespace
