/*
 * Builds a QuoteBox over a fake environment, so that a test can feed it messages and check what it
 * asks of a quote connection and what it tells its listeners. The box gets its caches and its
 * connection from FakeQuoteEnvironment; the fixture's helpers fill that cache with routes and
 * symbols, and the connection stores requests instead of sending them. Store work runs on the
 * shared trade queue: onTradeQueue runs a test's calls there, and settle lets queued work finish
 * before the checks. The recorders and the environment guard their state with mutexes, as the
 * queue and the test body may touch it from different threads.
 */
#pragma once

// A quote store over a data cache of the test's own: routes, symbols, quote
// servers and quote connections that record the subscription requests sent.

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"
#include "session/connection/QuoteApi.h"
#include "support/Patience.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace quantelo::test {

// One subscription request as sent.
struct SentSubscription {
    bool subscribe = true;
    std::int32_t type = 0;
    std::int32_t routeID = 0;
    std::int64_t tradableID = 0;
    std::int32_t requestID = 0;
    // Compares all five fields, so a test can match a whole list of requests against the expected
    // one in a single check.
    friend bool operator==(const SentSubscription&, const SentSubscription&) = default;
};

class SubscriptionRecorder final : public QuoteApi {
public:
    // Inherited constructors keep the access they have in QuoteApi, so tests build the recorder
    // through this factory, with default timings.
    static std::shared_ptr<SubscriptionRecorder> make() {
        return std::shared_ptr<SubscriptionRecorder>(new SubscriptionRecorder({}, ApiTimings{}));
    }
    // Takes the place of the real send: the request is decoded and kept, and the reply handler is
    // dropped without a call, so no request made here is ever answered through it.
    void send(const std::shared_ptr<Message>& message, ApiReplyHandler) override {
        SentSubscription sent;
        // Action 0 means subscribe. A message without the field also reads as 0 and is recorded as
        // a subscribe, not an unsubscribe.
        sent.subscribe = getInt8(*message, FieldID::subscriptionAction).value_or(0) == 0;
        sent.requestID = getInt32(*message, FieldID::requestId).value_or(0);
        // The first group alone is read. Without a group the type, route and tradable id stay 0,
        // which a test sees as a mismatch rather than a crash.
        if (const auto* groups = message->groupsForType(GroupType::fieldSubscribe);
            groups && !groups->empty()) {
            const Group& group = *groups->front();
            sent.type = getInt32(group, FieldID::subscriptionType).value_or(0);
            sent.routeID = getInt32(group, FieldID::routeId).value_or(0);
            sent.tradableID = getInt64(group, FieldID::tradableInstrumentId).value_or(0);
        }
        // Decoding works on locals, so the lock is needed just for the append.
        std::lock_guard<std::mutex> lock(mutex_);
        sent_.push_back(sent);
    }
    // Returns a copy taken under the lock, so the caller can walk it while further requests come
    // in.
    std::vector<SentSubscription> sent() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

private:
    using QuoteApi::QuoteApi;
    mutable std::mutex mutex_;
    std::vector<SentSubscription> sent_;
};

// The store's view of the world, set up by writing to the public fields. Lookups lock the mutex,
// so a test that changes a field while the store is running should hold it too.
class FakeQuoteEnvironment final : public QuoteBoxEnvironment {
public:
    std::shared_ptr<DataCache> dataCache() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return data;
    }
    std::shared_ptr<DataCache> setupDataCache() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return setup;
    }
    bool hasQuoteServer(std::int32_t routeID) const override {
        std::lock_guard<std::mutex> lock(mutex);
        return servers.count(routeID) > 0;
    }
    // Gives null in two cases: the route has no quote server, or it has one whose connection is
    // not ready. Otherwise the same recorder comes back whatever the route, so requests for
    // different routes end up in one list.
    std::shared_ptr<Api> quoteConnection(std::int32_t routeID) const override {
        std::lock_guard<std::mutex> lock(mutex);
        if (!servers.count(routeID) || !connectionReady) {
            return nullptr;
        }
        return connection;
    }
    // Counts the post and drops the message. The counter is atomic and mutable, so this const
    // method can raise it without the mutex.
    void postSubscribeResponse(const std::shared_ptr<const SubscribeResponseMessage>&) const override {
        ++responsesPosted;
    }

    mutable std::mutex mutex;
    std::shared_ptr<DataCache> data = std::make_shared<DataCache>();
    // Starts as the same cache as `data`, so both getters agree until a test replaces one. It must
    // stay declared after `data`, because its initializer reads that member.
    std::shared_ptr<DataCache> setup = data;
    std::set<std::int32_t> servers;
    // Set to false, it leaves hasQuoteServer true while quoteConnection returns null: a known
    // server that is not connected yet.
    bool connectionReady = true;
    std::shared_ptr<SubscriptionRecorder> connection = SubscriptionRecorder::make();
    mutable std::atomic<int> responsesPosted{0};
};

// Counts and keeps what a listener receives.
class RecordingListener final : public IQuoteListener {
public:
    // The quote and its type are appended under one lock, so index i in newQuotes and in
    // newQuoteTypes belongs to the same call. quoteUpdated keeps its two lists in step in the same
    // way.
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override {
        std::lock_guard<std::mutex> lock(mutex);
        newQuotes.push_back(quote);
        newQuoteTypes.push_back(type);
    }
    // Keeps the quote snapshot; the trade message that came with it is not recorded.
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage&) override {
        std::lock_guard<std::mutex> lock(mutex);
        newTrades.push_back(quote);
    }
    void level2Changed(const QuoteLevel2Ptr& entry) override {
        std::lock_guard<std::mutex> lock(mutex);
        changes.push_back(entry);
    }
    void level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) override {
        std::lock_guard<std::mutex> lock(mutex);
        refreshed.push_back(book);
    }
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override {
        std::lock_guard<std::mutex> lock(mutex);
        updated.push_back(quote);
        updatedTypes.push_back(type);
    }
    void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType) override {
        std::lock_guard<std::mutex> lock(mutex);
        tradesUpdated.push_back(quote);
    }
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override {
        std::lock_guard<std::mutex> lock(mutex);
        dataSourceUpdated.push_back(quote);
    }

    // Public because tests lock it themselves to read the lists while callbacks may still arrive.
    // The callbacks take the same lock, so a test must let go of it while it waits for more of
    // them.
    std::mutex mutex;
    std::vector<QuoteSnapshot> newQuotes;
    std::vector<KXSubscriptionType> newQuoteTypes;
    std::vector<QuoteSnapshot> newTrades;
    std::vector<QuoteLevel2Ptr> changes;
    std::vector<std::shared_ptr<const QuoteLevel2Book>> refreshed;
    std::vector<QuoteSnapshot> updated;
    std::vector<KXSubscriptionType> updatedTypes;
    std::vector<QuoteSnapshot> tradesUpdated;
    std::vector<QuoteSnapshot> dataSourceUpdated;
};

// Waits until everything queued on "trade_queue" so far has run.
inline void settle() {
    // The empty item waits behind what is already queued. Work that those items queue in turn
    // lands after it, so a chain of two steps needs two calls.
    test::storeTradeQueue()->sync([] {});
}

// Runs the work on "trade_queue" as one item.
template <typename Work>
void onTradeQueue(Work&& work) {
    // The call waits for the work to finish, so the work may capture the caller's locals by
    // reference.
    test::storeTradeQueue()->sync(std::forward<Work>(work));
}

// Quote route 10 serves trading routes 1 and 2.
inline constexpr std::int32_t kQuoteRoute = 10;

// Gives each test a fresh cache and store. Derived fixtures call this SetUp first and then add
// symbols or connections on top.
class QuoteBoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = std::make_shared<FakeQuoteEnvironment>();
        // Routes 1, 2 and 10 all count as having a quote server; a route outside this set gets no
        // connection.
        env_->servers = {1, 2, kQuoteRoute};
        addRoute(kQuoteRoute, kQuoteRoute);
        addRoute(1, kQuoteRoute);
        addRoute(2, kQuoteRoute);
        // Made last, so the store starts with the servers and routes already in place.
        box_ = std::make_unique<QuoteBox>(env_, test::storeTradeQueue());
    }
    void TearDown() override { box_.reset(); }

    std::shared_ptr<Route> addRoute(std::int32_t routeID, std::int32_t quoteRouteID,
                                    bool dayBarUpdateMode = false, bool sorted = false) {
        auto route = std::make_shared<Route>();
        route->routeID = routeID;
        route->quoteRouteID = quoteRouteID;
        route->dayBarUpdateMode = dayBarUpdateMode;
        route->_isSortedMd = sorted;
        env_->data->routesDictionary.modify([&](auto& routes) { routes[routeID] = route; });
        // Lists a trading route under the quote route that serves it; a quote route is not listed
        // under itself. After SetUp the entry for 10 holds 1 and 2. Adding the same route twice
        // would list it twice here, while routesDictionary keeps the newer record.
        if (routeID != quoteRouteID) {
            env_->data->routeByInfoRouteDictionary.modify(
                [&](auto& routes) { routes[quoteRouteID].push_back(routeID); });
        }
        return route;
    }

    // A symbol of the tradable id on the trading route.
    std::shared_ptr<const SymbolInfo> addSymbol(std::int32_t routeID, std::int64_t tradableID,
                                                QuoteBarType barType = QuoteBarType::bid,
                                                KXInstrumentType type = KXInstrumentType::forex,
                                                bool continuous = false, std::int32_t instrumentID = -1) {
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = barType;
        instrument->type = type;
        instrument->instrumentID = instrumentID;
        std::shared_ptr<const SymbolInfo> symbol =
            SymbolBuilder()
                .id(SymbolID(routeID, tradableID, continuous, continuous ? instrumentID : -1))
                .instrumentID(instrumentID)
                .instrument(instrument)
                .shared();
        // Filed under the symbol's own id, so a lookup needs the same route, tradable id and
        // continuous settings.
        env_->data->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        return symbol;
    }

    // The message is addressed to quote route 10 by default, not to the trading route a symbol is
    // filed under, so the store has to map it to routes 1 and 2. A side passed as nullopt is
    // absent from the message, which is not the same as a price of 0.
    static std::shared_ptr<QuoteMessage> quote(std::int64_t tradableID, std::optional<double> bid,
                                               std::optional<double> ask, std::int32_t route = kQuoteRoute) {
        auto message = std::make_shared<QuoteMessage>();
        message->symbolId = SymbolID(route, tradableID);
        message->bid = bid;
        message->ask = ask;
        // A fixed date keeps results repeatable; tests that depend on the date overwrite it.
        message->date = 1'700'000'000'000;
        return message;
    }

    std::vector<SentSubscription> sent() const { return env_->connection->sent(); }

    // Waits until the condition holds or the time (stretched by the test
    // time factor) is up.
    template <typename Condition>
    static bool eventually(Condition&& condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto end = deadlineAfter(timeout);
        while (std::chrono::steady_clock::now() < end) {
            // Runs on the calling thread about every 20 ms, without any lock, so the condition
            // must take the locks its data needs.
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // One last look after the deadline, so a condition that came true during the final sleep
        // still counts.
        return condition();
    }

    std::shared_ptr<FakeQuoteEnvironment> env_;
    std::unique_ptr<QuoteBox> box_;
};

} // namespace quantelo::test
