#pragma once

// A disk that refuses to take more, in a test that needs no root and no
// filesystem of its own: while a FileSizeLimit lives, no file of the process
// may grow past the given size (RLIMIT_FSIZE). The limit holds for every
// thread of the process and for the children it starts, and for a capture of
// standard output or error into a file too (PipedStandardError takes one
// that is not). The limit leaves the file-size signal (SIGXFSZ) as the
// process has it: the terminal's run ignores it, so that a write beyond the
// limit fails with EFBIG as one on a full disk fails with ENOSPC; a test of
// a part of the terminal that runs no terminal sets it as the run does, with
// a FileSizeSignalAsTheTerminalSetsIt.

#include "platform/FileSizeSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quantelo::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit_), 0);
        rlimit limit = previousLimit_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previousLimit_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
};

// The file-size signal as the terminal's run sets it
// (keepFileSizeLimitFromEndingTheRun), while alive; then as it was.
class FileSizeSignalAsTheTerminalSetsIt {
public:
    FileSizeSignalAsTheTerminalSetsIt() {
        EXPECT_EQ(sigaction(SIGXFSZ, nullptr, &previous_), 0);
        EXPECT_TRUE(keepFileSizeLimitFromEndingTheRun());
    }
    ~FileSizeSignalAsTheTerminalSetsIt() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalAsTheTerminalSetsIt(const FileSizeSignalAsTheTerminalSetsIt&) = delete;
    FileSizeSignalAsTheTerminalSetsIt& operator=(const FileSizeSignalAsTheTerminalSetsIt&) = delete;

private:
    struct sigaction previous_ {};
};

// Standard error (the error log) taken into a pipe while alive: unlike a
// capture into a file, it holds what is written under a FileSizeLimit. For
// a few lines; text() ends the capture.
class PipedStandardError {
public:
    PipedStandardError() {
        std::fflush(stderr);
        EXPECT_EQ(pipe(ends_), 0);
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        fcntl(ends_[1], F_SETFL, O_NONBLOCK);
        saved_ = dup(STDERR_FILENO);
        dup2(ends_[1], STDERR_FILENO);
    }
    ~PipedStandardError() { text(); }
    PipedStandardError(const PipedStandardError&) = delete;
    PipedStandardError& operator=(const PipedStandardError&) = delete;

    std::string text() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            close(ends_[1]);
            char buffer[4096];
            for (ssize_t got = 0; (got = read(ends_[0], buffer, sizeof buffer)) > 0;) {
                text_.append(buffer, static_cast<std::size_t>(got));
            }
            close(ends_[0]);
        }
        return text_;
    }

private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
    std::string text_;
};

} // namespace quantelo::test
