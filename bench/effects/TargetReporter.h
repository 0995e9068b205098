//===- bench/effects/TargetReporter.h - Every filter against its targets ---===//
//
// The console report of the catalogue benchmark, followed by one table that
// names every catalogue filter: its still and live medians beside the speed
// targets, then the fastest, median and slowest filter of each kind and how many
// are within target. A filter whose run failed or was filtered out shows as
// such, so a filter can never drop out of the figures unnoticed. Beside each
// time the table gives the process's processor time per run (the counter
// `processorTimeCounter`) when the benchmark reports it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Milliseconds of processor time per run, all threads.
inline constexpr const char* processorTimeCounter = "cpu_ms";

struct SpeedTargets {
    double stillMilliseconds;
    double liveMilliseconds;
};

class TargetReporter final : public benchmark::ConsoleReporter {
public:
    // `filterNames` in catalogue order; benchmarks are named still/<name> and live/<name>.
    TargetReporter(std::vector<std::string> filterNames, SpeedTargets targets);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Timings {
        std::vector<double> iterations; // milliseconds, one per repetition
        double median = -1;             // the reported median, when repeated
        std::vector<double> processorIterations;
        double processorMedian = -1;
        std::string error;
    };

    std::vector<std::string> m_filterNames;
    SpeedTargets m_targets;
    std::map<std::string, Timings> m_timings; // by benchmark name
};
