// Messages the session hands to the basic stores reach the setup cache or the
// session's settings.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "messages/ConnectionMessages.h"
#include "messages/RouteMessages.h"
#include "messages/RuleMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "support/ManualMainQueue.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Feeds rules, trade sessions and properties to the session on its trade queue and checks where
// the basic stores file them. Each test runs its input as one block on that queue, then reads the
// setup cache or the settings rules from the test thread once the block is done. The session comes
// from test::session() and outlives a single test, so SetUp stops it and resets its data before
// each one.
class SessionStoreWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        session().stop(std::nullopt);
        // Without a factory the session falls back to its basic stores, the ones that write the
        // cache these tests read.
        session().setStoresFactory(nullptr);
        test::runOn(test::session().queues().tradeQueue(), [] { session().resetSessionData(); });
    }
    void TearDown() override {
        // The empty block returns only after the blocks queued before it, so the drain below finds
        // what they posted to the main queue.
        test::runOn(test::session().queues().tradeQueue(), [] {});
        main_->drain();
    }
    static Session& session() { return test::session(); }

    test::ScopedManualMainQueue main_;
};

std::shared_ptr<RuleMessage> rule(OwnerType owner, std::int64_t ownerId, const std::string& name,
                                  const std::string& value) {
    auto message = std::make_shared<RuleMessage>();
    message->ownerType = owner;
    message->ownerId = ownerId;
    message->name = name;
    message->value = value;
    return message;
}

TEST_F(SessionStoreWiringTest, RulesAreFiledByOwnerTypeOwnerAndNameAndSettingsRulesApplied) {
    test::runOn(test::session().queues().tradeQueue(), [] {
        session().serverDidLoadRule(rule(OwnerType::OWNER_ACCOUNT, 7, "FUNCTION_NEWS", "1"));
        // Same owner type, owner and name as the rule before it: the later value replaces the
        // earlier one, so owner 7 ends with "0" and not with two entries.
        session().serverDidLoadRule(rule(OwnerType::OWNER_ACCOUNT, 7, "FUNCTION_NEWS", "0"));
        session().serverDidLoadRule(rule(OwnerType::OWNER_ACCOUNT, 8, "FUNCTION_TRADING", "1"));
        session().serverDidLoadRule(rule(OwnerType::OWNER_ACCOUNT, 7, "VALIDATE_MAX_LOT_CLOSE_ORDER", "1"));
    });
    const auto tables = session().setupDataCache()->rulesDictionary.get();
    // Three levels: the owner type as an integer, then the owner's id, then the rule's name. Owner
    // 7 has two names left from three rules.
    const auto table = tables.at(static_cast<std::int32_t>(OwnerType::OWNER_ACCOUNT));
    ASSERT_TRUE(table);
    const auto seven = table->valueForKey(7);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->size(), 2u);
    EXPECT_EQ(seven->at("FUNCTION_NEWS")->value, "0");
    EXPECT_TRUE(table->valueForKey(8).has_value());
    EXPECT_TRUE(session().settingsRules().validateMaxLotCloseOrder);
}

TEST_F(SessionStoreWiringTest, TradeSessionsAndPropertiesReachTheirStores) {
    test::runOn(test::session().queues().tradeQueue(), [] {
        auto message = std::make_shared<TradeSessionMessage>();
        message->tradeSessionID = 42;
        session().messageSink()->deliver(message);
        auto property = std::make_shared<PropertyMessage>();
        property->name = "PROTECTIVE_ORDERS";
        property->value = "true";
        session().messageSink()->deliver(property);
    });
    // A second pass through the queue lets any work that the deliveries put behind the first block
    // finish before the stores are read.
    test::runOn(test::session().queues().tradeQueue(), [] {});
    EXPECT_TRUE(session().setupDataCache()->tradeSessionsDictionary.containsKey(42));
    EXPECT_TRUE(session().settingsRules().allowProtectiveOrders);
}

} // namespace
} // namespace quantelo
