#include "cache/SnapshotBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "instruments/Route.h"
#include "instruments/SubscribeResponse.h"
#include "instruments/SymbolInfo.h"
#include "messages/PriceMessages.h"
#include "messages/ReplyMessages.h"
#include "protocol/MarketDataEnums.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

const SymbolID kSymbol(3, 77);

class SnapshotBoxTest : public ::testing::Test {
protected:
    SnapshotBoxTest()
        : cache_(std::make_shared<DataCache>()),
          box_(
              cache_, [this](std::int32_t id, const SymbolID& symbol) { sent_.emplace_back(id, symbol); },
              [this](std::function<void()> work) { queued_.push_back(std::move(work)); },
              [this](const std::string& name, bool value) { settings_[name] = value; },
              NotificationCenter::defaultCenter()) {
        cache_->symbolsDictionary.get()->setValue(test::SymbolBuilder().id(kSymbol).shared(), kSymbol);
    }

    // Runs what was queued for "trade_queue", in order.
    void runQueue() {
        while (!queued_.empty()) {
            auto work = std::move(queued_.front());
            queued_.erase(queued_.begin());
            work();
        }
    }

    void answerLevel1(bool enableSnapshot, std::int64_t delay, KXSubscriptionStatus status) {
        auto response = std::make_shared<SubscribeResponse>();
        response->quoteDelay = delay;
        SubscribeResponseGroup group;
        group.enableSnapshot = enableSnapshot;
        group.status = status;
        response->group.push_back(group);
        SubscriptionKey key;
        key.symbolID = kSymbol;
        key.subscriptionType = static_cast<std::int32_t>(KXSubscriptionType::quoteLevel1);
        cache_->subscribeResponceDictionary.setValue(response, key);
    }

    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_;
    std::vector<std::pair<std::int32_t, SymbolID>> sent_;
    std::vector<std::function<void()>> queued_;
    std::map<std::string, bool> settings_;
    SnapshotBox box_;
};

TEST_F(SnapshotBoxTest, LimitPropertyReadsWholeIntegersOnly) {
    test::NotificationRecorder recorder({StoreNotification::snapshotAvailableLimitChanged()});
    const struct {
        const char* value;
        std::int64_t expected;
        bool posted;
    } cases[] = {{"5", 5, true},   {"", 5, false},  {"abc", 5, false}, {"5x", 5, false},
                 {" 7", 5, false}, {"+8", 8, true}, {"-2", -2, true},  {"0", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        recorder.received.clear();
        runOnTradeQueue([&] { box_.applyProperty(SnapshotBox::kAvailableNumberProperty, c.value); });
        mainQueue_->drain();
        EXPECT_EQ(box_.availableQuantity(), c.expected);
        EXPECT_EQ(recorder.received.size(), c.posted ? 1u : 0u);
    }
}

TEST_F(SnapshotBoxTest, OrderRulePropertiesCompareExactly) {
    runOnTradeQueue([&] { box_.applyProperty("PROTECTIVE_ORDERS", "TRUE"); });
    EXPECT_FALSE(settings_.at("PROTECTIVE_ORDERS"));
    runOnTradeQueue([&] { box_.applyProperty("PROTECTIVE_ORDERS", "true"); });
    EXPECT_TRUE(settings_.at("PROTECTIVE_ORDERS"));
    runOnTradeQueue([&] { box_.applyProperty("VALIDATE_MAX_LOT_CLOSE_ORDER", "1"); });
    EXPECT_FALSE(settings_.at("VALIDATE_MAX_LOT_CLOSE_ORDER"));
    runOnTradeQueue([&] { box_.applyProperty("SOMETHING_ELSE", "true"); });
    EXPECT_EQ(settings_.size(), 2u);
}

TEST_F(SnapshotBoxTest, SnapshotMode) {
    EXPECT_FALSE(box_.isSnapshotMode(std::nullopt));
    EXPECT_FALSE(box_.isSnapshotMode(kSymbol)); // no answer yet
    const struct {
        bool enable;
        std::int64_t delay;
        KXSubscriptionStatus status;
        bool expected;
    } cases[] = {{true, 0, KXSubscriptionStatus::ok, false},
                 {true, 0, KXSubscriptionStatus::denied, true},
                 {true, 15, KXSubscriptionStatus::ok, true},
                 {false, 15, KXSubscriptionStatus::denied, false}};
    for (const auto& c : cases) {
        answerLevel1(c.enable, c.delay, c.status);
        EXPECT_EQ(box_.isSnapshotMode(kSymbol), c.expected) << c.enable << " " << c.delay;
    }
    EXPECT_FALSE(box_.isSnapshotMode(SymbolID(3, 78))); // unknown symbol
}

TEST_F(SnapshotBoxTest, EachRequestGetsItsOwnReply) {
    std::vector<SnapshotResult> first, second;
    box_.requestSnapshot(kSymbol, [&](const SnapshotResult& result) { first.push_back(result); });
    box_.requestSnapshot(kSymbol, [&](const SnapshotResult& result) { second.push_back(result); });
    EXPECT_TRUE(sent_.empty()); // the work waits for "trade_queue"
    runQueue();
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_NE(sent_[0].first, sent_[1].first);
    EXPECT_EQ(sent_[0].second, kSymbol);
    EXPECT_EQ(box_.pendingCount(), 2u);

    SnapshotMessage stray;
    stray.requestID = sent_[1].first + 1000;
    runOnTradeQueue([&] { box_.applySnapshot(stray); });
    SnapshotMessage reply;
    reply.requestID = sent_[1].first;
    reply.lastPrice = 101.5;
    runOnTradeQueue([&] { box_.applySnapshot(reply); });
    EXPECT_TRUE(second.empty()); // completions run on "trade_queue"
    runQueue();
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(second[0].quote);
    EXPECT_EQ(second[0].quote->lastPrice, 101.5);
    EXPECT_FALSE(second[0].quote->realAsk);
    EXPECT_EQ(second[0].quote->symbol->symbolID(), kSymbol);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(box_.pendingCount(), 1u);

    runOnTradeQueue([&] { box_.applySnapshot(reply); }); // already answered
    runQueue();
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(SnapshotBoxTest, ARejectCompletesWithAnError) {
    std::vector<SnapshotResult> results;
    box_.requestSnapshot(kSymbol, [&](const SnapshotResult& result) { results.push_back(result); });
    box_.requestSnapshot(kSymbol, nullptr);
    runQueue();
    ASSERT_EQ(sent_.size(), 2u);

    RejectMessage reject;
    reject.requestId = sent_[0].first;
    reject.comment = "No snapshots left";
    EXPECT_TRUE(runOnTradeQueue([&] { return box_.applyReject(reject); }));
    runQueue();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].quote);
    EXPECT_EQ(results[0].error, "No snapshots left");

    // A request without a completion is ended too; other rejects are not ours.
    reject.requestId = sent_[1].first;
    EXPECT_TRUE(runOnTradeQueue([&] { return box_.applyReject(reject); }));
    EXPECT_FALSE(runOnTradeQueue([&] { return box_.applyReject(reject); }));
    EXPECT_EQ(box_.pendingCount(), 0u);
}

// The session's store context with one quote connection per route.
class RoutedContext final : public StoreContext {
public:
    explicit RoutedContext(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t routeID) const override {
        const auto found = quotes.find(routeID);
        return found == quotes.end() ? nullptr : found->second;
    }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    std::map<std::int32_t, std::shared_ptr<test::RecordingApi>> quotes;

private:
    const std::shared_ptr<DataCache> cache_;
};

TEST(SnapshotBoxRouteTest, ASnapshotIsAskedOnTheRouteThatServesTheSymbolsMarketData) {
    test::ScopedManualMainQueue mainQueue;
    auto cache = std::make_shared<DataCache>();
    cache->routesDictionary.modify([](auto& routes) {
        // Route 2 trades and is quoted through route 1; route 3 quotes itself.
        for (const auto& [id, quoteRoute] : {std::pair{2, 1}, std::pair{3, 3}}) {
            auto route = std::make_shared<Route>();
            route->routeID = id;
            route->quoteRouteID = quoteRoute;
            routes[id] = route;
        }
    });
    auto context = std::make_shared<RoutedContext>(cache);
    for (const std::int32_t route : {1, 2, 3}) {
        context->quotes[route] = test::RecordingApi::make("quote-" + std::to_string(route));
    }
    SnapshotBox box(cache, context);
    box.requestSnapshot(SymbolID(2, 77), {});
    box.requestSnapshot(SymbolID(3, 88), {});
    runOnTradeQueue([] {});

    EXPECT_TRUE(context->quotes[2]->sentMessages().empty());
    const auto viaRoute1 = context->quotes[1]->sentMessages();
    ASSERT_EQ(viaRoute1.size(), 1u);
    EXPECT_EQ(getInt32(*viaRoute1[0], FieldID::routeId), 1);
    EXPECT_EQ(getInt64(*viaRoute1[0], FieldID::tradableInstrumentId), 77);
    const auto viaRoute3 = context->quotes[3]->sentMessages();
    ASSERT_EQ(viaRoute3.size(), 1u);
    EXPECT_EQ(getInt32(*viaRoute3[0], FieldID::routeId), 3);
}

} // namespace
} // namespace quantelo
