#pragma once

// Fakes around the session: a server whose connections record what is sent
// on them, stores and an event log that record what the session hands them,
// and a recorder of the session's notifications.

#include "codec/wire/Message.h"
#include "platform/NotificationCenter.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/connection/SessionServer.h"
#include "session/connection/TradeApi.h"
#include "session/stores/SessionStores.h"

#include <any>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quantelo::test {

// A trade connection that records what would be sent and is connected or not
// as the test says.
class RecordingApi final : public TradeApi {
public:
    static std::shared_ptr<RecordingApi> make(std::string label, bool connected = true);

    void send(const std::shared_ptr<Message>& message, ApiReplyHandler handler = {}) override;
    bool isConnected() const override { return connected_.load(); }
    void setConnected(bool connected) { connected_.store(connected); }

    const std::string& label() const { return label_; }
    // The message types sent, in order.
    std::vector<std::int16_t> sentTypes() const;
    // The messages sent, in order.
    std::vector<std::shared_ptr<Message>> sentMessages() const;
    // Handlers of replies not yet given.
    std::vector<ApiReplyHandler> takeHandlers();

private:
    using TradeApi::TradeApi;

    std::string label_;
    std::atomic<bool> connected_{true};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> sent_;
    std::vector<std::shared_ptr<Message>> messages_;
    std::vector<ApiReplyHandler> handlers_;
};

// The server the session talks to, with connections the test sets.
class FakeServer final : public SessionServer {
public:
    std::shared_ptr<Api> tradeApiForAccount(std::int64_t accountID) const override;
    std::shared_ptr<Api> anyTradeApi() const override;
    std::shared_ptr<Api> quoteApiForRoute(std::int32_t routeID) const override;
    std::shared_ptr<Api> firstQuoteApi() const override;
    std::shared_ptr<Api> entryPointApi() const override;
    std::optional<std::string> accessToken() const override { return heldAccessToken; }

    void connect() override { ++connects; }
    void reconnect(bool allowCredentials) override {
        ++reconnects;
        lastAllowCredentials = allowCredentials;
    }
    void logout(const std::optional<std::string>& reason) override;
    bool isConnectionAlive(double) override { return alive.load(); }
    std::optional<std::string> unfinishedNode() override {
        std::lock_guard lock(mutex);
        return unfinished;
    }
    void setExternalToken(const std::string& token) override {
        std::lock_guard lock(mutex);
        externalToken = token;
    }
    void wipePassword() override { ++passwordWipes; }
    std::optional<std::int64_t> refreshTokenLifeTimeSeconds() const override;
    std::int64_t refreshTokenCreated() const override { return tokenCreated.load(); }

    std::atomic<int> connects{0};
    std::atomic<int> reconnects{0};
    std::atomic<bool> lastAllowCredentials{false};
    std::atomic<bool> alive{true};
    std::atomic<std::int64_t> tokenLifetime{-1};
    std::atomic<std::int64_t> tokenCreated{0};
    std::atomic<int> passwordWipes{0};

    mutable std::mutex mutex;
    std::vector<std::optional<std::string>> logouts;
    std::optional<std::string> externalToken;
    std::map<std::int64_t, std::shared_ptr<RecordingApi>> tradeApis;
    std::map<std::int32_t, std::shared_ptr<RecordingApi>> quoteApis;
    std::shared_ptr<RecordingApi> entryPoint;
    std::optional<std::string> heldAccessToken;
    // What unfinishedNode answers.
    std::optional<std::string> unfinished;
};

// Stores that record each call as a line of text, in one shared journal.
class StoreJournal {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();

    // While held, the recording symbol store keeps the end of its symbol
    // build (as a build that runs aside would) until releaseSymbolBuild().
    void holdSymbolBuilds(bool hold);
    // Runs the kept end of a build on the calling thread; false when none waits.
    bool releaseSymbolBuild();
    // What the symbol store calls: runs `then` now unless builds are held.
    void endSymbolBuild(std::function<void()> then);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool holdSymbolBuilds_ = false;
    std::function<void()> heldSymbolBuild_;
};

// Recording stores over the journal; accounts and routes also land in the
// setup cache so that a transfer counts as usable.
SessionStores makeRecordingStores(const std::shared_ptr<StoreJournal>& journal,
                                  const std::shared_ptr<DataCache>& setupCache);

class RecordingEventLog final : public IEventLogBox {
public:
    explicit RecordingEventLog(std::shared_ptr<StoreJournal> journal) : journal_(std::move(journal)) {}
    void addEvent(const SessionEvent& event, bool notify) override;
    void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>& message) override;
    void addTradingDisabledEvent(const Account& account) override;
    void addAccountOperationEvent(const AccountOperationMessage& message) override;
    void addCloseAccountEvent(const CloseAccountResponseMessage& message) override;
    // Journals "riskWarningEvent <account id>".
    void addRiskRuleWarningEvent(const RiskWarnMessage& message) override;
    // Journals "productSubscriptionEvent <request id>".
    void addProductSubscriptionEvent(const ProductSubscriptionManagementResponseMessage& message) override;
    // Journals "alortEvent <alert id> <raw event>".
    void addAlortEvent(const AlortModel& alort) override;
    void handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) override;

    std::vector<SessionEvent> events() const;

private:
    std::shared_ptr<StoreJournal> journal_;
    mutable std::mutex mutex_;
    std::vector<SessionEvent> events_;
};

// A session composed with the recording stores and event log in place of the
// library's (composeSession(session, recordingParts(...))).
SessionParts recordingParts(const std::shared_ptr<StoreJournal>& journal,
                            std::shared_ptr<RecordingEventLog> eventLog);

// Records the notifications of the given names as they are posted on the
// default centre (on the main queue the test drains).
class NotificationLog {
public:
    explicit NotificationLog(const std::vector<std::string>& names);

    struct Entry {
        std::string name;
        std::any object;
    };
    std::vector<Entry> entries() const;
    std::vector<std::string> names() const;
    std::vector<Entry> named(const std::string& name) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<ObserverRegistration> registrations_;
};

} // namespace quantelo::test
