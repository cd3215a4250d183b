// The main() of a program that holds the benchmarks of many files of bench/
// (QUANTELO_BENCH_ONE_PROGRAM, BenchMain.h): its first argument picks the file
// whose own main() runs, with the remaining arguments; without a file's name
// the benchmarks run as the library's own main() runs them. Listed
// (--benchmark_list_tests), the program also checks that every file's ratio
// pairs name benchmarks it registered: a renamed benchmark would otherwise
// drop its ratio from the figures without a word.

#include "BenchMain.h"
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo::bench {
namespace {

std::map<std::string, int (*)(int, char**)>& programEntries() {
    static std::map<std::string, int (*)(int, char**)> entries;
    return entries;
}

std::vector<std::pair<std::string, std::vector<RatioPair>>>& ratioPairs() {
    static std::vector<std::pair<std::string, std::vector<RatioPair>>> pairs;
    return pairs;
}

std::string fileName(const char* path) {
    std::string name = path;
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

bool listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--benchmark_list_tests" || argument == "--benchmark_list_tests=true") {
            return true;
        }
    }
    return false;
}

// A pair's name is a registered benchmark's, or the start of those made from
// it with arguments ("BM_Build" for "BM_Build/100").
bool registered(const std::set<std::string>& names, const std::string& name) {
    if (names.count(name) != 0) {
        return true;
    }
    const std::string withArguments = name + "/";
    const auto it = names.lower_bound(withArguments);
    return it != names.end() && it->rfind(withArguments, 0) == 0;
}

} // namespace

bool addProgramEntry(const char* path, int (*main)(int, char**)) {
    programEntries()[fileName(path)] = main;
    return true;
}

bool addRatioPairs(const char* path, const std::vector<RatioPair>& pairs) {
    ratioPairs().emplace_back(fileName(path), pairs);
    return true;
}

} // namespace quantelo::bench

int main(int argc, char** argv) {
    if (argc >= 2) {
        const auto& entries = quantelo::bench::programEntries();
        if (const auto it = entries.find(argv[1]); it != entries.end()) {
            argv[1] = argv[0];
            return it->second(argc - 1, argv + 1);
        }
    }
    const bool lists = quantelo::bench::listing(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!lists) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    std::ostringstream listed;
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&listed);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout << listed.str() << std::flush;
    std::set<std::string> names;
    std::istringstream lines(listed.str());
    for (std::string line; std::getline(lines, line);) {
        names.insert(line);
    }
    int unknown = 0;
    for (const auto& [file, pairs] : quantelo::bench::ratioPairs()) {
        for (const quantelo::bench::RatioPair& pair : pairs) {
            for (const char* name : {pair.project, pair.anchor}) {
                if (!quantelo::bench::registered(names, name)) {
                    std::fprintf(stderr, "%s: the ratio pair's %s is no registered benchmark\n", file.c_str(),
                                 name);
                    ++unknown;
                }
            }
        }
    }
    return unknown == 0 ? 0 : 1;
}
