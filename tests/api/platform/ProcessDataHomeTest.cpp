#include "support/ProcessDataHome.h"
#include "platform/XdgPaths.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Names the file a test process started by another one reports to.
constexpr const char* kReportVariable = "QUANTELO_TEST_HOME_REPORT";
constexpr const char* kProbeTest = "ProcessDataHomeTest.TheDataConfigurationAndCacheHomesAreTheProcesssOwn";

// The file the first depth panel saves its colours to, which every later panel
// starts from.
fs::path panelDefaults() {
    return fs::path(xdg::applicationSupportFolder()) / "GeneralProperties" /
           "PropertiesMarketDepthTableViewController.json";
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// When another test's process asks (the report variable names a file), this
// one also says where its data home is and whether it was empty, then leaves a
// panel-defaults file behind as a depth panel would.
TEST(ProcessDataHomeTest, TheDataConfigurationAndCacheHomesAreTheProcesssOwn) {
    const fs::path home = test::processDataHome();
    ASSERT_TRUE(fs::is_directory(home)) << home;
    EXPECT_EQ(fs::path(xdg::dataHome()), home / "data");
    EXPECT_EQ(fs::path(xdg::configHome()), home / "config");
    EXPECT_EQ(fs::path(xdg::cacheHome()), home / "cache");
    if (const char* report = std::getenv(kReportVariable)) {
        std::ofstream(report) << home.string() << '\n'
                              << (fs::is_empty(home / "data") ? "empty" : "used") << '\n';
        fs::create_directories(panelDefaults().parent_path());
        std::ofstream(panelDefaults()) << R"({"colours":"the other process's"})";
    }
}

struct Probe {
    int status = -1;
    std::string output;
    fs::path home;
    std::string dataHomeAtStart;
};

// Runs the test above in a new process of this program. Without this
// process's home in its environment it starts as ctest starts every test
// case; with it, as a death test's re-run of the program does.
Probe runProbe(bool inheritHome) {
    const fs::path scratch = test::makeTempDir("process-data-home");
    const fs::path report = scratch / "report.txt";
    const fs::path output = scratch / "output.txt";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const bool home = variable.starts_with(std::string(test::kProcessHomeVariable) + "=");
        if (!variable.starts_with(std::string(kReportVariable) + "=") && (inheritHome || !home)) {
            variables.emplace_back(variable);
        }
    }
    variables.push_back(std::string(kReportVariable) + "=" + report.string());
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + kProbeTest;
    std::vector<char*> argv{program.data(), filter.data(), nullptr};

    Probe probe;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        ::waitpid(child, &probe.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    probe.output = readAll(output);
    std::ifstream lines(report);
    std::string home;
    std::getline(lines, home);
    probe.home = home;
    std::getline(lines, probe.dataHomeAtStart);
    fs::remove_all(scratch);
    return probe;
}

TEST(ProcessDataHomeTest, ASecondTestProcessNeitherSeesNorChangesThisOnesPanelDefaults) {
    const std::string mine = R"({"colours":"this process's"})";
    fs::create_directories(panelDefaults().parent_path());
    std::ofstream(panelDefaults()) << mine;

    const Probe other = runProbe(false);
    EXPECT_TRUE(WIFEXITED(other.status) && WEXITSTATUS(other.status) == 0) << other.output;
    ASSERT_FALSE(other.home.empty()) << other.output;
    EXPECT_NE(other.home, test::processDataHome());
    EXPECT_EQ(other.dataHomeAtStart, "empty");
    EXPECT_FALSE(fs::exists(other.home)) << "left behind when its process ended";
    EXPECT_EQ(readAll(panelDefaults()), mine);
    fs::remove(panelDefaults());
}

TEST(ProcessDataHomeTest, AProcessStartedFromATestSharesItsHomeAndLeavesItInPlace) {
    const Probe rerun = runProbe(true);
    EXPECT_TRUE(WIFEXITED(rerun.status) && WEXITSTATUS(rerun.status) == 0) << rerun.output;
    EXPECT_EQ(rerun.home, test::processDataHome());
    EXPECT_TRUE(fs::is_directory(test::processDataHome() / "data"));
    EXPECT_TRUE(fs::exists(panelDefaults()));
    fs::remove(panelDefaults());
}

} // namespace
} // namespace quantelo
