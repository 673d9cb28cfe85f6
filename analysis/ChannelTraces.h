#pragma once
// Where an analysis window reads its channels: the data model, or whatever owns the traces.

#include "SampleModel.h"

#include <functional>

namespace tl {

struct ChannelTraces {
    std::function<const TraceStore&(int)> trace; ///< trace k, 0..9
    std::function<double()> samplePeriod = [] { return 0.0; };

    static ChannelTraces of(const SampleModel& model) {
        return {[&model](int k) -> const TraceStore& { return model.trace(k); },
                [&model] { return model.samplePeriod(); }};
    }
};

} // namespace tl
