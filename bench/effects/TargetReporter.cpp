//===- bench/effects/TargetReporter.cpp - Every filter against its targets -===//

#include "TargetReporter.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Converts the run's adjusted real time, given in the run's own time unit, to milliseconds.
// Dividing by the unit's multiplier gives seconds, then times 1e3: 2.5 in kMillisecond (multiplier
// 1e3) gives 2.5/1e3*1e3 = 2.5.
double milliseconds(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
}

// Works on its own copy, so sorting leaves the caller's order alone; every caller passes a
// non-empty vector. An even count averages the two middle values: {4, 1, 3, 2} sorts to {1, 2, 3,
// 4}, middle = 2, result (2 + 3) / 2 = 2.5.
double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The figures of one kind (still or live) across the table; only filters that produced a time are
// added.
struct Summary {
    std::vector<std::pair<double, std::string>> measured; // (ms, filter)
    int withinTarget = 0;
};

// filterCount is the whole catalogue, not just the measured filters, so a filter that failed or
// did not run still counts in "N of M". Pairs sort by time and then by name, so ties pick the
// alphabetically first filter as fastest.
void printSummary(const char* kind, const Summary& summary, double target, int filterCount) {
    if (summary.measured.empty()) {
        std::printf("%s: no filter measured\n", kind);
        return;
    }
    auto sorted = summary.measured;
    std::sort(sorted.begin(), sorted.end());
    const auto& fastest = sorted.front();
    const auto& slowest = sorted.back();
    std::vector<double> values;
    for (const auto& entry : sorted)
        values.push_back(entry.first);
    std::printf("%s: fastest %.2f ms (%s), median %.2f ms, slowest %.2f ms (%s); "
                "%d of %d within %.0f ms\n",
                kind, fastest.first, fastest.second.c_str(), medianOf(values), slowest.first,
                slowest.second.c_str(), summary.withinTarget, filterCount, target);
}

} // namespace

TargetReporter::TargetReporter(std::vector<std::string> filterNames, SpeedTargets targets)
    : benchmark::ConsoleReporter(OO_Tabular), m_filterNames(std::move(filterNames)),
      m_targets(targets) {
}

// Keys each run by its benchmark name, e.g. "still/<name>". An error wins over any time. Plain
// iterations add one entry per repetition, while of the aggregates only the median is kept; mean
// and stddev rows are ignored.
void TargetReporter::ReportRuns(const std::vector<Run>& reports) {
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        Timings& timings = m_timings[run.run_name.function_name];
        const auto processor = run.counters.find(processorTimeCounter);
        const bool hasProcessor = processor != run.counters.end();
        if (run.error_occurred) {
            timings.error = run.error_message;
        } else if (run.run_type == Run::RT_Iteration) {
            timings.iterations.push_back(milliseconds(run));
            if (hasProcessor)
                timings.processorIterations.push_back(processor->second.value);
        } else if (run.aggregate_name == "median") {
            timings.median = milliseconds(run);
            if (hasProcessor)
                timings.processorMedian = processor->second.value;
        }
    }
}

// The console report is finished first, so the table follows it.
void TargetReporter::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    // Picks a filter's time in this order: not run, failed, the reported median, the median of the
    // repetitions, else "no time". A median of -1 means none was reported. Each miss leaves a
    // reason in note for the table's notes column.
    auto timeOf = [&](const std::string& name, std::string& note) -> std::optional<double> {
        const auto found = m_timings.find(name);
        if (found == m_timings.end()) {
            note = "not run";
            return std::nullopt;
        }
        const Timings& timings = found->second;
        if (!timings.error.empty()) {
            note = "failed: " + timings.error;
            return std::nullopt;
        }
        if (timings.median >= 0)
            return timings.median;
        if (!timings.iterations.empty())
            return medianOf(timings.iterations);
        note = "no time";
        return std::nullopt;
    };
    // Uses the same median-before-repetitions order as timeOf but gives no reason; a missing
    // counter just prints "-".
    auto processorTimeOf = [&](const std::string& name) -> std::optional<double> {
        const auto found = m_timings.find(name);
        if (found == m_timings.end())
            return std::nullopt;
        if (found->second.processorMedian >= 0)
            return found->second.processorMedian;
        if (!found->second.processorIterations.empty())
            return medianOf(found->second.processorIterations);
        return std::nullopt;
    };

    std::printf("\n%-20s %10s %10s %10s %10s   (targets: still <= %.0f ms, live <= %.0f ms; "
                "cpu: processor time of all threads)\n",
                "filter", "still ms", "still cpu", "live ms", "live cpu",
                m_targets.stillMilliseconds, m_targets.liveMilliseconds);
    Summary still;
    Summary live;
    for (const std::string& name : m_filterNames) {
        std::string notes;
        // An absent time prints as "-", anything else with two decimals.
        auto format = [](std::optional<double> milliseconds) {
            if (!milliseconds)
                return std::string("-");
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", *milliseconds);
            return std::string(text);
        };
        // A time exactly on target counts as within it: with the still target 3, 3.00 counts,
        // while 3.01 adds "still over target;" to the notes.
        auto column = [&](const char* kind, double target, Summary& summary) {
            std::string note;
            const auto time = timeOf(std::string(kind) + "/" + name, note);
            if (!time) {
                notes += std::string(" ") + kind + " " + note + ";";
                return std::string("-");
            }
            summary.measured.emplace_back(*time, name);
            if (*time <= target)
                ++summary.withinTarget;
            else
                notes += std::string(" ") + kind + " over target;";
            return format(time);
        };
        const std::string stillTime = column("still", m_targets.stillMilliseconds, still);
        const std::string liveTime = column("live", m_targets.liveMilliseconds, live);
        std::printf("%-20s %10s %10s %10s %10s  %s\n", name.c_str(), stillTime.c_str(),
                    format(processorTimeOf("still/" + name)).c_str(), liveTime.c_str(),
                    format(processorTimeOf("live/" + name)).c_str(), notes.c_str());
    }
    // Every catalogue name counts here, whether or not its benchmarks ran.
    const int count = static_cast<int>(m_filterNames.size());
    printSummary("still", still, m_targets.stillMilliseconds, count);
    printSummary("live", live, m_targets.liveMilliseconds, count);
}
