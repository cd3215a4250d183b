/*
 * Events and sink messages both end in one private recorder, which appends to two parallel lists
 * under a mutex and then wakes the waiting test thread. Handlers that carry details store them
 * before recording the event's name, so a test that has waited for the name finds the details in
 * place. The readers hand out copies made under the same mutex, so the test can look while the
 * server still reports. The second class answers the server's questions from values the test can
 * change.
 */
#pragma once

// A ServerDelegate for the server's tests, with the message sink the server
// hands its messages to: records every event by its requirement's name and
// every message by its class name, the failures and logout reasons, and lets
// the test thread wait for an entry.

#include "RecordingApiDelegate.h"
#include "session/connection/MessageSink.h"
#include "session/connection/Server.h"
#include "session/connection/ServerDelegate.h"
#include "support/Patience.h"
#include "support/TradeQueue.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace quantelo::test {

class RecordingServerDelegate final : public ServerDelegate,
                                      public std::enable_shared_from_this<RecordingServerDelegate> {
public:
    struct Logout {
        std::string reason;
        bool needEvent = false;
        LogoutType type{};
    };

    // The sink to give the server: every message is recorded.
    std::shared_ptr<MessageSink> sink() {
        auto sink = std::make_shared<MessageSink>();
        MessageSink::Table table;
        // The sink refers to the recorder weakly, so a message that arrives after the test dropped
        // the delegate is ignored. The delegate must already be owned by a shared_ptr: otherwise
        // weak_from_this() is empty and no message is recorded.
        table.otherwise([weak = weak_from_this()](const std::shared_ptr<IMessage>& message) {
            if (auto self = weak.lock())
                self->note(RecordingApiDelegate::messageClassName(*message), message);
        });
        sink->install(std::move(table));
        return sink;
    }

    // The count is a total since construction or the last clear(), not a number of new entries:
    // after one finished transfer, a test waits for the next with count 2. An entry recorded
    // before the call counts too. False means the time ran out.
    bool waitFor(const std::string& name, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // The predicate runs with the mutex held, so it uses countLocked(); count() would lock the
        // same non-recursive mutex again.
        return changed_.wait_for(lock, patience(timeout), [&] { return countLocked(name) >= count; });
    }
    std::size_t count(const std::string& name) {
        std::lock_guard lock(mutex_);
        return countLocked(name);
    }
    std::vector<std::string> names() {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::vector<std::shared_ptr<IMessage>> messagesOf(const std::string& name) {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<IMessage>> out;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name && messages_[i])
                out.push_back(messages_[i]);
        return out;
    }
    // Both lists are emptied together to keep their indexes matched. Failures, logouts and the
    // transfer reports stay.
    void clear() {
        std::lock_guard lock(mutex_);
        names_.clear();
        messages_.clear();
    }
    std::vector<std::error_code> failures() {
        std::lock_guard lock(mutex_);
        return failures_;
    }
    std::vector<Logout> logouts() {
        std::lock_guard lock(mutex_);
        return logouts_;
    }
    // Whether every connection of both groups had finished its transfer when
    // the whole transfer was reported finished, one entry per report.
    std::vector<bool> completeAtTransferEnd() {
        std::lock_guard lock(mutex_);
        return completeAtTransferEnd_;
    }

    void serverDidFinishTradesTransfer(Server&) override { note("serverDidFinishTradesTransfer"); }
    void serverDidLogonQuoteConnections(Server&) override { note("serverDidLogonQuoteConnections"); }
    void serverDidFailWithError(Server&, const ServerFailure& failure) override {
        {
            // The inner block releases the mutex before note(), which locks it again.
            std::lock_guard lock(mutex_);
            // Only a cause that is an error code is kept, so failures() can be shorter than the
            // count of failure events.
            if (const auto* code = std::get_if<std::error_code>(&failure.cause))
                failures_.push_back(*code);
        }
        note("serverDidFailWithError");
    }
    void serverDidLogoutWithReason(Server&, const std::string& reason, bool needEvent,
                                   LogoutType type) override {
        {
            std::lock_guard lock(mutex_);
            logouts_.push_back({reason, needEvent, type});
        }
        note("serverDidLogoutWithReason");
    }
    void serverDidFinishTransfer(Server& server) override {
        // A group without connections counts as finished, since its loop leaves the flag true. The
        // server is asked before the mutex is taken, so none of its calls run under the recorder's
        // lock.
        bool all = true;
        const ClusterApi trades = server.tradesCluster();
        const ClusterApi quotes = server.infoCluster();
        for (const auto& api : trades.apis())
            all = all && api->isTransferFinished();
        for (const auto& api : quotes.apis())
            all = all && api->isTransferFinished();
        {
            std::lock_guard lock(mutex_);
            completeAtTransferEnd_.push_back(all);
        }
        note("serverDidFinishTransfer");
    }

private:
    void note(const std::string& name, std::shared_ptr<IMessage> message = nullptr) {
        {
            std::lock_guard lock(mutex_);
            names_.push_back(name);
            messages_.push_back(std::move(message));
        }
        changed_.notify_all();
    }
    // The caller holds mutex_.
    std::size_t countLocked(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& seen : names_)
            n += seen == name ? 1 : 0;
        return n;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
    // Entry i belongs to names_[i]; it is null for a server event, which is why messagesOf() skips
    // nulls.
    std::vector<std::shared_ptr<IMessage>> messages_;
    std::vector<std::error_code> failures_;
    std::vector<Logout> logouts_;
    std::vector<bool> completeAtTransferEnd_;
};

// A session context whose answers the test sets.
class FakeSessionContext final : public ServerSessionContext {
public:
    SerialQueue& deliveryQueue() const override { return *test::storeTradeQueue(); }
    SerialQueue& historyQueue() const override { return *historyQueue_; }
    SessionStatus sessionStatus() const override { return status.load(); }
    bool allowFastReconnect() const override { return fastReconnect.load(); }
    bool hasRules() const override { return rules.load(); }
    std::optional<std::string> verificationPassword() const override { return std::nullopt; }
    std::optional<std::int32_t> quoteRouteIdOfRoute(std::int32_t routeId) const override {
        std::lock_guard lock(mutex_);
        // A route missing from the map has no quote route: with {1: 1, 2: 2}, route 3 gives
        // nullopt.
        auto found = quoteRoutes.find(routeId);
        if (found == quoteRoutes.end())
            return std::nullopt;
        return found->second;
    }
    std::optional<std::string> sourceIp() const override { return std::nullopt; }
    bool needValidateSSL() const override { return false; }
    double serverCheckDuration() const override { return 30.0; }
    bool showPasswordNotValidAttempt() const override { return false; }
    void setMaxFieldIndex(std::int32_t) override {}
    void setServerProtocol(ServerProtocol) override {}
    void setLastPingTime(double) override {}
    // Only records the reason; no connection is ended here.
    void disconnectWithReason(const std::string& reason) override {
        std::lock_guard lock(mutex_);
        disconnects.push_back(reason);
    }

    const std::shared_ptr<SerialQueue> historyQueue_ = std::make_shared<SerialQueue>("historyRequestQueue");
    // Atomic, as the test may change these answers while the server reads them from another
    // thread.
    std::atomic<SessionStatus> status{SessionStatus::connecting};
    std::atomic<bool> fastReconnect{false};
    std::atomic<bool> rules{false};
    // Guards quoteRoutes and disconnects, and is mutable so that the const route lookup can lock
    // it.
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::int32_t> quoteRoutes;
    std::vector<std::string> disconnects;
};

} // namespace quantelo::test
