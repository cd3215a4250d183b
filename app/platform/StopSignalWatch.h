#pragma once

// Turns the signals that ask the process to stop (SIGTERM: a kill or the end
// of the desktop session; SIGINT: Ctrl+C; SIGHUP: the terminal it runs in
// went away) into a call on the main thread, so the terminal leaves as its
// Quit does, workspace saved. The handler only writes the signal's number to
// a pipe; the call runs from the event loop. One watch at a time per process;
// the earlier dispositions come back when it goes. Main thread, after the
// application object exists.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quantelo {

class StopSignalWatch final : public QObject {
public:
    // `stop` hears each signal that arrives while the watch lives.
    explicit StopSignalWatch(std::function<void(int signal)> stop, QObject* parent = nullptr);
    ~StopSignalWatch() override;
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

    // Whether the signals are watched (the pipe could be made and no other
    // watch holds them).
    bool active() const { return notifier_ != nullptr; }

private:
    void readSignals();

    std::function<void(int)> stop_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quantelo
