/*
 * Drives the risk plan store with hand-made plan messages and checks which entries a symbol ends
 * up with. Messages are applied on the trade queue and merged into a plan in the shared cache;
 * lookups then go from the most specific level to the widest: tradable, option contract,
 * instrument, instrument group with its parents, and finally the defaults. The tests fix where
 * that walk stops, when an entry is linked to a wider parent, and that published entries are not
 * altered by a lookup. The last test reads the same data through a symbol and its account, as far
 * as the store's destruction.
 */
#include "stores/RiskPlanBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// A route of -1 makes the entry apply without a particular route; that is the form of the default
// entries, as the group cycle test shows by reading -1 back.
RiskPlanEntryGroup riskGroup(std::int8_t productType, std::int32_t routeID = -1) {
    RiskPlanEntryGroup group;
    group.productType = productType;
    group.routeID = routeID;
    return group;
}

// Members are built in declaration order and destroyed in reverse: the manual main queue is in
// place before the store exists and outlives it, and the cache is ready when the store receives
// it.
class RiskPlanBoxTest : public ::testing::Test {
protected:
    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<RiskPlanBox> box_ =
        std::make_shared<RiskPlanBox>(cache_, NotificationCenter::defaultCenter());

    // The overview is derived from the name, so a message with an empty name still carries a
    // non-empty overview. The first test relies on that difference.
    void apply(std::vector<RiskPlanEntryGroup> groups, std::string name = "plan", std::int64_t planID = 1) {
        RiskPlanMessage message;
        message.riskPlanID = planID;
        message.name = std::move(name);
        message.overview = "overview of " + message.name;
        message.riskPlanEntries = std::move(groups);
        test::runOnTradeQueue([&] { box_->applyRiskPlanMessage(message); });
    }

    // Throws std::out_of_range if no plan with this ID was applied, which fails the test at once.
    // The returned pointer keeps the plan alive independently of the dictionary.
    std::shared_ptr<const RiskPlan> plan(std::int64_t planID = 1) const {
        return cache_->riskPlanDictionary.get().at(planID);
    }

    // Adds one link of the group tree. A superID of -1 marks a group without a parent.
    void addGroup(std::int64_t groupID, std::int64_t superID) {
        auto group = std::make_shared<InstrumentGroupMessage>();
        group->groupID = groupID;
        group->superID = superID;
        cache_->instrumentGroupDicitonary.modify([&](auto& groups) { groups[groupID] = group; });
    }

    // The fixed IDs are what the entries in the tests are matched against: route 3, instrument 40,
    // contract 900, and by default tradable 7 in group 12. Changing one here silently moves
    // lookups to a wider level.
    static std::shared_ptr<SymbolInfo> symbol(KXInstrumentType type, std::int64_t tradableID = 7,
                                              std::int64_t groupID = 12,
                                              std::shared_ptr<const SymbolEnvironment> plans = nullptr) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = 40;
        instrument->instrumentGroupID = groupID;
        instrument->type = type;
        auto route = std::make_shared<Route>();
        route->routeID = 3;
        return test::SymbolBuilder()
            .id(SymbolID(3, tradableID, false, 40))
            .instrument(instrument)
            .route(route)
            .with([](SymbolInfo::Fields& fields) { fields.contractID = 900; })
            .environment(std::move(plans))
            .shared();
    }
};

TEST_F(RiskPlanBoxTest, AMessageAddsToThePlanAndKeepsAnAbsentName) {
    auto withLeverages = riskGroup(0);
    // The first of the two leverage groups is left blank and the second gets a value. One leverage
    // is expected in the stored entry, so the blank one must be dropped.
    withLeverages.marginLeverageGroups.resize(2);
    withLeverages.marginLeverageGroups[1].leverageShort = 20;
    withLeverages.productType = 7; // stored, but no product type of the account
    test::NotificationRecorder recorder({StoreNotification::riskPlanUpdate()});
    // The two messages bring the keys route 3 with type 0, default with type 7, and route 3 with
    // type 2. They are distinct, so the merged plan holds 2 + 1 = 3 entries.
    apply({riskGroup(0, 3), withLeverages}, "first");
    apply({riskGroup(2, 3)}, "");
    mainQueue_->drain();
    // Notifications wait in the manual queue until the drain, then arrive once per message.
    EXPECT_EQ(recorder.received.size(), 2u);

    const auto stored = plan();
    EXPECT_EQ(stored->name, "first");
    // An empty name keeps the old one, but the overview is taken from the second message, hence
    // the text that ends after "of".
    EXPECT_EQ(stored->overview, "overview of ");
    EXPECT_EQ(stored->arrangedRiskPlans.size(), 3u);
    EXPECT_EQ(box_->appliedMessages(), 2);
    const auto leveraged = stored->arrangedRiskPlans.at(RiskPlanKey::defaultKey(7));
    ASSERT_EQ(leveraged->marginLeverages.size(), 1u);
    EXPECT_EQ(leveraged->marginLeverages[0].leverageShort, 20);
    EXPECT_EQ(cache_->availableProductTypes.get(),
              (std::set<ProductType>{ProductType::general, ProductType::delivery}));
    // The account figures read the same plan as its merged groups.
    EXPECT_EQ(cache_->riskPlanWithID(1)->riskPlanEntries.size(), 3u);
    EXPECT_EQ(cache_->riskPlanWithID(1)->name, "first");
}

TEST_F(RiskPlanBoxTest, TradableEntriesLinkToTheWiderEntryOnlyForFuturesAndOptions) {
    auto tradable = riskGroup(1, 3);
    tradable.tradableID = 7;
    apply({tradable, riskGroup(0, 3), riskGroup(1, 3), riskGroup(2, 3)});
    const auto routeIntraday = plan()->arrangedRiskPlans.at([] {
        RiskPlanKey key;
        key.routeID = 3;
        key.productType = 1;
        return key;
    }());

    struct Case {
        KXInstrumentType type;
        bool linked;
    };
    for (const Case c : {Case{KXInstrumentType::equities, false}, Case{KXInstrumentType::futures, true},
                         Case{KXInstrumentType::options, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Route entries exist for types 0, 1 and 2, yet one entry comes back: the tradable level
        // answers for type 1, and the search does not go on to fill the other types from wider
        // levels.
        const auto entries = box_->riskPlanEntries(*symbol(c.type), *plan());
        ASSERT_EQ(entries.size(), 1u);
        const auto& entry = entries.at(1);
        EXPECT_EQ(entry->tradableID, 7);
        // Pointers are compared, so the parent has to be the very entry published in the plan and
        // not an equal copy of it.
        EXPECT_EQ(entry->parentRiskPlanEntry, c.linked ? routeIntraday : nullptr);
    }
    // The links are set on copies: the published entry keeps no parent.
    for (const auto& [key, entry] : plan()->arrangedRiskPlans) {
        EXPECT_EQ(entry->parentRiskPlanEntry, nullptr);
    }
}

TEST_F(RiskPlanBoxTest, OptionContractEntriesFallBackToTheInstrumentEntry) {
    auto contract = [](std::int8_t productType) {
        auto group = riskGroup(productType, 3);
        group.contractID = 900;
        return group;
    };
    auto instrument = riskGroup(0, 3);
    instrument.instrumentID = 40;
    apply({contract(0), contract(2), instrument});

    const auto entries = box_->riskPlanEntries(*symbol(KXInstrumentType::options), *plan());
    // The contract level supplies types 0 and 2. Type 0 links to the instrument's entry of the
    // same type; type 2 has no counterpart there and stays without a parent.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at(0)->contractID, 900);
    ASSERT_NE(entries.at(0)->parentRiskPlanEntry, nullptr);
    EXPECT_EQ(entries.at(0)->parentRiskPlanEntry->instrumentID, 40);
    EXPECT_EQ(entries.at(2)->parentRiskPlanEntry, nullptr);
    // Not an option: the contract level is skipped.
    const auto future = box_->riskPlanEntries(*symbol(KXInstrumentType::futures), *plan());
    ASSERT_EQ(future.size(), 1u);
    EXPECT_EQ(future.at(0)->instrumentID, 40);
}

TEST_F(RiskPlanBoxTest, InstrumentTypesWalkUpTheGroupsAndStopAtACycle) {
    addGroup(12, 5);
    addGroup(5, -1);
    auto ancestor = riskGroup(1, 3);
    ancestor.instrumentTypeID = 5;
    apply({ancestor, riskGroup(0)});

    const auto entries = box_->instrumentEntries(3, 40, 12, *plan());
    // Group 12 has no entry of its own, so the walk goes 12 to 5 and finds one. The default entry
    // of type 0 is not added, because a narrower level has already answered.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(1)->instrumentTypeID, 5);
    // The last argument decides whether parents are searched: false looks at group 12 alone and
    // finds nothing, true reaches group 5.
    EXPECT_EQ(box_->instrumentTypeEntry(12, 3, *plan(), 1, false), nullptr);
    EXPECT_NE(box_->instrumentTypeEntry(12, 3, *plan(), 1, true), nullptr);

    // A chain that comes back to a group ends there; the default answers.
    addGroup(20, 21);
    addGroup(21, 20);
    const auto fallback = box_->instrumentEntries(3, 40, 20, *plan());
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback.at(0)->routeID, -1);
    // A default key made for type 5 is the one of type 2, whereas RiskPlanKey::defaultKey takes
    // its type as given.
    EXPECT_EQ(RiskPlanBox::makeDefaultKey(5), RiskPlanKey::defaultKey(2));
}

TEST_F(RiskPlanBoxTest, ANewPlanReachesTheSymbolsThroughTheirSessionsPlans) {
    const auto plans = std::make_shared<SymbolEnvironment>();
    // The symbol holds the environment, not the store. Plans applied later therefore show up in a
    // symbol that was built before them.
    plans->setRiskPlans(RiskPlanBox::sourceOver(box_));
    auto account = std::make_shared<Account>();
    account->accountID = 1001;
    account->riskPlanID = 1;
    cache_->accountsDictionary.setValue(account, 1001);
    const auto stock = symbol(KXInstrumentType::equities, 7, 12, plans);

    auto wide = riskGroup(0);
    wide.minimalLot = 0.5;
    apply({wide});
    ASSERT_EQ(stock->riskPlanEntries(1001).size(), 1u);
    EXPECT_EQ(stock->riskPlanEntries(1001).at(0)->minimalLotBDForSymbol(*stock).stringValue(), "0.5");

    auto narrow = riskGroup(0, 3);
    narrow.minimalLot = 2;
    apply({narrow});
    // The second message adds the route entry beside the default one. Both are of type 0, and
    // route 3 is the symbol's own route, so 2 replaces 0.5.
    EXPECT_EQ(stock->riskPlanEntries(1001).at(0)->minimalLotBDForSymbol(*stock).stringValue(), "2");
    EXPECT_TRUE(stock->riskPlanEntries(555).empty());

    // Once the store has gone the symbols find no entries.
    box_.reset();
    // box_ was the last owner, so resetting it destroys the store. The source must not keep it
    // alive, and has to answer with an empty result afterwards.
    EXPECT_TRUE(stock->riskPlanEntries(1001).empty());
}

} // namespace
} // namespace quantelo
