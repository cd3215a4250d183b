/*
 * Turns server callbacks into numbered events that a test thread can block on, and supplies a
 * session context with settable answers. A callback that carries details stores them under
 * waitMutex_, then calls note, which records the number in the base class and wakes waitFor. A
 * test therefore waits for a number first and reads failures, logouts or completeAtTransferEnd
 * afterwards. Those getters return copies, so the caller holds no reference into the guarded
 * state.
 */
#pragma once

// A ServerDelegate for the server's tests: records the number of every call,
// the failures and logout reasons, and lets the test thread wait for a call.

#include "NumberingServerDelegate.h"
#include "session/connection/Server.h"

#include <chrono>
#include <condition_variable>
#include <string>
#include <system_error>

namespace quantelo::test {

class RecordingServerDelegate final : public NumberingServerDelegate {
public:
    struct Logout {
        std::string reason;
        bool needEvent = false;
        LogoutType type{};
    };

    // Returns false on timeout. A wait does not consume the numbers it sees, so waiting for a
    // second occurrence needs count 2; with count 1 an earlier occurrence satisfies the wait at
    // once.
    bool waitFor(int number, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(waitMutex_);
        return changed_.wait_for(lock, timeout, [&] { return countLocked(number) >= count; });
    }
    std::size_t count(int number) {
        std::lock_guard lock(waitMutex_);
        return countLocked(number);
    }
    std::vector<std::error_code> failures() {
        std::lock_guard lock(waitMutex_);
        return failures_;
    }
    std::vector<Logout> logouts() {
        std::lock_guard lock(waitMutex_);
        return logouts_;
    }
    // Whether every connection of both groups had finished its transfer when
    // the whole transfer was reported finished, one entry per report.
    std::vector<bool> completeAtTransferEnd() {
        std::lock_guard lock(waitMutex_);
        return completeAtTransferEnd_;
    }

    void serverDidFailWithError(Server&, const ServerFailure& failure) override {
        {
            // The details go in before note(3), so a thread woken by that number finds them. The
            // inner scope has to end first, because note locks waitMutex_ again and std::mutex is
            // not recursive. A cause that is not an error_code is still counted but adds no entry.
            std::lock_guard lock(waitMutex_);
            if (const auto* code = std::get_if<std::error_code>(&failure.cause))
                failures_.push_back(*code);
        }
        note(3);
    }
    void serverDidLogoutWithReason(Server&, const std::string& reason, bool needEvent,
                                   LogoutType type) override {
        {
            std::lock_guard lock(waitMutex_);
            logouts_.push_back({reason, needEvent, type});
        }
        note(7);
    }
    void serverDidFinishTransfer(Server& server) override {
        // Stays true when both clusters have no connections. The connections are asked before the
        // lock is taken, so waitMutex_ is not held during those calls.
        bool all = true;
        const ClusterApi trades = server.tradesCluster();
        const ClusterApi quotes = server.infoCluster();
        for (const auto& api : trades.apis())
            all = all && api->isTransferFinished();
        for (const auto& api : quotes.apis())
            all = all && api->isTransferFinished();
        {
            std::lock_guard lock(waitMutex_);
            completeAtTransferEnd_.push_back(all);
        }
        note(2);
    }

protected:
    void note(int number) override {
        NumberingServerDelegate::note(number);
        // Taking the lock after the number is recorded closes the gap between a waiter's check and
        // its sleep. Without it the notification could fall into that gap and the waiter would
        // sleep on until its timeout.
        std::lock_guard lock(waitMutex_);
        changed_.notify_all();
    }

private:
    std::size_t countLocked(int number) const {
        std::size_t n = 0;
        for (int seen : numbers())
            n += seen == number ? 1 : 0;
        return n;
    }

    std::mutex waitMutex_;
    std::condition_variable changed_;
    std::vector<std::error_code> failures_;
    std::vector<Logout> logouts_;
    std::vector<bool> completeAtTransferEnd_;
};

// A session context whose answers the test sets.
class FakeSessionContext final : public ServerSessionContext {
public:
    SessionStatus sessionStatus() const override { return status.load(); }
    bool allowFastReconnect() const override { return fastReconnect.load(); }
    bool hasRules() const override { return rules.load(); }
    std::optional<std::string> verificationPassword() const override { return std::nullopt; }
    std::optional<std::int32_t> quoteRouteIdOfRoute(std::int32_t routeId) const override {
        std::lock_guard lock(mutex_);
        auto found = quoteRoutes.find(routeId);
        if (found == quoteRoutes.end())
            return std::nullopt;
        return found->second;
    }
    std::optional<std::string> sourceIp() const override { return std::nullopt; }
    bool needValidateSSL() const override { return false; }
    double serverCheckDuration() const override { return 30.0; }
    void disconnectWithReason(const std::string& reason) override {
        std::lock_guard lock(mutex_);
        disconnects.push_back(reason);
    }

    std::atomic<SessionStatus> status{SessionStatus::connecting};
    std::atomic<bool> fastReconnect{false};
    std::atomic<bool> rules{false};
    // Guards quoteRoutes and disconnects. Both are public, so a test that touches them while
    // another thread uses the context has to take this lock itself; the atomics above need no
    // lock.
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::int32_t> quoteRoutes;
    std::vector<std::string> disconnects;
};

} // namespace quantelo::test
