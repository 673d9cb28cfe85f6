/*
 * Lets the writers read a SampleModel's traces through ChannelSource; the model is held by
 * reference and must outlive this object.
 */
#include "TraceSource.h"

#include "SampleModel.h"

namespace tl {

std::size_t TraceSource::count(int k) const {
    return model_.trace(k).size();
}

void TraceSource::read(int k, std::size_t begin, std::size_t n, float* out) const {
    const TraceStore& t = model_.trace(k);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = t.value(begin + i);
}

double TraceSource::samplePeriod() const {
    return model_.samplePeriod();
}

} // namespace tl
