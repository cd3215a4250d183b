#pragma once

// A main() for benchmark programs that measure project code next to an anchor
// (the fastest known way to do the same work) in the same run: after the
// ordinary console output it prints, for each pair, the project's time over
// the anchor's: CPU time per iteration, or wall time for benchmarks timed by
// wall clock (names ending in "/real_time" or "/manual_time"), whose work
// spans threads. With --benchmark_repetitions the medians are compared.
//
// Use: define the pairs, then QUANTELO_BENCH_MAIN_WITH_RATIOS(pairs).

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::bench {

struct RatioPair {
    const char* project; // benchmark name, as registered
    const char* anchor;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            // CPU time: on a shared machine it counts only the time this process
            // ran. Wall time where the benchmark asked for it: its work spans threads.
            const bool wall = endsWith(name, "/real_time") || endsWith(name, "/manual_time");
            const double ns =
                (wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * unitToNs(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians_[name] = ns;
                }
            } else {
                // Single runs; with repetitions the median replaces them.
                singles_[name].push_back(ns);
            }
        }
    }

    // The median time per iteration of a benchmark in ns; negative when it did not run.
    double timeOf(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) {
            return it->second;
        }
        if (auto it = singles_.find(name); it != singles_.end() && !it->second.empty()) {
            return it->second.front();
        }
        return -1;
    }

private:
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    static double unitToNs(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
        }
        return 1;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> singles_;
};

inline int runWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool header = false;
    for (const RatioPair& pair : pairs) {
        const double project = reporter.timeOf(pair.project);
        const double anchor = reporter.timeOf(pair.anchor);
        if (project <= 0 || anchor <= 0) {
            continue;
        }
        if (!header) {
            std::printf("\n%-48s %-40s %10s %10s %7s\n", "project", "anchor", "project", "anchor", "ratio");
            header = true;
        }
        std::printf("%-48s %-40s %8.1fns %8.1fns %7.2f\n", pair.project, pair.anchor, project, anchor,
                    project / anchor);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace quantelo::bench

#if defined(QUANTELO_BENCH_ONE_PROGRAM)

namespace quantelo::bench {

// Keeps a file's pairs for the program's listing, which fails on a pair that
// names no registered benchmark (BenchPrograms.cpp); returns true.
bool addRatioPairs(const char* path, const std::vector<RatioPair>& pairs);

} // namespace quantelo::bench

#define QUANTELO_BENCH_MAIN_WITH_RATIOS(pairs)                                                               \
    [[maybe_unused]] static const bool QUANTELO_BENCH_JOIN(quanteloBenchPairs, __COUNTER__) =                \
        ::quantelo::bench::addRatioPairs(__FILE__, pairs);                                                   \
    QUANTELO_BENCH_MAIN(argc, argv) { return ::quantelo::bench::runWithRatios(argc, argv, pairs); }

#else

#define QUANTELO_BENCH_MAIN_WITH_RATIOS(pairs)                                                               \
    QUANTELO_BENCH_MAIN(argc, argv) { return ::quantelo::bench::runWithRatios(argc, argv, pairs); }

#endif
