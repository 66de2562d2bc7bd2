#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Console reporter that also remembers the mean real time per iteration of every benchmark, so
// that the program can compare two of them once all have run. Used on the main thread only.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override;

    // Mean seconds per iteration of the benchmark named name, if it ran.
    std::optional<double> secondsPerIteration(const std::string& name) const;

private:
    struct Totals {
        double seconds = 0.0;
        double iterations = 0.0;
    };
    std::map<std::string, Totals> totals;
};
