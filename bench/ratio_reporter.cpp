#include "ratio_reporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Repetitions are summed; aggregates (mean, median, ...) would count them twice.
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            Totals& t = totals[run.benchmark_name()];
            t.seconds += run.real_accumulated_time;
            t.iterations += static_cast<double>(run.iterations);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::secondsPerIteration(const std::string& name) const
{
    const auto found = totals.find(name);
    if (found == totals.end()) {
        return std::nullopt;
    }
    return found->second.seconds / found->second.iterations;
}
