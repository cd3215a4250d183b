/*
 * Follows an alert from its settings or its stored model into an AlortBuilder and back out as a
 * model, an order or a text. The fixture's OrderEntryWorld supplies the account, the symbol and
 * the cache, and each test changes the account's rules before it creates the builder, because
 * those rules decide which action and channels the builder starts with. The builder's fields are
 * then read or changed directly, and makeAlortModel, makeOrderBuilder, orderDescription and
 * orderMessage work from what the fields hold at that moment.
 */
#include "app/trading/OrderEntryTestSupport.h"
#include "support/DecimalLiteral.h"

#include "foundation/locale/LanguageSwitch.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "platform/BundleResources.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/AlortUtils.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// The alert's world: the order entry's account (7) and instrument (ACME),
// the account being the main user's one with the rules each test sets.
class AlortBuilderTest : public ::testing::Test {
protected:
    // The expected texts are built with localized formats, so the resources must be found before a
    // test begins.
    void SetUp() override { LanguageSwitch::setResourceRoot(bundleResourceFolder()); }

    // The lambda holds its own pointer to the world's account and ignores the account types asked
    // for. It is the same object whose rules the tests change, so the builder sees those changes.
    AlortBuilder::Environment environment() {
        AlortBuilder::Environment environment;
        environment.orders = world.environment();
        environment.lookups = SessionLookups::over(world.cache);
        const auto account = world.account;
        environment.toolbarAccount = [account](const std::vector<LocalAccountType>&) { return account; };
        return environment;
    }

    // Type, condition, importance, after-execution choice, action and channels all differ from a
    // new alert's defaults, so a builder that ignored the model would be noticed.
    AlortModel storedAlort() {
        AlortModel model;
        model.symbolID = world.symbolID;
        model.alortID = 42;
        model.accountID = OrderEntryWorld::kAccountID;
        model.type = AlortType::bid;
        model.condition = AlortCondition::less;
        model.value = dec("49.50");
        model.importance = AlortImportance::high;
        model.date = 1500;
        model.afterEx = AlortAfterEx::stop;
        model.action = AlortAction::notifyWithPO;
        // 15 is 1 + 2 + 4 + 8, the four channels the settings can offer, so that the rules have
        // something to take away.
        model.notifyTypes = AlortNotifyType(15);
        model.message = "Time to buy";
        return model;
    }

    // A buy of 2 at 49.90, on the account and symbol of the alert. The price stays set for the
    // other order types too.
    Order limitOrder(OrderType type = OrderType::limit) {
        Order order;
        order.symbolID = world.symbolID;
        order.setSymbol(world.symbol);
        order.accountID = OrderEntryWorld::kAccountID;
        order.orderType = type;
        order.operationType = MarketOperationType::buy;
        order.setAmount(dec("2"));
        order.setPrice(dec("49.90"));
        return order;
    }

    OrderEntryWorld world;
};

TEST_F(AlortBuilderTest, NewAlertTakesTheRunsDefaults) {
    const auto builder =
        AlortBuilder::initWithSymbolAndSettings(environment(), world.symbolID, MarketAlertSettings());
    // 3 is channels 1 and 2 together, the two that need neither the e-mail nor the push rule.
    EXPECT_EQ(builder->notifyTypes.rawValue(), 3U);
    EXPECT_EQ(builder->type, AlortType::last);
    EXPECT_EQ(builder->condition, AlortCondition::more);
    EXPECT_EQ(builder->importance, AlortImportance::medium);
    EXPECT_EQ(builder->afterEx, AlortAfterEx::remove);
    EXPECT_EQ(builder->action, AlortAction::notify);
    // With no stored alert behind it the builder has the id -1, and initAlortModel below is empty.
    EXPECT_EQ(builder->alortID, -1);
    EXPECT_EQ(builder->accountID, OrderEntryWorld::kAccountID);
    EXPECT_FALSE(builder->amount);
    EXPECT_FALSE(builder->initAlortModel);

    // 23:59:59 local time, thirty days ahead.
    const std::time_t expiry = millisecondsSince1970(builder->expDate) / 1000;
    std::tm local{};
    localtime_r(&expiry, &local);
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 23 * 3600 + 59 * 60 + 59);
    const std::time_t now = std::time(nullptr);
    std::tm ahead{};
    localtime_r(&now, &ahead);
    // The day may run past the end of the month: 20 January plus 30 is day 50, which mktime turns
    // into 19 February. Noon and an unknown daylight saving flag keep a clock change in between
    // from shifting the date.
    ahead.tm_mday += 30;
    ahead.tm_hour = 12;
    ahead.tm_isdst = -1;
    std::mktime(&ahead);
    EXPECT_EQ(std::tuple(local.tm_year, local.tm_mon, local.tm_mday),
              std::tuple(ahead.tm_year, ahead.tm_mon, ahead.tm_mday));

    // Empty amount and message: value zero, message "".
    const auto model = builder->makeAlortModel();
    // The missing amount does not stop the model from being made; it is stored as zero.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->value, Decimal());
    EXPECT_EQ(model->message, "");
    EXPECT_EQ(model->clientPanelID, KXPanelId::mac_Alort);
    EXPECT_EQ(model->symbolID, world.symbolID);
}

TEST_F(AlortBuilderTest, SettingsFollowTheMainAccountsRules) {
    struct Case {
        const char* name;
        bool alorts, email, push;
        std::size_t rows;
        std::vector<std::string> notifyKeys;
    };
    // E-mail adds key 4 and push adds key 8. With alerts forbidden there are no rows at all, even
    // where both channels are allowed.
    const Case cases[] = {
        {"no alerts: nothing to edit", false, true, true, 0, {}},
        {"no e-mail, no push", true, false, false, 5, {"1", "2"}},
        {"every channel", true, true, true, 5, {"1", "2", "4", "8"}},
    };
    for (const Case& c : cases) {
        world.account->rules.allowAlorts = c.alorts;
        world.account->rules.allowAlortsEmail = c.email;
        world.account->rules.allowAlortsPush = c.push;
        const auto settings = std::make_shared<MarketAlertSettings>(SessionLookups::over(world.makeCache()));
        const DynPropertyList rows = settings->getProperties();
        ASSERT_EQ(rows.size(), c.rows) << c.name;
        // The case without alerts ends here, since there is no first row to look at.
        if (rows.empty()) {
            continue;
        }
        const auto notify = std::dynamic_pointer_cast<MultiselectDynProperty>(rows[0]);
        ASSERT_TRUE(notify) << c.name;
        std::vector<std::string> keys;
        for (const auto& item : notify->items) {
            keys.push_back(item->key);
        }
        EXPECT_EQ(keys, c.notifyKeys) << c.name;
        // Choosing every key the server knows keeps only what is offered.
        notify->setValue({"1", "4", "8", "x", ""});
        // The e-mail and push rules are equal in both cases that get this far, so one of them
        // decides. 1 + 4 + 8 = 13 with both channels, and 1 alone when 4 and 8 are not offered.
        // "x" and the empty key add nothing.
        const std::uint64_t offered = c.email ? 13 : 1;
        EXPECT_EQ(settings->alNotifyTypes.rawValue(), offered) << c.name;
    }
}

TEST_F(AlortBuilderTest, SettingsPopUpsStoreWhatIsChosen) {
    const auto settings = std::make_shared<MarketAlertSettings>(SessionLookups::over(world.makeCache()));
    world.account->rules.allowAlorts = true;
    const DynPropertyList rows = settings->getProperties();
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[2]->key, "settings.alort.condition");
    const auto importance = std::dynamic_pointer_cast<IntPopUpDynProperty>(rows[3]);
    ASSERT_TRUE(importance);
    std::vector<int> tags;
    for (const auto& item : importance->items) {
        tags.push_back(item.first);
    }
    EXPECT_EQ(tags, (std::vector<int>{10, 5, 1}));
    // The value of the pop-up is the tag of the chosen entry, here 5 for medium, and not its
    // position.
    EXPECT_EQ(importance->value(), 5);
    // A choice is given as a position. Position 2 is the entry with tag 1, which is stored as high
    // importance.
    importance->userChose(2);
    EXPECT_EQ(settings->alImportance, AlortImportance::high);

    const auto afterEx = std::dynamic_pointer_cast<IntPopUpDynProperty>(rows[4]);
    ASSERT_TRUE(afterEx);
    // The first entry, which differs from the default of removing the alert, so the check sees a
    // real change.
    afterEx->userChose(0);
    EXPECT_EQ(settings->alAfterEx, AlortAfterEx::stop);

    // A new alert takes the changed defaults; a new run's settings do not.
    const auto builder = AlortBuilder::initWithSymbolAndSettings(environment(), world.symbolID, *settings);
    EXPECT_EQ(builder->importance, AlortImportance::high);
    EXPECT_EQ(builder->afterEx, AlortAfterEx::stop);
    // Choices live in the settings object they were made in; a newly made one starts from medium
    // again.
    EXPECT_EQ(MarketAlertSettings().alImportance, AlortImportance::medium);
}

TEST_F(AlortBuilderTest, EditedAlertIsACopyWithWhatTheRulesAllow) {
    struct Case {
        const char* name;
        bool placeOrder, email;
        AlortAction action;
        std::uint64_t mask;
    };
    // The stored mask is 15. Without e-mail and push, 4 and 8 fall away and leave 3; with e-mail
    // alone allowed, 15 - 8 = 7. Push stays forbidden in both cases.
    const Case cases[] = {
        {"rules forbid orders, e-mail and push", false, false, AlortAction::notify, 3},
        {"rules allow orders and e-mail", true, true, AlortAction::notifyWithPO, 7},
    };
    for (const Case& c : cases) {
        world.account->rules.allowAlortsPlaceOrder = c.placeOrder;
        world.account->rules.allowAlortsEmail = c.email;
        world.account->rules.allowAlortsPush = false;
        AlortModel stored = storedAlort();
        // With an order attached, it is the rule and not a missing order that turns the action
        // into a plain notification in the first case.
        stored.orderParametrs = limitOrder();
        const AlortModel before = stored;
        const auto builder = AlortBuilder::initWithAlortModel(environment(), stored);
        EXPECT_EQ(builder->action, c.action) << c.name;
        EXPECT_EQ(builder->notifyTypes.rawValue(), c.mask) << c.name;
        // The stored alert never changes.
        EXPECT_EQ(stored.action, before.action) << c.name;
        EXPECT_EQ(stored.notifyTypes, before.notifyTypes) << c.name;
        EXPECT_EQ(builder->alortID, 42) << c.name;
        EXPECT_EQ(builder->amount, dec("49.50")) << c.name;
        // 1500 ms is 1.5 s after the epoch, and back.
        EXPECT_EQ(millisecondsSince1970(builder->expDate), 1500) << c.name;
        const auto model = builder->makeAlortModel();
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(model->date, 1500) << c.name;
        EXPECT_EQ(model->importance, AlortImportance::high) << c.name;
        EXPECT_EQ(model->afterEx, AlortAfterEx::stop) << c.name;
        EXPECT_EQ(model->message, "Time to buy") << c.name;
    }
}

TEST_F(AlortBuilderTest, UnknownSymbolMakesNoModelAndNoText) {
    AlortModel stored = storedAlort();
    // The cache has no such symbol. The builder is still created, but it can make no model, and
    // its text is empty.
    stored.symbolID = SymbolID(999, 9, false, 1);
    const auto builder = AlortBuilder::initWithAlortModel(environment(), stored);
    EXPECT_FALSE(builder->makeAlortModel());
    EXPECT_EQ(builder->orderMessage(), "");
    // No symbol id at all ends the same way as an unknown one: no model.
    builder->symbolID.reset();
    EXPECT_FALSE(builder->makeAlortModel());
}

TEST_F(AlortBuilderTest, OrderBuilderAndDescription) {
    // Set before the builder is made; where orders are forbidden, the builder changes an alert's
    // action to a plain notification.
    world.account->rules.allowAlortsPlaceOrder = true;
    AlortModel stored = storedAlort();
    Order trailing = limitOrder(OrderType::trailingStop);
    trailing.trailingOffset = dec("12");
    stored.orderParametrs = trailing;
    const auto builder = AlortBuilder::initWithAlortModel(environment(), stored);
    const auto orderBuilder = builder->makeOrderBuilder();
    ASSERT_TRUE(orderBuilder);
    // The offset is taken over as a number of ticks without conversion: 12 stays 12.
    EXPECT_EQ(orderBuilder->trailingOffsetInTicks, dec("12"));

    // Replaces the trailing order in the same builder. The description is made when asked for, so
    // it shows the new order.
    builder->orderParametrs = limitOrder();
    const auto description = builder->orderDescription();
    ASSERT_TRUE(description);
    EXPECT_FALSE(description->empty());
    EXPECT_EQ(description->find('?'), std::string::npos) << *description;
    // The price must keep both decimals; "49.9" would not be found.
    EXPECT_NE(description->find("49.90"), std::string::npos) << *description;

    // An order of an unknown account describes nothing.
    builder->orderParametrs->accountID = 99;
    EXPECT_FALSE(builder->orderDescription());
    // With no order there is nothing to build or describe, and both calls return an empty result.
    builder->orderParametrs.reset();
    EXPECT_FALSE(builder->makeOrderBuilder());
    EXPECT_FALSE(builder->orderDescription());
}

TEST_F(AlortBuilderTest, TextOfAFiredAlertIsItsMessage) {
    // Without this rule the builder would turn notifyWithPO into notify, and the cases with an
    // order would not be tested.
    world.account->rules.allowAlortsPlaceOrder = true;
    world.account->name = "Main";
    struct Case {
        const char* name;
        std::optional<AlortEvent> event;
        AlortAction action;
        bool withOrder;
    };
    const Case cases[] = {
        {"fired, notify only", AlortEvent::executed, AlortAction::notify, false},
        {"fired with its order", AlortEvent::executed, AlortAction::notifyWithPO, true},
        {"created, with an order", AlortEvent::created, AlortAction::notifyWithPO, true},
    };
    for (const Case& c : cases) {
        AlortModel stored = storedAlort();
        stored.event = c.event;
        stored.action = c.action;
        if (c.withOrder) {
            stored.orderParametrs = limitOrder();
        }
        const auto builder = AlortBuilder::initWithAlortModel(environment(), stored);
        const std::string text = builder->orderMessage();
        if (c.event != AlortEvent::executed) {
            // An alert that has not fired is described from a model made by the builder, so the
            // expected text uses the same one. The symbol is known here, so there is a model to
            // dereference.
            const auto model = builder->makeAlortModel();
            EXPECT_EQ(text, AlortUtils::alortDescription(*model, *world.symbol, world.account.get()))
                << c.name;
            EXPECT_NE(text.find("ACME"), std::string::npos) << c.name;
            continue;
        }
        if (!c.withOrder) {
            EXPECT_EQ(text, "Time to buy") << c.name;
            continue;
        }
        const std::string order = *builder->orderDescription();
        // The message comes first, then one space, then the localized sentence with the order's
        // description put into it.
        EXPECT_EQ(text, "Time to buy " + localizedFormat("alort.order.message", {order})) << c.name;
        // The comparison above uses the same format on both sides and would also hold if the
        // format lost its argument; this check would not.
        EXPECT_NE(text.find(order), std::string::npos) << c.name;
    }
}

} // namespace
} // namespace quantelo
