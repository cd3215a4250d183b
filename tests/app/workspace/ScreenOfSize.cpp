#include "ScreenOfSize.h"

#include "support/Patience.h"
#include "support/ProcessDataHome.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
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
#include <vector>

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

// Runs the program with the arguments and the environment ("NAME=value"
// entries), its standard output and error into the file at `output`. Started
// with posix_spawn, which ThreadSanitizer follows: QProcess starts a child
// with a raw clone sharing this process's memory until the child's exec, and
// the checker's calls made in the child on the parent's stack show as races.
ScreenRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                   const QStringList& environment, const std::string& output,
                   std::chrono::milliseconds limit) {
    ScreenRun run;
    std::vector<std::string> entries;
    for (const QString& entry : environment) {
        entries.push_back(entry.toStdString());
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

} // namespace

bool onScreenOfSize(int width, int height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->geometry().size() == QSize(width, height);
}

ScreenRun rerunOnScreenOfSize(int width, int height) {
    ScreenRun run;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir folder;
    if (test == nullptr || !folder.isValid()) {
        run.output = "no current test or no temporary folder";
        return run;
    }
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    {
        std::ofstream file(config.toStdString());
        file << "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": "
                "[{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": "
             << width << ", \"height\": " << height
             << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    // The child makes a home of its own and removes it when it ends.
    environment.remove(QString::fromLatin1(kProcessHomeVariable));
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const std::string output = folder.filePath(QStringLiteral("output.txt")).toStdString();
    const auto limit = patience(std::chrono::minutes(2));
    run = runChild(QCoreApplication::applicationFilePath().toStdString(), {filter.toStdString()},
                   environment.toStringList(), output, limit);
    return run;
}

} // namespace quantelo::test
