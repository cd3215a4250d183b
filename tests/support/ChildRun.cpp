#include "support/ChildRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quantelo::test {

namespace {

// Waits for the child to end, at most `limit`: answers whether it did (and
// then has reaped it into `status`).
bool waitForChild(pid_t pid, std::chrono::milliseconds limit, int& status) {
    // The child's pid file descriptor becomes readable when it ends.
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        int polled = 0;
        do {
            polled = ::poll(&ended, 1, static_cast<int>(limit.count()));
        } while (polled < 0 && errno == EINTR);
        ::close(handle);
        if (polled <= 0) {
            return false;
        }
    }
    // Reaped here (at once, when the descriptor said it ended; a kernel
    // without pid descriptors waits without a limit).
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    return reaped == pid;
}

} // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& output,
                  std::chrono::milliseconds limit) {
    ChildRun run;
    // A shard's variables would keep the child from the one test its filter
    // names, when the parent runs as a shard of its program.
    std::vector<std::string> entries;
    for (const std::string& entry : environment) {
        if (entry.rfind("GTEST_TOTAL_SHARDS=", 0) != 0 && entry.rfind("GTEST_SHARD_INDEX=", 0) != 0 &&
            entry.rfind("GTEST_SHARD_STATUS_FILE=", 0) != 0) {
            entries.push_back(entry);
        }
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        run.output = std::string("the child did not start: ") + std::strerror(failed) + "\n";
        return run;
    }
    int status = 0;
    if (!waitForChild(pid, limit, status)) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.output = "the child did not end in time\n";
        status = -1;
    }
    std::ifstream file(output);
    run.output.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (status != -1 && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

std::string currentTestFilter() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) {
        return std::string();
    }
    return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

} // namespace quantelo::test
