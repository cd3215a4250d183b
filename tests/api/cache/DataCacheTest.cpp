// The data cache: a new cache holds nothing, and what a reset carries from the
// cache the application reads into the new one.

#include "cache/DataCache.h"
#include "cache/NewsFeed.h"

#include "messages/RuleMessages.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace quantelo {
namespace {

// The value a property of the cache holds.
template <typename Property>
using Held = std::remove_cvref_t<decltype(std::declval<Property&>().get())>;

TEST(DataCacheTest, TheCacheHoldsEveryCollectionOfALoginEmptyAtFirst) {
    const DataCache cache;
    // The keys each collection is looked up by.
    static_assert(std::is_same_v<Held<decltype(cache.quoteLevel2GroupDictionry)>::key_type, SymbolID>);
    static_assert(
        std::is_same_v<Held<decltype(cache.positionsBalanceDictionary)>::key_type, PositionBalanceID>);
    static_assert(std::is_same_v<Held<decltype(cache.algorithmsDictionary)>::key_type, AlgorithmSymbolID>);
    static_assert(std::is_same_v<Held<decltype(cache.productDefinitionGroupByInstrumentID)>::key_type,
                                 ProductDefinitionKey>);
    static_assert(std::is_same_v<Held<decltype(cache.lastPingTime)>, std::optional<double>>);
    static_assert(std::is_same_v<Held<decltype(cache.requestedInstrumentIconIDs)>, std::set<std::int32_t>>);
    static_assert(std::is_same_v<Held<decltype(cache.unreadNotificationIDs)>, std::set<std::int64_t>>);

    EXPECT_FALSE(cache.lastPingTime.get());
    EXPECT_FALSE(cache.verificationMessage.get());
    EXPECT_TRUE(cache.quoteLevel2GroupDictionry.get().empty());
    EXPECT_TRUE(cache.interestsOnBalancePlans.isEmpty());
    EXPECT_TRUE(cache.requestedInstrumentIconIDs.get().empty());
    EXPECT_TRUE(cache.positionsBalanceDictionary.get().empty());
    EXPECT_TRUE(cache.tradesDictionary.isEmpty());
    EXPECT_TRUE(cache.userGroupDictionary.isEmpty());
    EXPECT_TRUE(cache.responceCloseAccountsDictionary.isEmpty());
    EXPECT_TRUE(cache.custodialPlanDictionary.get().empty());
    EXPECT_TRUE(cache.spreadPlanDictionary.get().empty());
    EXPECT_TRUE(cache.crossRateDictionary.isEmpty());
    EXPECT_TRUE(cache.crossRatePlanDictionary.get().empty());
    EXPECT_TRUE(cache.fundingRateMarkupPlanDictionary.get().empty());
    EXPECT_TRUE(cache.brokerMessages.get().empty());
    EXPECT_TRUE(cache.notifsFeedByID.get().empty());
    EXPECT_TRUE(cache.unreadNotificationIDs.get().empty());
    EXPECT_TRUE(cache.tradingSignals.isEmpty());
    EXPECT_TRUE(cache.tradingStrategies.get().empty());
    EXPECT_TRUE(cache.algorithmsAvailableByID.get().empty());
    EXPECT_TRUE(cache.algorithmsDictionary.get().empty());
    EXPECT_TRUE(cache.latestAlgorithmsBySubID.isEmpty());
    EXPECT_TRUE(cache.heatmapDictionary.get().empty());
    EXPECT_TRUE(cache.portfolioSystems.get().empty());
    EXPECT_TRUE(cache.portfolioModel.get().empty());
    EXPECT_TRUE(cache.portfolioRealtimeData.get().empty());
    EXPECT_TRUE(cache.productByID.get().empty());
    EXPECT_TRUE(cache.productDefinitionGroupByInstrumentID.get().empty());
    EXPECT_TRUE(cache.linkTools.get().empty());
}

TEST(DataCacheTest, TheLatestScannerResultsAreKeyedByTheTimeRangesContents) {
    DataCache cache;
    const AlgorithmSubTypeID week{7, AlgorithmSubType::gainers, {AlgorithmTimeRangeType::week, 1}};
    cache.latestAlgorithmsBySubID.setValue({std::make_shared<const AlgorithmInfo>(7, SymbolID(1, 5))}, week);
    // A key made anew with the same contents finds the list; another range or sub-type does not.
    const AlgorithmSubTypeID same{7, AlgorithmSubType::gainers, {AlgorithmTimeRangeType::week, 1}};
    EXPECT_EQ(std::hash<AlgorithmSubTypeID>()(same), std::hash<AlgorithmSubTypeID>()(week));
    EXPECT_TRUE(cache.latestAlgorithmsBySubID.valueForKey(same));
    EXPECT_FALSE(cache.latestAlgorithmsBySubID.valueForKey(
        {7, AlgorithmSubType::gainers, {AlgorithmTimeRangeType::week, 2}}));
    EXPECT_FALSE(cache.latestAlgorithmsBySubID.valueForKey(
        {7, AlgorithmSubType::losers, {AlgorithmTimeRangeType::week, 1}}));

    cache.productDefinitionGroupByInstrumentID.modify([](auto& all) {
        all[ProductDefinitionKey{3, 4, "XETRA"}] = nullptr;
    });
    const auto definitions = cache.productDefinitionGroupByInstrumentID.get();
    EXPECT_TRUE(definitions.contains(ProductDefinitionKey{3, 4, "XETRA"}));
    EXPECT_FALSE(definitions.contains(ProductDefinitionKey{3, 4, "NYSE"}));
}

SubscriptionKey keyOf(std::int64_t tradable) {
    return SubscriptionKey{SymbolID(1, tradable), std::nullopt, 1};
}

TEST(DataCacheTest, ANewCacheFindsNothing) {
    const DataCache cache;
    EXPECT_FALSE(cache.dateFromLogin.get());
    EXPECT_FALSE(cache.tokenID.get());
    EXPECT_TRUE(cache.instrumentsDictionary.get().empty());
    EXPECT_TRUE(cache.symbolsDictionary.get()->isEmpty());
    EXPECT_TRUE(cache.routesDictionary.get().empty());
    EXPECT_TRUE(cache.subscribeCounter.get().empty());
    EXPECT_TRUE(cache.newsFeedByRouteID.get().empty());
    EXPECT_TRUE(cache.accountsDictionary.isEmpty());
    EXPECT_TRUE(cache.ordersDictionary.isEmpty());
    EXPECT_TRUE(cache.positionsDictionary.isEmpty());
    EXPECT_FALSE(cache.mainUsersAccount());
    EXPECT_FALSE(cache.user.get());
    EXPECT_FALSE(cache.calculatePositionBalancesInServerCurrency.get());
    ASSERT_TRUE(cache.userRules.get());
    EXPECT_TRUE(cache.userRules.get()->visibilityRoutes().empty());
    EXPECT_TRUE(cache.userRules.get()->visibilityInstrumentGroup().empty());
    // Each cache has containers of its own.
    const DataCache other;
    EXPECT_NE(cache.symbolsDictionary.get(), other.symbolsDictionary.get());
}

class TakeOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_.subscribeCounter.modify([](auto& counter) { counter[keyOf(5)] = {}; });
        old_.infoSubscribeCounter.modify([](auto& counter) { counter[keyOf(5)][keyOf(6)] = {}; });
        old_.newsFeedByRouteID.modify([this](auto& feeds) { feeds[3] = feed_; });
        old_.instrumentsDictionary.modify(
            [](auto& instruments) { instruments[1] = std::make_shared<Instrument>(); });
        old_.symbolsDictionary.get()->setValue(test::SymbolBuilder().shared(), SymbolID(1, 1));
        old_.routesDictionary.modify([](auto& routes) { routes[1] = std::make_shared<Route>(); });
        old_.accountsDictionary.setValue(std::make_shared<Account>(), 10);
        old_.allowedReports.modify([](auto& reports) { reports.insert("trades"); });
        auto rules = std::make_shared<DataCache::RuleOwnerRules>();
        old_.rulesDictionary.modify([&](auto& dictionary) { dictionary[0] = rules; });
    }

    DataCache old_;
    DataCache fresh_;
    const std::shared_ptr<const NewsFeed> feed_ = std::make_shared<NewsFeed>(nullptr);
};

TEST_F(TakeOverTest, WithoutFastReconnectOnlyTheListenersAndNewsFeedsMove) {
    fresh_.takeOverData(old_, false);
    EXPECT_EQ(fresh_.subscribeCounter.get().size(), 1u);
    EXPECT_EQ(fresh_.infoSubscribeCounter.get().at(keyOf(5)).size(), 1u);
    EXPECT_EQ(fresh_.newsFeedByRouteID.get().at(3), feed_);
    EXPECT_TRUE(fresh_.instrumentsDictionary.get().empty());
    EXPECT_TRUE(fresh_.symbolsDictionary.get()->isEmpty());
    EXPECT_NE(fresh_.symbolsDictionary.get(), old_.symbolsDictionary.get());
    EXPECT_TRUE(fresh_.rulesDictionary.get().empty());
    EXPECT_TRUE(fresh_.routesDictionary.get().empty());
    EXPECT_TRUE(fresh_.accountsDictionary.isEmpty());
    EXPECT_TRUE(fresh_.allowedReports.get().empty());
    // Nothing is taken from the old cache.
    EXPECT_EQ(old_.subscribeCounter.get().size(), 1u);
    EXPECT_EQ(old_.instrumentsDictionary.get().size(), 1u);
}

TEST_F(TakeOverTest, WithFastReconnectSymbolsAreSharedAndInstrumentsCopied) {
    fresh_.takeOverData(old_, true);
    EXPECT_EQ(fresh_.instrumentsDictionary.get().size(), 1u);
    EXPECT_EQ(fresh_.symbolsDictionary.get()->count(), 1u);

    // A symbol added to the old cache is seen by the new one (one container)...
    old_.symbolsDictionary.get()->setValue(test::SymbolBuilder().shared(), SymbolID(1, 2));
    EXPECT_EQ(fresh_.symbolsDictionary.get()->count(), 2u);
    // ...an instrument is not (a copied map).
    old_.instrumentsDictionary.modify(
        [](auto& instruments) { instruments[2] = std::make_shared<Instrument>(); });
    EXPECT_EQ(fresh_.instrumentsDictionary.get().size(), 1u);
    // The per-owner rule tables and the user rules are the same objects.
    EXPECT_EQ(fresh_.rulesDictionary.get().at(0), old_.rulesDictionary.get().at(0));
    EXPECT_EQ(fresh_.userRules.get(), old_.userRules.get());
    // Trading data always comes with the new transfer.
    EXPECT_TRUE(fresh_.routesDictionary.get().empty());
    EXPECT_TRUE(fresh_.accountsDictionary.isEmpty());
}

} // namespace
} // namespace quantelo
