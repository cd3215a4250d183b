#include "protocol/MarketDataEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kMDQuoteTypeExpected = {
    {"none", 0},
    {"indicativeAuctionPrice", 1},
    {"forbiddenPrice", 2},
};

const std::vector<IntCase> kQuoteGrowthTypeExpected = {
    {"undefined", 0},
    {"equal", 1},
    {"up", 2},
    {"down", 3},
};

const std::vector<IntCase> kSubscriptionPeriodicityExpected = {
    {"incremental", 0},
    {"snapshot", 1},
};

const std::vector<IntCase> kKXSubscriptionTypeExpected = {
    {"none", 0}, {"quoteLevel1", 1}, {"quoteLevel2", 2}, {"quoteLevel3", 4}, {"price", 16}, {"idbm", 32},
};

const std::vector<IntCase> kKXSubscriptionStatusExpected = {
    {"ok", -1},          {"denied", 0},       {"noSuchRoute", 1},  {"noMuchPermission", 2},
    {"level1Denied", 3}, {"level2Denied", 4}, {"tradesDenied", 5}, {"optionsDenied", 6},
};

const std::vector<IntCase> kHighLowTypeExpected = {
    {"none", 0}, {"touchHigh", 1}, {"touchLow", 2}, {"breakingHigh", 3}, {"breakingLow", 4},
};

TEST(MarketDataEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<MDQuoteType>(kMDQuoteTypeExpected);
    test::expectIntegerTable<QuoteGrowthType>(kQuoteGrowthTypeExpected);
    test::expectIntegerTable<SubscriptionPeriodicity>(kSubscriptionPeriodicityExpected);
    test::expectIntegerTable<KXSubscriptionType>(kKXSubscriptionTypeExpected);
    test::expectIntegerTable<KXSubscriptionStatus>(kKXSubscriptionStatusExpected);
    test::expectIntegerTable<HighLowType>(kHighLowTypeExpected);
}

TEST(MarketDataEnumsTest, EdgeValues) {
    // Single bits, but no combination of them.
    for (int raw : {3, 8, 48, 5, 63})
        EXPECT_FALSE(fromRaw<KXSubscriptionType>(raw)) << raw;
    EXPECT_EQ(fromRaw<KXSubscriptionType>(16), KXSubscriptionType::price);
    EXPECT_EQ(fromRaw<KXSubscriptionType>(32), KXSubscriptionType::idbm);
    EXPECT_EQ(fromRaw<KXSubscriptionType>(0), KXSubscriptionType::none);
    EXPECT_FALSE(fromRaw<KXSubscriptionType>(-1)); // not wrapped to a 32-bit mask
    EXPECT_FALSE(fromRaw<KXSubscriptionType>(std::int64_t{1} << 32 | 1));

    EXPECT_FALSE(fromRaw<MDQuoteType>(3));
    EXPECT_FALSE(fromRaw<MDQuoteType>(-1));
    EXPECT_FALSE(fromRaw<SubscriptionPeriodicity>(2));
    EXPECT_FALSE(fromRaw<SubscriptionPeriodicity>(-1));
    EXPECT_FALSE(fromRaw<QuoteGrowthType>(4));
    EXPECT_FALSE(fromRaw<QuoteGrowthType>(-1));
}

} // namespace
} // namespace quantelo
