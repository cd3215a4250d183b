#pragma once

// A main() for benchmark programs that measure project code next to an anchor
// (the fastest known way to do the same work) in the same run: after the
// ordinary console output it prints, for each pair, the project's time over
// the anchor's: CPU time per iteration, or wall time for benchmarks timed by
// wall clock (names ending in "/real_time" or "/manual_time"), whose work
// spans threads. With --benchmark_repetitions the medians are compared.
// Each ratio is printed beside its pair's goal, the most the file's header
// allows it ("-" for a pair the header sets none, e.g. a floor reported
// beside the anchor), and "ok" or "OVER".
//
// --ratio_pairs_only runs only the benchmarks the pairs name (and lists a
// pair one of whose benchmarks did not run as "not-run"): what
// `scripts/run-bench-once --pairs` runs in every program.
//
// Use: define the pairs, then QUANTELO_BENCH_MAIN_WITH_RATIOS(pairs).

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::bench {

struct RatioPair {
    const char* project; // benchmark name, as registered
    const char* anchor;
    // The most the header's goal allows project / anchor; 0 where it states none.
    double goal = 0;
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

// The benchmark filter that selects exactly the benchmarks the pairs name
// (or those made from them with arguments: "BM_Build" for "BM_Build/100").
inline std::string ratioPairsFilter(const std::vector<RatioPair>& pairs) {
    std::string names;
    std::set<std::string> seen;
    for (const RatioPair& pair : pairs) {
        for (const char* name : {pair.project, pair.anchor}) {
            if (!seen.insert(name).second) {
                continue;
            }
            if (!names.empty()) {
                names += '|';
            }
            for (const char* c = name; *c != '\0'; ++c) {
                if (std::strchr("[]\\.^$*+?(){}|", *c) != nullptr) {
                    names += '\\';
                }
                names += *c;
            }
        }
    }
    return "^(" + names + ")(/.*)?$";
}

inline int runWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    // --ratio_pairs_only becomes the filter of the pairs' benchmarks.
    bool pairsOnly = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--ratio_pairs_only" || argument == "--ratio_pairs_only=true") {
            pairsOnly = true;
            continue;
        }
        if (argument.rfind("--ratio_pairs_only", 0) != 0) {
            arguments.push_back(argv[i]);
        }
    }
    std::string filter;
    if (pairsOnly) {
        for (char* argument : arguments) {
            if (std::string(argument).rfind("--benchmark_filter", 0) == 0) {
                std::fprintf(stderr, "--ratio_pairs_only sets the filter: give no --benchmark_filter\n");
                return 1;
            }
        }
        filter = "--benchmark_filter=" + ratioPairsFilter(pairs);
        arguments.push_back(filter.data());
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool header = false;
    for (const RatioPair& pair : pairs) {
        const double project = reporter.timeOf(pair.project);
        const double anchor = reporter.timeOf(pair.anchor);
        const bool ran = project > 0 && anchor > 0;
        if (!ran && !pairsOnly) {
            continue;
        }
        if (!header) {
            std::printf("\n%-48s %-40s %12s %12s %7s %6s %s\n", "project", "anchor", "project", "anchor",
                        "ratio", "goal", "verdict");
            header = true;
        }
        char goal[16] = "-";
        if (pair.goal > 0) {
            std::snprintf(goal, sizeof goal, "%.2f", pair.goal);
        }
        if (!ran) {
            std::printf("%-48s %-40s %12s %12s %7s %6s %s\n", pair.project, pair.anchor, "-", "-", "-", goal,
                        "not-run");
            continue;
        }
        const double ratio = project / anchor;
        const char* verdict = pair.goal <= 0 ? "-" : ratio <= pair.goal ? "ok" : "OVER";
        std::printf("%-48s %-40s %10.1fns %10.1fns %7.2f %6s %s\n", pair.project, pair.anchor, project,
                    anchor, ratio, goal, verdict);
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
