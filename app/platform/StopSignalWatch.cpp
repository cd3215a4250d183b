#include "platform/StopSignalWatch.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quantelo {

namespace {

constexpr std::array<int, 3> kStopSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end of the live watch; -1 without one. Read by the handler.
std::atomic<int> gWriteEnd{-1};
std::array<struct sigaction, kStopSignals.size()> gEarlier{};

extern "C" void writeStopSignal(int signal) {
    // Only what is safe in a signal handler: one write, errno kept.
    const int saved = errno;
    const int end = gWriteEnd.load(std::memory_order_acquire);
    if (end >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(end, &number, 1);
    }
    errno = saved;
}

} // namespace

StopSignalWatch::StopSignalWatch(std::function<void(int signal)> stop, QObject* parent)
    : QObject(parent), stop_(std::move(stop)) {
    if (gWriteEnd.load(std::memory_order_acquire) >= 0) {
        std::fprintf(stderr, "StopSignalWatch: another watch holds the stop signals\n");
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("StopSignalWatch: pipe");
        return;
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gWriteEnd.store(writeEnd_, std::memory_order_release);
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readSignals(); });
    struct sigaction action {};
    action.sa_handler = writeStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &action, &gEarlier[i]);
    }
}

StopSignalWatch::~StopSignalWatch() {
    if (!active()) {
        return;
    }
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &gEarlier[i], nullptr);
    }
    gWriteEnd.store(-1, std::memory_order_release);
    delete notifier_;
    notifier_ = nullptr;
    ::close(readEnd_);
    ::close(writeEnd_);
}

void StopSignalWatch::readSignals() {
    unsigned char numbers[16];
    for (;;) {
        const ssize_t count = ::read(readEnd_, numbers, sizeof numbers);
        if (count <= 0) {
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (stop_) {
                stop_(numbers[i]);
            }
        }
    }
}

} // namespace quantelo
