// Positions end to end against the simulated platform: a session logs on and
// takes the transfer's positions without a sound; fills of its orders open,
// change and close positions; close, reverse and exercise leave through the
// position store, reach the trade node and come back as position messages.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/wire/MessageID.h"
#include "foundation/numbers/Decimal.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "session/connection/SessionNotification.h"
#include "sim/MessageMatch.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/PositionBox.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace quantelo::positionroad {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kAccount = 1001;
// The transfer's positions of the demo platform.
constexpr std::int64_t kTransferLong = 7001;
constexpr std::int64_t kTransferShort = 7002;
// The first position the trade node opens.
constexpr std::int64_t kFirstPosition = 800001;

// The demo platform with still prices (EUR/USD 1.0842 / 1.0844), trading on
// its route, and the account's rules for trading out of session.
sim::Scenario positionScenario() {
    return test::scenario("demo.json",
                          [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kAccount); });
}

class PositionRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(positionScenario());
        // The library's store set, with a hold on its position store for the
        // actions the executor does not take (reverse).
        executor_ = std::make_shared<MarketOperationExecutor>();
        SessionParts parts;
        parts.stores = [this, executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            SessionStores stores = makeSessionStores(test::session(), setupCache, executor);
            std::lock_guard lock(mutex_);
            positionBox_ = std::dynamic_pointer_cast<PositionBox>(stores.positionBox);
            return stores;
        };
        composeSession(test::session(), std::move(parts));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    void logOn() {
        SimulatorFixture::logOn("demo", "position-road-test");
        test::session().setIsTradingUnlocked(true);
    }

    static std::shared_ptr<const Position> cachedPosition(std::int64_t id) {
        return test::session().dataCache()->allPositionDictionary.valueForKey(id).value_or(nullptr);
    }

    std::shared_ptr<PositionBox> positionBox() const {
        std::lock_guard lock(mutex_);
        return positionBox_.lock();
    }

    // The notifications about positions since the last clear, with the
    // position id when they carry one.
    std::vector<std::string> positionNotices() const {
        std::vector<std::string> out;
        for (const auto& entry : log_.entries()) {
            const auto* position = std::any_cast<std::shared_ptr<const Position>>(&entry.object);
            out.push_back(entry.name +
                          (position && *position ? " " + std::to_string((*position)->positionID) : ""));
        }
        return out;
    }

    // Places a limit order on EUR/USD beyond the market, so that it fills at once.
    void trade(MarketOperationType side, int amount) {
        Order order;
        order.symbolID = SymbolID(kRoute, kEurUsd);
        order.accountID = kAccount;
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(amount));
        order.setPrice(Decimal::fromDouble(side == MarketOperationType::buy ? 1.0900 : 1.0800));
        executor_->placeOrder(order);
    }

    test::NotificationLog log_{
        {StoreNotification::positionAdd(), StoreNotification::positionChange(),
         StoreNotification::positionRemove(), SessionNotification::soundPositionOpened(),
         SessionNotification::soundClosePosition(), SessionNotification::didFinishTransfer()}};
    std::shared_ptr<MarketOperationExecutor> executor_;
    mutable std::mutex mutex_;
    std::weak_ptr<PositionBox> positionBox_;
};

TEST_F(PositionRoadSimulatorTest, TransferPositionsArriveWithoutSound) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kTransferLong) && cachedPosition(kTransferShort); }));
    main_->drain();
    // Added and changed once each, before the session tells the transfer is
    // over; no opening sound.
    EXPECT_EQ(positionNotices(),
              (std::vector<std::string>{"POSITION_ADD 7001", "POSITION_CHANGE 7001", "POSITION_ADD 7002",
                                        "POSITION_CHANGE 7002", SessionNotification::didFinishTransfer()}));
    EXPECT_EQ(cachedPosition(kTransferLong)->operationType, MarketOperationType::buy);
    EXPECT_EQ(cachedPosition(kTransferShort)->operationType, MarketOperationType::sell);
}

TEST_F(PositionRoadSimulatorTest, FillsOpenChangeAndClosePositions) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    log_.clear();

    // A buy of 1 opens a position at the ask, with its sound.
    trade(MarketOperationType::buy, 1);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) != nullptr; }));
    main_->drain();
    EXPECT_EQ(positionNotices(), (std::vector<std::string>{"POSITION_ADD 800001", "SOUND_POSITION_OPENED",
                                                           "POSITION_CHANGE 800001"}));
    EXPECT_EQ(cachedPosition(kFirstPosition)->amount().doubleValue(), 1.0);
    EXPECT_EQ(cachedPosition(kFirstPosition)->openPrice, 1.0844);
    EXPECT_EQ(cachedPosition(kFirstPosition)->accountID, kAccount);

    // A buy of 2 more changes it.
    log_.clear();
    trade(MarketOperationType::buy, 2);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition)->amount().doubleValue() == 3.0; }));
    main_->drain();
    EXPECT_EQ(positionNotices(), (std::vector<std::string>{"POSITION_CHANGE 800001"}));

    // A sell of 3 nets it to zero: closed and removed.
    log_.clear();
    trade(MarketOperationType::sell, 3);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) == nullptr; }));
    main_->drain();
    EXPECT_EQ(positionNotices(), (std::vector<std::string>{"SOUND_CLOSE_POSITION", "POSITION_CHANGE 800001",
                                                           "POSITION_REMOVE 800001"}));
    EXPECT_FALSE(test::session().dataCache()->positionsDictionary.valueForKey(kFirstPosition).has_value());
}

TEST_F(PositionRoadSimulatorTest, ExerciseReverseAndCloseComeBackAsPositionMessages) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    trade(MarketOperationType::buy, 2);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) != nullptr; }));

    // Exercise, then exercise again: the second request cancels the first.
    executor_->exercisePosition(*cachedPosition(kFirstPosition));
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::exerciseRequest),
                                     test::patience(5s), SimRole::tradeNode));
    ASSERT_TRUE(waitFor([&] {
        return cachedPosition(kFirstPosition)->optionExerciseStatus == OptionExerciseStatus::pendingExercise;
    }));
    executor_->exercisePosition(*cachedPosition(kFirstPosition));
    ASSERT_TRUE(waitFor([&] {
        return cachedPosition(kFirstPosition)->optionExerciseStatus == OptionExerciseStatus::cancelled;
    }));
    EXPECT_EQ(receivedCount(MessageID::exerciseRequest), 2u);

    // Reverse: the long 2 is closed and a short 2 opened in its place.
    log_.clear();
    ASSERT_EQ(positionBox()->reversePosition(*cachedPosition(kFirstPosition)), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition + 1) != nullptr; }));
    const auto reversed = cachedPosition(kFirstPosition + 1);
    EXPECT_EQ(reversed->operationType, MarketOperationType::sell);
    EXPECT_EQ(reversed->amount().doubleValue(), 2.0);

    // Close: the short goes too.
    const std::size_t ordersBefore = receivedCount(MessageID::newOrder);
    executor_->closePosition(*reversed);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition + 1) == nullptr; }));
    EXPECT_EQ(receivedCount(MessageID::newOrder), ordersBefore + 1);
    // The transfer's positions stay.
    EXPECT_NE(cachedPosition(kTransferLong), nullptr);
}

// Protective orders set on a copy leave as closing orders of the position;
// the trade node ties them to it and the position comes back naming them.
// A product type change comes back as the position of its new type.
TEST_F(PositionRoadSimulatorTest, ProtectiveOrdersAndProductTypeComeBackOnThePosition) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    trade(MarketOperationType::buy, 2);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) != nullptr; }));

    Position edited = Position::initCopy(*cachedPosition(kFirstPosition));
    edited.slPriceType = PriceType::price;
    edited.stopLossPrice = Decimal::fromDouble(1.0800);
    edited.tpPriceType = PriceType::price;
    edited.takeProfitPrice = Decimal::fromDouble(1.0900);
    executor_->modifyPosition(edited);
    ASSERT_TRUE(waitFor([&] {
        const auto position = cachedPosition(kFirstPosition);
        return position->stopLossOrderID > 0 && position->takeProfitOrderID > 0;
    }));
    const auto protectedPosition = cachedPosition(kFirstPosition);
    ASSERT_TRUE(protectedPosition->stopLossOrder().has_value());
    EXPECT_EQ(protectedPosition->stopLossOrder()->orderType, OrderType::stop);
    EXPECT_EQ(protectedPosition->stopLossOrder()->priceDouble(), 1.0800);

    // The bid falls through the stop: the position closes and its take
    // profit is cancelled with it.
    sim_->setQuote(kRoute, kEurUsd, 1.0799, 1.0801);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition) == nullptr; }));
    const std::int64_t takeProfit = protectedPosition->takeProfitOrderID;
    ASSERT_TRUE(waitFor(
        [&] { return !test::session().dataCache()->ordersDictionary.valueForKey(takeProfit).has_value(); }));

    // Another long, moved to intraday trading.
    trade(MarketOperationType::buy, 1);
    ASSERT_TRUE(waitFor([&] { return cachedPosition(kFirstPosition + 1) != nullptr; }));
    Position intraday = Position::initCopy(*cachedPosition(kFirstPosition + 1));
    intraday.productType = ProductType::intraday;
    executor_->modifyPosition(intraday);
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::modifyPosition), test::patience(5s),
                                     SimRole::tradeNode));
    ASSERT_TRUE(
        waitFor([&] { return cachedPosition(kFirstPosition + 1)->productType == ProductType::intraday; }));
    EXPECT_EQ(cachedPosition(kFirstPosition + 1)->modifiedAmount, 1.0);
}

} // namespace
} // namespace quantelo::positionroad
