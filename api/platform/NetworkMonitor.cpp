/*
 * Reduces the kernel's routing table to one yes or no and keeps that answer current. A thread
 * sleeps on two descriptors: a netlink socket that tells of changes and an eventfd that tells it
 * to stop. An event only prompts a fresh dump of the routes, read over a socket of its own; the
 * handler is called when the result differs from the one stored in reachable_.
 */
#include "platform/NetworkMonitor.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quantelo {

namespace {

constexpr std::size_t kBufferSize = 32 * 1024;

// The attribute of a route message, or nullptr.
const rtattr* routeAttribute(const nlmsghdr* header, unsigned short type) {
    // The caller must have checked that the message is long enough to hold an rtmsg. RTA_NEXT
    // takes each attribute's size off length, and RTA_OK ends the walk when too little is left.
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(header));
    int length = static_cast<int>(RTM_PAYLOAD(header));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == type)
            return attribute;
    }
    return nullptr;
}

// A default route of the main table that is not marked as leading through a
// link that is down.
bool isUsableDefaultRoute(const nlmsghdr* header) {
    if (header->nlmsg_type != RTM_NEWROUTE || header->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
        return false;
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(header));
    std::uint32_t table = route->rtm_table;
    // The header's table field is one byte, so a table numbered 1000 fits only in the RTA_TABLE
    // attribute, which therefore wins when present.
    if (const rtattr* attribute = routeAttribute(header, RTA_TABLE);
        attribute && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t))
        std::memcpy(&table, RTA_DATA(attribute), sizeof table);
    // A destination length of 0 matches every address, while a route to a /24 network has 24 and
    // is passed over. Requiring RTN_UNICAST leaves out default routes that reject or discard
    // traffic.
    return route->rtm_dst_len == 0 && table == RT_TABLE_MAIN && route->rtm_type == RTN_UNICAST &&
           (route->rtm_flags & RTNH_F_LINKDOWN) == 0 && (route->rtm_flags & RTNH_F_DEAD) == 0;
}

} // namespace

bool NetworkMonitor::hasDefaultRoute() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    struct {
        nlmsghdr header;
        rtmsg route;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    // AF_UNSPEC asks for the IPv4 and IPv6 routes in one dump.
    request.route.rtm_family = AF_UNSPEC;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool found = false;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) >= 0) {
        std::array<char, kBufferSize> buffer{};
        bool done = false;
        // A dump can span several datagrams, each with several messages, so reading goes on until
        // NLMSG_DONE or an error. The inner break leaves only the loop over one datagram; done
        // ends the outer one.
        while (!done) {
            const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (received <= 0)
                break;
            int length = static_cast<int>(received);
            for (const auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
                 NLMSG_OK(header, length); header = NLMSG_NEXT(header, length)) {
                if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                found = found || isUsableDefaultRoute(header);
            }
        }
    }
    ::close(fd);
    return found;
}

std::shared_ptr<NetworkMonitor> NetworkMonitor::start(ChangeHandler changed) {
    const int events = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (events < 0)
        return nullptr;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups =
        RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0 || ::bind(events, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(events);
        if (wake >= 0)
            ::close(wake);
        return nullptr;
    }
    std::shared_ptr<NetworkMonitor> monitor(new NetworkMonitor(events, wake));
    // The event socket is already bound here, so a change during this first query waits in it and
    // wakes the thread later. This first answer is not reported to the handler.
    monitor->reachable_.store(hasDefaultRoute(), std::memory_order_release);
    monitor->setChangeHandler(std::move(changed));
    // Started last, when the state it reads is in place. It captures a plain pointer because a
    // shared one would keep the monitor alive and its destructor from ever running.
    monitor->thread_ = std::thread([raw = monitor.get()] { raw->run(); });
    return monitor;
}

NetworkMonitor::NetworkMonitor(int eventSocket, int wakeDescriptor)
    : eventSocket_(eventSocket), wakeDescriptor_(wakeDescriptor) {}

NetworkMonitor::~NetworkMonitor() {
    // The thread must be joined before the descriptors it polls are closed.
    stop();
    ::close(eventSocket_);
    ::close(wakeDescriptor_);
}

void NetworkMonitor::setChangeHandler(ChangeHandler changed) {
    {
        MutexLock lock(mutex_);
        changed_.swap(changed);
    }
    // `changed` holds the replaced handler: its captures go outside the lock.
}

void NetworkMonitor::stop() {
    // Only the first call signals and joins. It must not come from the change handler, which runs
    // on the very thread being joined.
    if (stopped_.exchange(true))
        return;
    const std::uint64_t one = 1;
    // Nothing reads the eventfd, so it stays readable and ends the loop even if the thread is not
    // yet in poll().
    [[maybe_unused]] const ssize_t written = ::write(wakeDescriptor_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
}

void NetworkMonitor::run() {
    std::array<char, kBufferSize> buffer{};
    for (;;) {
        std::array<pollfd, 2> watched{{{eventSocket_, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0 || stopped_.load())
            return;
        // Whatever the events say, the routing table is asked again: a link
        // going down or a route going away both show there.
        while (::recv(eventSocket_, buffer.data(), buffer.size(), 0) > 0) {
        }
        // The events were drained first, so a burst costs one query, and one arriving from here on
        // makes the next poll() return at once.
        const bool now = hasDefaultRoute();
        // With true stored, a new address that leaves the default route in place gives true again
        // and no call; losing the route gives false and one call.
        if (reachable_.exchange(now, std::memory_order_acq_rel) == now)
            continue;
        ChangeHandler changed;
        {
            MutexLock lock(mutex_);
            // Calling a copy outside the lock lets the handler call setChangeHandler() without
            // deadlock; a handler replaced just after the copy can still run once.
            changed = changed_;
        }
        if (changed)
            changed(now);
    }
}

} // namespace quantelo
