#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Console reporter that also remembers the real time per iteration of every benchmark, so that
// the program can compare two of them once all have run. Used on the main thread only.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the benchmark named name, if it ran: the mean over repetitions
    // when they were aggregated, else the average of the runs reported.
    std::optional<double> secondsPerIteration(const std::string& name) const;

private:
    struct Times {
        double runSeconds = 0.0; // sum over the reported runs of their time per iteration
        int runs = 0;
        std::optional<double> meanSeconds; // the "mean" aggregate, if repetitions were asked for
    };
    std::map<std::string, Times> times;
};
