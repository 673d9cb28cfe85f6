#pragma once
// The ten traces of the main chart as the writers read them.

#include "ChannelSource.h"

namespace tl {

class ScopeChart;

class TraceSource : public ChannelSource {
public:
    explicit TraceSource(const ScopeChart& chart) : chart_(chart) {}
    std::size_t count(int k) const override;
    void read(int k, std::size_t begin, std::size_t n, float* out) const override;

private:
    const ScopeChart& chart_;
};

} // namespace tl
