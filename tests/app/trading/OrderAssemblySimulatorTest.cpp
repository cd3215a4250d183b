// End to end over the demo scenario: the order being edited becomes the
// library's order, the trade node prices its margin by product type, and the
// order placed through the executor comes back accepted.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "support/DecimalLiteral.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// One test runs against a session composed over a simulator, which is started from an edited
// scenario. A builder holds the order's fields and makes a fresh order for each step: two margin
// checks through the order box, then one placement through the executor. Answers are awaited by
// polling, and what was sent is read back from the messages the simulator recorded. The account
// number here ties together the scenario, the builder and the checks on the sent order and the
// cached one.
constexpr std::int64_t kAssemblyAccount = 1001;

class OrderAssemblySimulatorTest : public test::SimulatorFixture {
protected:
    // The simulator starts with the edited scenario before the session is composed. The intraday
    // rate of 0.5 put in here is the one the second margin is later compared with.
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAssemblyAccount);
            json["orders"]["marginRates"] = {{"intraday", 0.5}};
        }));
        SessionParts parts;
        // This factory is the one place where the test gets hold of the session's order box. If
        // the store is not an OrderBox the cast leaves orderBox_ null, which the test asserts
        // against before using it.
        parts.stores = [this](const std::shared_ptr<DataCache>& setupCache) {
            SessionStores stores = makeSessionStores(test::session(), setupCache, executor_);
            orderBox_ = std::dynamic_pointer_cast<OrderBox>(stores.orderBox);
            return stores;
        };
        composeSession(test::session(), std::move(parts));
    }

    // Work still queued on main_ after the base tear-down runs here, before the fixture's members
    // are destroyed.
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // What the form hands its order model: the session's cache, settings of
    // their own.
    OrderEntryEnvironment environment() {
        OrderEntryEnvironment environment;
        // The cache is looked up at each call, not captured once, so a builder reads whichever
        // cache the session holds at that moment.
        environment.cache = [] { return std::shared_ptr<const DataCache>(test::session().dataCache()); };
        environment.settings = settings_;
        return environment;
    }

    // Gives null while the cache, its symbols or the instrument is not there yet, so it can be
    // polled during log-on.
    static std::shared_ptr<const SymbolInfo> eurUsd() {
        const auto cache = test::session().dataCache();
        const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
        if (!symbols) {
            return nullptr;
        }
        for (const auto& symbol : symbols->allValues()) {
            if (symbol && symbol->instrument() && symbol->instrument()->name == "EUR/USD") {
                return symbol;
            }
        }
        return nullptr;
    }

    // Filters the simulator's record by type and keeps its order, so front() is the earliest
    // message of that type.
    std::vector<std::shared_ptr<const Message>> received(MessageID type) const {
        std::vector<std::shared_ptr<const Message>> messages;
        for (const auto& item : sim_->received()) {
            if (item.message->type() == static_cast<std::int16_t>(type)) {
                messages.push_back(item.message);
            }
        }
        return messages;
    }

    // The same executor goes into the session's stores and is called directly by the test to place
    // the order.
    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<OrderBox> orderBox_;
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
};

TEST_F(OrderAssemblySimulatorTest, AnAssembledOrderIsPricedByProductTypeAndPlaced) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-assembly-test"));
    test::session().setIsTradingUnlocked(true);
    main_->drain();
    // A symbol can only be found through a cache, so eurUsd() on the left guards the cache access
    // on the right.
    ASSERT_TRUE(
        waitFor([] { return eurUsd() && test::session().dataCache()->accountWithID(kAssemblyAccount); }));
    ASSERT_TRUE(orderBox_);
    const auto symbol = eurUsd();

    MarketOperationsBuilder builder(environment());
    builder.accountID = kAssemblyAccount;
    builder.symbolID = symbol->symbolID();
    builder.clientPanelID = KXPanelId::desktop_OE;
    builder.side = MarketOperationType::buy;
    builder.orderType = OrderType::limit;
    builder.validity = OrderValidity::gtd;
    // 86'400'000 milliseconds puts the expiry 24 hours ahead; the sent expireAt is later compared
    // with this same date.
    builder.goodTillDate = dateFromMilliseconds(millisecondsSince1970(dateNow()) + 86'400'000);
    builder.price = dec("1.0000");
    builder.amount = dec("2");
    builder.slControlEnabled = true;
    builder.slPrice = dec("0.9900");
    builder.tpControlEnabled = true;
    builder.tpPrice = dec("1.0500");

    // The margin of the same order as a general and as an intraday product.
    std::mutex mutex;
    std::vector<double> initMargins;
    std::atomic<int> answers{0};
    for (const ProductType product : {ProductType::general, ProductType::intraday}) {
        builder.productType = product;
        const auto order = builder.makeOrder();
        ASSERT_TRUE(order);
        orderBox_->checkMargin(*order, [&](const std::shared_ptr<CheckMarginResponse>& response) {
            std::lock_guard lock(mutex);
            if (response && !response->marginGroups.empty()) {
                // A missing margin is stored as -1, so it still counts as an answer but fails the
                // comparison with the expected rate.
                initMargins.push_back(response->marginGroups.front().buyInitMargin.value_or(-1));
            }
            // Counted even for a null response or one without groups. The count then runs ahead of
            // initMargins, and the wait below cannot succeed.
            ++answers;
        });
        // Waiting for each answer before the next request fixes the order of the results: index 0
        // is general, index 1 intraday.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(mutex);
            return answers.load() == static_cast<int>(initMargins.size()) &&
                   answers.load() == (product == ProductType::general ? 1 : 2);
        }));
    }
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(initMargins.size(), 2u);
        // Amount 2 times price 1.0 times rate 0.02 gives 0.04; the intraday rate of 0.5 gives 1.0
        // for the same order.
        EXPECT_NEAR(initMargins[0], 2 * 1.0 * 0.02, 1e-9) << "the scenario's general rate";
        EXPECT_NEAR(initMargins[1], 2 * 1.0 * 0.5, 1e-9) << "the intraday rate of \"marginRates\"";
    }
    const auto checks = received(MessageID::checkMarginRequest);
    ASSERT_EQ(checks.size(), 2u);

    // The loop left the builder on intraday, so the product type is set back before the order to
    // be placed is made.
    builder.productType = ProductType::general;
    const auto order = builder.makeOrder();
    ASSERT_TRUE(order);
    executor_->placeOrder(*order);
    ASSERT_TRUE(waitFor([&] { return !received(MessageID::newOrder).empty(); }));
    // Copying the shared pointer keeps the message, and the groups read from it below, alive after
    // the temporary vector is gone.
    const auto placed = received(MessageID::newOrder).front();
    const auto* groups = placed->groupsForType(GroupType::order);
    ASSERT_TRUE(groups && groups->size() == 1);
    const auto& group = *groups->front();
    EXPECT_EQ(getInt32(group, FieldID::accountId), std::int32_t{kAssemblyAccount});
    EXPECT_EQ(getInt32(group, FieldID::routeId), symbol->symbolID().routeID());
    EXPECT_EQ(getInt64(group, FieldID::tradableInstrumentId), symbol->symbolID().tradableID());
    EXPECT_EQ(getInt8(group, FieldID::operationType), std::int8_t{0}) << "a buy";
    // The quantity goes as the builder holds it, in lots (the wire's unit);
    // nothing converts it on the way.
    EXPECT_EQ(getDouble(group, FieldID::amount), 2.0);
    EXPECT_EQ(getDouble(group, FieldID::price), 1.0);
    EXPECT_EQ(getInt8(group, FieldID::validity), static_cast<std::int8_t>(OrderValidity::gtd));
    EXPECT_EQ(getInt64(group, FieldID::expireAt), millisecondsSince1970(*builder.goodTillDate));
    EXPECT_EQ(getDouble(group, FieldID::slPrice), 0.99);
    EXPECT_EQ(getInt8(group, FieldID::sLPriceType), static_cast<std::int8_t>(PriceType::price));
    EXPECT_EQ(getDouble(group, FieldID::tpPrice), 1.05);

    // Looks in the session's own cache, so this passes only once the simulator's reply has been
    // taken in there, not merely when the order was sent.
    ASSERT_TRUE(waitFor([] {
        for (const auto& working : test::session().dataCache()->ordersDictionary.allValues()) {
            if (working && working->accountID == kAssemblyAccount &&
                working->status == OrderStatus::accepted) {
                return true;
            }
        }
        return false;
    })) << "the order comes back accepted";
}

} // namespace
} // namespace quantelo
