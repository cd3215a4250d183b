/*
 * Pins the names and raw numbers of the trading session enums and the grouping of period types
 * built on them. Each expected table is matched against its enum through a shared helper, and the
 * period types are then checked a second time from raw number to case. Those raw numbers do not
 * follow declaration order, so neither order may be derived from the other. The grouping test
 * walks all declared period types, so a newly added case is checked as well.
 */
#include "protocol/TradingSessionEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kTradeSessionDayPeriodTypeExpected = {
    {"null", -1}, {"preOpen", 0}, {"main", 1}, {"postClose", 2}, {"beforeMarket", 3}, {"afterMarket", 4},
};

// Rows stand in declaration order, which is why the numbers jump: 15 comes second and 11 follows
// 13. Sorting them by number would hide that difference.
const std::vector<IntCase> kTradeSessionPeriodTypeExpected = {
    {"null", -1},
    {"beforeMarketContinuous", 15},
    {"auctionPreOpen", 0},
    {"preOpenContinuous", 3},
    {"preCloseAuction", 4},
    {"preMainOpenAuction", 5},
    {"openAuction", 6},
    {"mainContinuous1", 1},
    {"inBetweenClearing", 7},
    {"mainContinuous2", 2},
    {"mainCloseAuction", 8},
    {"mainClearing", 9},
    {"settlementClearing", 10},
    {"postOpenAuction", 12},
    {"postContinuous", 14},
    {"postCloseAuction", 13},
    {"finalSettlementClearing", 11},
    {"afterMarketContinuous1", 16},
    {"afterMarketContinuous2", 17},
};

// Names shared with the period types carry other numbers here: inBetweenClearing is 3 instead of 7
// and settlementClearing is 4 instead of 10. A raw value only makes sense together with its enum.
const std::vector<IntCase> kTradeSessionSubPeriodTypeExpected = {
    {"null", -1},      {"auctionPreCross", 0},   {"auctionFreeze", 1},
    {"continuous", 2}, {"inBetweenClearing", 3}, {"settlementClearing", 4},
};

const std::vector<IntCase> kTradeSessionAllowedOperationTypeExpected = {
    {"null", -1},
    {"orderEntry", 0},
    {"modify", 1},
    {"cancel", 2},
};
TEST(TradingSessionEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    // All four tables have the same element type, so the compiler cannot notice a table paired
    // with the wrong enum.
    test::expectIntegerTable<TradeSessionDayPeriodType>(kTradeSessionDayPeriodTypeExpected);
    test::expectIntegerTable<TradeSessionPeriodType>(kTradeSessionPeriodTypeExpected);
    test::expectIntegerTable<TradeSessionSubPeriodType>(kTradeSessionSubPeriodTypeExpected);
    test::expectIntegerTable<TradeSessionAllowedOperationType>(kTradeSessionAllowedOperationTypeExpected);
}

TEST(TradingSessionEnumsTest, PeriodTypesByRawValue) {
    // The conversion table by raw value, -1 to 17, as the protocol numbers the periods.
    const TradeSessionPeriodType byRaw[] = {
        TradeSessionPeriodType::null,
        TradeSessionPeriodType::auctionPreOpen,
        TradeSessionPeriodType::mainContinuous1,
        TradeSessionPeriodType::mainContinuous2,
        TradeSessionPeriodType::preOpenContinuous,
        TradeSessionPeriodType::preCloseAuction,
        TradeSessionPeriodType::preMainOpenAuction,
        TradeSessionPeriodType::openAuction,
        TradeSessionPeriodType::inBetweenClearing,
        TradeSessionPeriodType::mainCloseAuction,
        TradeSessionPeriodType::mainClearing,
        TradeSessionPeriodType::settlementClearing,
        TradeSessionPeriodType::finalSettlementClearing,
        TradeSessionPeriodType::postOpenAuction,
        TradeSessionPeriodType::postCloseAuction,
        TradeSessionPeriodType::postContinuous,
        TradeSessionPeriodType::beforeMarketContinuous,
        TradeSessionPeriodType::afterMarketContinuous1,
        TradeSessionPeriodType::afterMarketContinuous2,
    };
    for (int raw = -1; raw <= 17; ++raw) {
        const auto type = fromRaw<TradeSessionPeriodType>(raw);
        // Stops the test before the optional is dereferenced below, which would be undefined if
        // the raw value had no case.
        ASSERT_TRUE(type.has_value()) << raw;
        EXPECT_EQ(*type, byRaw[raw + 1]) << raw;
        EXPECT_EQ(rawValue(*type), raw);
    }
    // The direct neighbours of the valid range, 18 and -2, must give nothing rather than the
    // nearest case.
    EXPECT_FALSE(fromRaw<TradeSessionPeriodType>(18));
    EXPECT_FALSE(fromRaw<TradeSessionPeriodType>(-2));

    // Declaration order is not raw value order.
    const auto cases = enumCases<TradeSessionPeriodType>();
    // Position 1 holds the case with raw value 15, so a position in this list must not be used as
    // a raw value.
    EXPECT_EQ(cases[1].value, TradeSessionPeriodType::beforeMarketContinuous);
    EXPECT_EQ(cases[2].value, TradeSessionPeriodType::auctionPreOpen);
    EXPECT_EQ(cases[18].value, TradeSessionPeriodType::afterMarketContinuous2);
}

TEST(TradingSessionEnumsTest, MainSessionAndExtendedHours) {
    // The null type counts as main session, so a period without a known type is treated as regular
    // hours.
    const std::set<TradeSessionPeriodType> main = {
        TradeSessionPeriodType::null,
        TradeSessionPeriodType::openAuction,
        TradeSessionPeriodType::mainContinuous1,
        TradeSessionPeriodType::inBetweenClearing,
        TradeSessionPeriodType::mainContinuous2,
        TradeSessionPeriodType::mainCloseAuction,
        TradeSessionPeriodType::mainClearing,
    };
    // The two sets do not overlap, but they do not cover every type either; "not main" must not be
    // read as "extended".
    const std::set<TradeSessionPeriodType> extended = {
        TradeSessionPeriodType::beforeMarketContinuous,
        TradeSessionPeriodType::afterMarketContinuous1,
        TradeSessionPeriodType::afterMarketContinuous2,
    };
    // A type in neither set is expected to give false from both functions, which also holds for
    // any case added later until a set here names it.
    for (const auto& c : enumCases<TradeSessionPeriodType>()) {
        EXPECT_EQ(isMainSessionPeriod(c.value), main.count(c.value) == 1) << c.name;
        EXPECT_EQ(isExtendedHours(c.value), extended.count(c.value) == 1) << c.name;
    }
    // These two types surround the main session yet belong to neither group, so they are spelled
    // out apart from the loop.
    EXPECT_FALSE(isMainSessionPeriod(TradeSessionPeriodType::auctionPreOpen));
    EXPECT_FALSE(isExtendedHours(TradeSessionPeriodType::auctionPreOpen));
    EXPECT_FALSE(isMainSessionPeriod(TradeSessionPeriodType::postContinuous));
    EXPECT_FALSE(isExtendedHours(TradeSessionPeriodType::postContinuous));
}

TEST(TradingSessionEnumsTest, AllowedOperations) {
    // 3 is the first number after cancel, the highest raw value in use.
    EXPECT_FALSE(fromRaw<TradeSessionAllowedOperationType>(3));
    const auto all = allCases<TradeSessionAllowedOperationType>();
    // The size is asserted first because front() on an empty container is undefined. The four
    // cases include null, so code listing the operations has to skip it if it wants real ones
    // only.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), TradeSessionAllowedOperationType::null);
}

} // namespace
} // namespace quantelo
