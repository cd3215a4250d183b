#pragma once

#include "foundation/concurrency/Mutex.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quantelo {

// Watches the kernel's routing table over netlink: the network counts as
// reachable while a default route (IPv4 or IPv6) of the main table leads
// through a link that is up. Link, address and route events make it look
// again; when the answer changes, the change handler runs on the monitor's own
// thread (keep it short: post the work elsewhere).
//
// Threads: isReachable() from any thread; the monitor's thread reads the
// events until stop() or destruction.
class NetworkMonitor {
public:
    using ChangeHandler = std::function<void(bool reachable)>;

    // A running monitor with its first answer read; nullptr when the kernel
    // refuses the netlink socket.
    static std::shared_ptr<NetworkMonitor> start(ChangeHandler changed = {});
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    bool isReachable() const { return reachable_.load(std::memory_order_acquire); }
    void setChangeHandler(ChangeHandler changed);
    // Ends the monitor's thread; no handler runs after it returns.
    void stop();

    // Whether the routing table holds a usable default route now, asked of
    // the kernel once; false when it cannot be asked.
    static bool hasDefaultRoute();

private:
    NetworkMonitor(int eventSocket, int wakeDescriptor);
    void run();

    const int eventSocket_;
    const int wakeDescriptor_;
    std::atomic<bool> reachable_{false};
    mutable Mutex mutex_;
    ChangeHandler changed_ GUARDED_BY(mutex_);
    std::thread thread_;
    std::atomic<bool> stopped_{false};
};

} // namespace quantelo
