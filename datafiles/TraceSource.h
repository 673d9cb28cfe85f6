#pragma once
// The ten traces of the capture's model as the writers read them.

#include "ChannelSource.h"

namespace tl {

class SampleModel;

class TraceSource : public ChannelSource {
public:
    explicit TraceSource(const SampleModel& model) : model_(model) {}
    std::size_t count(int k) const override;
    void read(int k, std::size_t begin, std::size_t n, float* out) const override;
    double samplePeriod() const override;

private:
    const SampleModel& model_;
};

} // namespace tl
