#pragma once
// What the data-file writers read: the values of ten channels, in append order.

#include <array>
#include <cstddef>
#include <vector>

namespace tl {

/// Ten channels (index 0 = channel 1). read() may be called from several threads at once while the
/// writer runs; the source must not change during a write.
class ChannelSource {
public:
    static constexpr int kChannels = 10;
    virtual ~ChannelSource() = default;
    virtual std::size_t count(int k) const = 0;
    /// Copies values [begin, begin + n) of channel k to out.
    virtual void read(int k, std::size_t begin, std::size_t n, float* out) const = 0;
    /// Seconds between samples, written into the files that have room for it; 0 when unknown.
    virtual double samplePeriod() const { return 0; }

    std::size_t total() const {
        std::size_t t = 0;
        for (int k = 0; k < kChannels; ++k)
            t += count(k);
        return t;
    }
};

/// Channels held in vectors (tests, benchmarks, the loader's round trips).
class VectorChannelSource : public ChannelSource {
public:
    std::array<std::vector<float>, kChannels> channels;
    double period = 0;
    double samplePeriod() const override { return period; }
    std::size_t count(int k) const override { return channels[static_cast<std::size_t>(k)].size(); }
    void read(int k, std::size_t begin, std::size_t n, float* out) const override {
        const float* src = channels[static_cast<std::size_t>(k)].data() + begin;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = src[i];
    }
};

} // namespace tl
