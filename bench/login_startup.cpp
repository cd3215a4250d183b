// Start-up as the user meets it: from starting the program to the end of the
// first paint of its window. The terminal (main()'s road: the string tables,
// the session, the settings, the installation id, the login form) against a
// bare Qt program showing a window of the same size with one label, both
// started as processes of their own in the same run, offscreen, each in a
// throw-away home. Goal: at most 2x.
//
// The terminal's child is this program started with "--child terminal"; the
// bare one is a separate program linking Qt Widgets only (support/
// BareQtWindow.cpp), so it loads none of the terminal's code. Each child
// exits once its window has painted. The secret store is the session's own
// (the one scripts/run-tests starts, or none).

#include "platform/UserDefaults.h"
#include "shell/Application.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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

// Ends the process as soon as a paint of the watched window has finished.
class ExitAfterFirstPaint final : public QObject {
public:
    explicit ExitAfterFirstPaint(QString windowName) : windowName_(std::move(windowName)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->objectName() == windowName_ && !seen_) {
                seen_ = true;
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString windowName_;
    bool seen_ = false;
};

int runTerminalChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quantelo"));
    QApplication::setOrganizationName(QStringLiteral("Quantelo"));
    ExitAfterFirstPaint watch(QStringLiteral("loginWindow"));
    app.installEventFilter(&watch);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    UserDefaults defaults(home + "/defaults.json");
    return runApplication(defaults);
}

// Starts the child of the kind (this program for the terminal, the bare
// program beside it otherwise) in a fresh home; answers the wall time to its
// exit, or a negative number when it failed.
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
            text.rfind("QT_QPA_PLATFORM=", 0) != 0) {
            env.push_back(text);
        }
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& text : env) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    const bool terminal = std::strcmp(kind, "terminal") == 0;
    const std::filesystem::path selfPath = std::filesystem::read_symlink("/proc/self/exe");
    std::string self =
        terminal ? selfPath.string() : (selfPath.parent_path() / "bench_bare_qt_window").string();
    std::string flag = "--child";
    std::string kindText = kind;
#if defined(QUANTELO_BENCH_ONE_PROGRAM)
    // A program of many files' benchmarks runs this file's main() by its name.
    std::string entry = "login_startup";
    char* terminalArgv[] = {self.data(), entry.data(), flag.data(), kindText.data(), nullptr};
#else
    char* terminalArgv[] = {self.data(), flag.data(), kindText.data(), nullptr};
#endif
    char* bareArgv[] = {self.data(), nullptr};
    char** argv = terminal ? terminalArgv : bareArgv;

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
     "BM_BareQtWindowStartup/iterations:10/manual_time"},
};

QUANTELO_BENCH_MAIN(argc, argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "terminal") == 0) {
        return quantelo::runTerminalChild(argc, argv);
    }
    return quantelo::bench::runWithRatios(argc, argv, kLoginStartupRatios);
}
