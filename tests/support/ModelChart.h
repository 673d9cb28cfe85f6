#pragma once
// A main chart with a model of its own, for tests and benchmarks of the chart alone.

#include "SampleModel.h"
#include "ScopeChart.h"

#include <cstdint>

namespace tl::test {

/// The chart drawing `points`, which the test fills as the main window's sample path would.
class ModelChart : public ScopeChart {
public:
    explicit ModelChart(QWidget* parent = nullptr) : ScopeChart(parent) { setModel(points); }

    void appendPoint(int k, float v, std::int32_t label) { points.trace(k).append(v, label); }
    void clearTrace(int k) { points.trace(k).clear(); }
    TraceStore& trace(int k) { return points.trace(k); }

    SampleModel points;
};

} // namespace tl::test
