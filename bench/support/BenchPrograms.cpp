// The main() of a program that holds the benchmarks of many files of bench/
// (QUANTELO_BENCH_ONE_PROGRAM, BenchMain.h): its first argument picks the file
// whose own main() runs, with the remaining arguments; without a file's name
// the benchmarks run as the library's own main() runs them.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace quantelo::bench {
namespace {

std::map<std::string, int (*)(int, char**)>& programEntries() {
    static std::map<std::string, int (*)(int, char**)> entries;
    return entries;
}

} // namespace

bool addProgramEntry(const char* path, int (*main)(int, char**)) {
    std::string name = path;
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    programEntries()[name] = main;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
