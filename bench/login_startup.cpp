// Start-up as the user meets it: from starting the program to the end of the
// first paint of its window. The terminal as it ships (app/quantelo: main()'s
// road, the string tables, the session, the settings, the installation id,
// the login form) against a bare Qt program showing a window of the same size
// with one label, both started as processes of their own in the same run,
// offscreen, each in a throw-away home. Goal: at most 2x.
//
// Both are timed to the same moment by one hook preloaded into each
// (support/FirstPaintHook.cpp): it ends the process once the named window has
// painted. The bare program (support/BareQtWindow.cpp) links Qt Widgets only,
// so it loads none of the terminal's code. The secret store is the session's
// own (the one scripts/run-tests starts, or none).

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace quantelo {
namespace {

// Starts the child of the kind (the shipped terminal, or the bare program) in
// a fresh home with the first-paint hook preloaded; answers the wall time to
// its exit, or a negative number when it failed.
double timeChild(const char* kind, int run) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() /
        ("quantelo-startup-" + std::to_string(::getpid()) + "-" + kind + "-" + std::to_string(run));
    std::filesystem::remove_all(home);
    for (const char* sub : {".config", ".local/share", ".cache", "Documents"}) {
        std::filesystem::create_directories(home / sub);
    }
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_", 0) != 0 &&
            text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("LD_PRELOAD=", 0) != 0) {
            env.push_back(text);
        }
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const bool terminal = std::strcmp(kind, "terminal") == 0;
    env.push_back(std::string("LD_PRELOAD=") + QUANTELO_BENCH_FIRST_PAINT_HOOK);
    env.push_back(std::string("QUANTELO_BENCH_FIRST_PAINT=") + (terminal ? "loginWindow" : "bare"));
    std::vector<char*> envp;
    for (std::string& text : env) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::string self = terminal ? QUANTELO_BENCH_TERMINAL : QUANTELO_BENCH_BARE_WINDOW;
    char* argv[] = {self.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(home);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void timeStarts(benchmark::State& state, const char* kind) {
    int run = 0;
    for (auto _ : state) {
        const double seconds = timeChild(kind, run++);
        if (seconds < 0) {
            state.SkipWithError("the child did not paint its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_TerminalStartupToLoginWindow(benchmark::State& state) { timeStarts(state, "terminal"); }
BENCHMARK(BM_TerminalStartupToLoginWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_BareQtWindowStartup(benchmark::State& state) { timeStarts(state, "bare"); }
BENCHMARK(BM_BareQtWindowStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kLoginStartupRatios = {
    {"BM_TerminalStartupToLoginWindow/iterations:10/manual_time",
     "BM_BareQtWindowStartup/iterations:10/manual_time", 2},
};

QUANTELO_BENCH_MAIN_WITH_RATIOS(kLoginStartupRatios)
