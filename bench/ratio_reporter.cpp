#include "ratio_reporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.iterations <= 0) {
            continue;
        }
        // What the console shows, in the run's own time unit, brought back to seconds.
        const double seconds
            = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        Times& t = times[run.run_name.str()];
        if (run.run_type == Run::RT_Iteration) {
            t.runSeconds += seconds;
            ++t.runs;
        } else if (run.aggregate_name == "mean") {
            t.meanSeconds = seconds;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::secondsPerIteration(const std::string& name) const
{
    const auto found = times.find(name);
    if (found == times.end()) {
        return std::nullopt;
    }
    const Times& t = found->second;
    if (t.meanSeconds) {
        return t.meanSeconds;
    }
    if (t.runs == 0) {
        return std::nullopt;
    }
    return t.runSeconds / t.runs;
}
