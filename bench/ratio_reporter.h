// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Console reporter that also remembers the time per iteration of every benchmark, so that the
// program can compare two of them once all have run. Used on the main thread only.
//
// Of the figures a benchmark reports, it keeps the most telling for a machine that other work
// shares: the "min" aggregate if the benchmark computes one (see withMinimum), else the "median",
// else the "mean", else the average of the runs reported.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    struct Seconds {
        double real; // wall-clock seconds per iteration
        double cpu; // CPU seconds per iteration of the benchmark's thread
    };

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the benchmark named name, if it ran.
    std::optional<Seconds> secondsPerIteration(const std::string& name) const;

    // Adds the "min" aggregate over repetitions to benchmark.
    static benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* benchmark);

private:
    struct Times {
        Seconds runSum { 0.0, 0.0 }; // sum over the reported runs of their time per iteration
        int runs = 0;
        std::map<std::string, Seconds> aggregates; // by aggregate name
    };
    std::map<std::string, Times> times;
};
