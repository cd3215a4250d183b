#pragma once

// The head of a benchmark program's main(): QUANTELO_BENCH_MAIN(argc, argv) { ... }.
//
// A build for figures makes each file of bench/ a program of its own, and the
// macro is main(). A build with the tests compiles the files into a few
// programs (QUANTELO_BENCH_ONE_PROGRAM), only to show they still compile and
// link: there the macro names a function of the file's own, which the program
// runs when its first argument is the file's name (BenchPrograms.cpp), e.g.
// `bench_application chart_series --benchmark_filter=BM_Series`. Every file's
// benchmarks are registered in such a program, so a run without a filter runs
// those of the other files too.

#if defined(QUANTELO_BENCH_ONE_PROGRAM)

namespace quantelo::bench {

// Adds the main() of the file at path under the file's name; returns true.
bool addProgramEntry(const char* path, int (*main)(int, char**));

} // namespace quantelo::bench

#define QUANTELO_BENCH_JOIN_NAMES(a, b) a##b
#define QUANTELO_BENCH_JOIN(a, b) QUANTELO_BENCH_JOIN_NAMES(a, b)
#define QUANTELO_BENCH_MAIN_NUMBERED(n, argc, argv)                                                          \
    static int QUANTELO_BENCH_JOIN(quanteloBenchMain, n)(int, char**);                                       \
    [[maybe_unused]] static const bool QUANTELO_BENCH_JOIN(quanteloBenchEntry, n) =                          \
        ::quantelo::bench::addProgramEntry(__FILE__, &QUANTELO_BENCH_JOIN(quanteloBenchMain, n));            \
    static int QUANTELO_BENCH_JOIN(quanteloBenchMain, n)(int argc, char** argv)
#define QUANTELO_BENCH_MAIN(argc, argv) QUANTELO_BENCH_MAIN_NUMBERED(__COUNTER__, argc, argv)

#else

#define QUANTELO_BENCH_MAIN(argc, argv) int main(int argc, char** argv)

#endif
