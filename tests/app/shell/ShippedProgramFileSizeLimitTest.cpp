// The shipped program started with a file-size limit of nothing, as
// `prlimit --fsize=0` starts it: every write it makes fails (its log, Qt's
// caches, the settings), and none of them ends the run. It reaches its
// login window and its logon check, which ends it for want of a login on
// its input; a write past the limit that raised SIGXFSZ would have killed
// it before.
//
// The run has no runtime folder (XDG_RUNTIME_DIR unset, as under su or
// cron) and its standard error is a file: Qt's warning about the folder is
// the program's first write, made while Qt starts, before the terminal's
// own start. So the signal must be ignored from main's first line on, not
// only from the terminal's start.

#include "support/ChildRun.h"
#include "support/Patience.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace quantelo {
namespace {

TEST(ShippedProgramFileSizeLimitTest, UnderALimitOfNothingItReachesItsLogonCheck) {
#ifndef QUANTELO_TERMINAL_EXECUTABLE
    GTEST_SKIP() << "a sanitizer build: the shipped program carries no suppressions";
#else
    const std::filesystem::path home = test::makeTempDir("file-size-limit-start");
    for (const char* folder : {".config", ".local/share", ".cache", "Documents"}) {
        std::filesystem::create_directories(home / folder);
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view held(*entry);
        bool replaced = false;
        for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                                 "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="}) {
            replaced = replaced || held.rfind(name, 0) == 0;
        }
        if (!replaced) {
            environment.emplace_back(held);
        }
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    environment.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    environment.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    const test::ChildRun run =
        test::runChild("/usr/bin/prlimit",
                       {"--fsize=0", QUANTELO_TERMINAL_EXECUTABLE, "-platform", "offscreen", "--logon-check"},
                       environment, (home / "output.txt").string(), test::patience(std::chrono::minutes(2)));
    EXPECT_NE(run.exitCode, -1) << "the run was ended by a signal: " << run.output;
    EXPECT_EQ(run.exitCode, 1) << "the logon check's end for want of a login: " << run.output;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
#endif
}

} // namespace
} // namespace quantelo
