// The trading ideas store over one cache: signals merged from partial
// messages, strategies and their subscription state, a removed strategy's
// signals, seen and withdrawn signals, and what is announced once the
// initial transfer has ended.

#include "services/TradingIdeasBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/TradingSignal.h"
#include "cache/TradingStrategy.h"
#include "messages/ConnectionMessages.h"
#include "messages/SignalMessages.h"
#include "platform/NotificationCenter.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quantelo {
namespace {

class IdeasStoreContext final : public StoreContext {
public:
    bool finishLoading() const override { return loaded; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override { return center; }

    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::atomic<bool> loaded{true};
};

TradingSignalMessage ideaSignal(std::int64_t id, std::int64_t strategy = 4) {
    TradingSignalMessage message;
    message.signalID = id;
    message.strategyID = strategy;
    message.symbolID = SymbolID(1, 1001);
    return message;
}

class TradingIdeasBoxTest : public ::testing::Test {
protected:
    template <typename Message>
    void receive(const Message& message, void (TradingIdeasBox::*handler)(const Message&)) {
        test::runOnTradeQueue([&] { (box_.*handler)(message); });
    }
    void receive(const TradingSignalMessage& message) {
        receive(message, &TradingIdeasBox::processTradingSignalMessage);
    }
    std::shared_ptr<const TradingSignal> signal(std::int64_t id) const {
        return context_->cache->tradingSignals.valueForKey(id).value_or(nullptr);
    }
    std::shared_ptr<const TradingStrategy> strategy(std::int64_t id) const {
        const auto all = context_->cache->tradingStrategies.get();
        const auto found = all.find(id);
        return found == all.end() ? nullptr : found->second;
    }
    std::vector<std::string> drainedNames() {
        main_->drain();
        return notes_.names();
    }

    test::ScopedManualMainQueue main_;
    const std::shared_ptr<IdeasStoreContext> context_ = std::make_shared<IdeasStoreContext>();
    const std::shared_ptr<NotificationCenter> center_ = context_->center;
    test::NotificationRecorder notes_{center_,
                                      {"NOTIFICATION_TRADING_SIGNAL", "NOTIFICATION_SEEN_SIGNAL",
                                       "NOTIFICATION_REMOVE_TRADING_SIGNAL",
                                       "NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION"}};
    TradingIdeasBox box_{context_};
};

TEST_F(TradingIdeasBoxTest, ASignalMergesWhatEachMessageCarries) {
    auto full = ideaSignal(10);
    full.title = "Buy the dip";
    full.price = Decimal::fromString("1.0840");
    full.stopLossPrice = Decimal::fromString("1.0800");
    full.orderType = OrderType::stop;
    full.comment = "Support holds";
    full.isNotSeen = false;
    receive(full);
    const auto first = signal(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->strategyID(), 4);
    EXPECT_EQ(first->symbolID(), SymbolID(1, 1001));

    // Besides its ids and symbol, only the seen flag.
    auto onlySeen = ideaSignal(10, 99);
    onlySeen.symbolID = SymbolID(2, 2002);
    onlySeen.isNotSeen = true;
    receive(onlySeen);
    const auto second = signal(10);
    EXPECT_TRUE(second->isNotSeen);
    EXPECT_EQ(second->title, "Buy the dip");
    EXPECT_EQ(second->price, Decimal::fromString("1.0840"));
    EXPECT_EQ(second->stopLossPrice, Decimal::fromString("1.0800")) << "never cleared by absence";
    EXPECT_EQ(second->orderType, OrderType::stop);
    EXPECT_EQ(second->comment, "Support holds");
    EXPECT_EQ(second->strategyID(), 4) << "ids and symbol stay";
    EXPECT_EQ(second->symbolID(), SymbolID(1, 1001));
    EXPECT_FALSE(first->isNotSeen) << "the record a reader holds does not change";

    // Without a symbol nothing changes, even for a known id.
    auto noSymbol = ideaSignal(10);
    noSymbol.symbolID.reset();
    noSymbol.title = "changed";
    receive(noSymbol);
    EXPECT_EQ(signal(10), second);

    main_->drain();
    ASSERT_EQ(notes_.received.size(), 2u);
    EXPECT_EQ(notes_.received[1].objectID, second.get());
}

TEST_F(TradingIdeasBoxTest, OnlyWebAddressesBecomeURLsAndTheTextIsKept) {
    struct Case {
        const char* address;
        bool isURL;
    };
    const std::vector<Case> cases{
        {"https://ideas.example/chart.png", true},
        {"http://ideas.example/a.pdf", true},
        {"not an address", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    std::int64_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto message = ideaSignal(id);
        message.screenAddress = c.address;
        message.attachmentAddress = c.address;
        receive(message);
        const auto stored = signal(id++);
        EXPECT_EQ(stored->screenAddress(), c.address);
        EXPECT_EQ(stored->attachmentAddress(), c.address);
        EXPECT_EQ(stored->screenURL().has_value(), c.isURL);
        EXPECT_EQ(stored->attachmentURL().has_value(), c.isURL);
    }
}

TEST_F(TradingIdeasBoxTest, StrategiesMergeAndARemovedOneTakesItsSignals) {
    TradingStrategyMessage analyst;
    analyst.strategyID = 4;
    analyst.analystLogin = "ann";
    analyst.riskDisclosure = "Past results...";
    receive(analyst, &TradingIdeasBox::processTradingStrategyMessage);
    analyst.analystLogin.reset();
    analyst.compatyName = "Ideas Ltd";
    receive(analyst, &TradingIdeasBox::processTradingStrategyMessage);
    EXPECT_EQ(strategy(4)->analystLogin, "ann");
    EXPECT_EQ(strategy(4)->compatyName, "Ideas Ltd");
    EXPECT_EQ(strategy(4)->subscriptionStatus, TradingStrategySubscriptionStatus::needSubsribed);

    SubscriptionStrategyMessage state;
    state.strategyID = 6;
    state.subscriptionStatus = TradingStrategySubscriptionStatus::needConfirmation;
    receive(state, &TradingIdeasBox::processSubscriptionStrategyMessage);
    ASSERT_NE(strategy(6), nullptr) << "made with empty texts";
    EXPECT_EQ(strategy(6)->analystLogin, "");

    for (std::int64_t id : {1, 2, 3})
        receive(ideaSignal(id, 4));
    receive(ideaSignal(7, 6));
    main_->drain();
    notes_.received.clear();

    state.strategyID = 4;
    state.subscriptionStatus = TradingStrategySubscriptionStatus::removed;
    receive(state, &TradingIdeasBox::processSubscriptionStrategyMessage);
    EXPECT_EQ(strategy(4), nullptr);
    for (std::int64_t id : {1, 2, 3})
        EXPECT_EQ(signal(id), nullptr);
    EXPECT_NE(signal(7), nullptr);
    EXPECT_EQ(drainedNames(), std::vector<std::string>{"NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION"});

    TradingSystemRemoveMessage removal;
    removal.tradingSystemID = 6;
    receive(removal, &TradingIdeasBox::processTradingSystemRemoveMessage);
    EXPECT_EQ(strategy(6), nullptr);
    EXPECT_EQ(signal(7), nullptr);
    EXPECT_EQ(drainedNames().size(), 2u);
}

TEST_F(TradingIdeasBoxTest, SeenAndWithdrawnSignalsAndTheNotSeenCount) {
    EXPECT_EQ(box_.notSeenCount(), 0u);
    for (std::int64_t id : {1, 2, 3}) {
        auto message = ideaSignal(id);
        message.isNotSeen = id != 3;
        receive(message);
    }
    EXPECT_EQ(box_.notSeenCount(), 2u);
    main_->drain();
    notes_.received.clear();

    SeenTradingSignalMessage seen;
    seen.tradingSignalID = 1;
    receive(seen, &TradingIdeasBox::processSeenTradingSignalMessage);
    EXPECT_FALSE(signal(1)->isNotSeen);
    EXPECT_EQ(box_.notSeenCount(), 1u);
    seen.tradingSignalID = 99;
    receive(seen, &TradingIdeasBox::processSeenTradingSignalMessage);

    const auto withdrawn = signal(2);
    CancelTradingSignalMessage cancel;
    cancel.tradingSignalId = 2;
    receive(cancel, &TradingIdeasBox::processCancelTradingSignalMessage);
    EXPECT_EQ(signal(2), nullptr);
    cancel.tradingSignalId = 42;
    receive(cancel, &TradingIdeasBox::processCancelTradingSignalMessage);

    main_->drain();
    ASSERT_EQ(notes_.names(),
              (std::vector<std::string>{"NOTIFICATION_SEEN_SIGNAL", "NOTIFICATION_SEEN_SIGNAL",
                                        "NOTIFICATION_REMOVE_TRADING_SIGNAL",
                                        "NOTIFICATION_REMOVE_TRADING_SIGNAL"}));
    EXPECT_EQ(notes_.received[2].objectID, withdrawn.get());
    EXPECT_FALSE(notes_.received[3].object.has_value()) << "no signal had that id";
}

TEST_F(TradingIdeasBoxTest, TheTransferStoresWithoutAnnouncing) {
    context_->loaded = false;
    receive(ideaSignal(1));
    SeenTradingSignalMessage seen;
    seen.tradingSignalID = 1;
    receive(seen, &TradingIdeasBox::processSeenTradingSignalMessage);
    CancelTradingSignalMessage cancel;
    cancel.tradingSignalId = 1;
    receive(cancel, &TradingIdeasBox::processCancelTradingSignalMessage);
    SubscriptionStrategyMessage state;
    state.strategyID = 4;
    state.subscriptionStatus = TradingStrategySubscriptionStatus::needConfirmation;
    receive(state, &TradingIdeasBox::processSubscriptionStrategyMessage);
    EXPECT_EQ(drainedNames(), std::vector<std::string>{"NOTIFICATION_CHANGE_STRATEGY_SUBSCRIPTION"});
}

} // namespace
} // namespace quantelo
