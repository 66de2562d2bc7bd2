// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ratio_reporter.h"

#include <algorithm>

namespace {

// The aggregates to prefer, best first.
constexpr const char* kPreferredAggregates[] = { "min", "median", "mean" };

// A run that failed or was skipped has no times to take. Google Benchmark 1.8 replaced the run's
// error flag with the reason it was skipped; whichever the installed version has is read.
template <typename BenchmarkRun> bool skippedOrFailed(const BenchmarkRun& run)
{
    if constexpr (requires(const BenchmarkRun& r) { r.skipped; }) {
        return run.skipped != decltype(run.skipped) {};
    } else {
        return run.error_occurred;
    }
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.iterations <= 0 || skippedOrFailed(run)) {
            continue;
        }
        // What the console shows, in the run's own time unit, brought back to seconds.
        const double multiplier = benchmark::GetTimeUnitMultiplier(run.time_unit);
        const Seconds seconds { run.GetAdjustedRealTime() / multiplier,
            run.GetAdjustedCPUTime() / multiplier };
        Times& t = times[run.run_name.str()];
        if (run.run_type == Run::RT_Iteration) {
            t.runSum.real += seconds.real;
            t.runSum.cpu += seconds.cpu;
            ++t.runs;
        } else {
            t.aggregates[run.aggregate_name] = seconds;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<RatioReporter::Seconds> RatioReporter::secondsPerIteration(
    const std::string& name) const
{
    const auto found = times.find(name);
    if (found == times.end()) {
        return std::nullopt;
    }
    const Times& t = found->second;
    for (const char* aggregate : kPreferredAggregates) {
        const auto a = t.aggregates.find(aggregate);
        if (a != t.aggregates.end()) {
            return a->second;
        }
    }
    if (t.runs == 0) {
        return std::nullopt;
    }
    return Seconds { t.runSum.real / t.runs, t.runSum.cpu / t.runs };
}

benchmark::internal::Benchmark* RatioReporter::withMinimum(
    benchmark::internal::Benchmark* benchmark)
{
    return benchmark->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
