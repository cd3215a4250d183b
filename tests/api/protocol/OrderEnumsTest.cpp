#include "protocol/OrderEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kOrderStatusExpected = {
    {"none", 0},
    {"pendingNew", 1},
    {"pendingExecution", 2},
    {"pendingCancel", 3},
    {"pendingReplace", 4},
    {"confirmedNew", 5},
    {"confirmedExecution", 6},
    {"confirmedCancel", 7},
    {"confirmedReplace", 8},
    {"new", 10},
    {"accepted", 11},
    {"replaced", 20},
    {"partFilled", 30},
    {"filled", 31},
    {"cancelled", 40},
    {"refused", 41},
    {"restated", 42},
    {"activated", 43},
    {"waitingMarket", 50},
    {"offMarket", 60},
    {"unplaced", 70},
    {"removed", 80},
};

const std::vector<IntCase> kExternalOrderStatusExpected = {
    {"none", -1},
    {"pendingNew", 0},
    {"new", 1},
    {"partiallyFilled", 2},
    {"filled", 3},
    {"rejected", 4},
    {"canceled", 5},
    {"cancelingForModification", 6},
    {"pendingModification", 7},
    {"pendingCancel", 8},
    {"freeze", 9},
    {"waitingMarket", 10},
    {"unplaced", 11},
    {"suspended", 12},
};

const std::vector<IntCase> kOrderTypeExpected = {
    {"null", -1},        {"manual", 0}, {"market", 1},
    {"stop", 2},         {"limit", 3},  {"stopLimit", 4},
    {"trailingStop", 5}, {"OCO", 6},    {"stopLimitInsteadStop", 100},
};

const std::vector<IntCase> kOrderActionExpected = {
    {"entry", 0},
    {"modify", 1},
    {"cancel", 2},
};

const std::vector<IntCase> kMarketOperationTypeExpected = {
    {"null", -1},
    {"buy", 0},
    {"sell", 1},
};

const std::vector<IntCase> kOperationModeExpected = {
    {"buy", 1},
    {"sell", 2},
};

const std::vector<IntCase> kPriceTypeExpected = {
    {"null", -1}, {"price", 0}, {"offset", 1}, {"trailingOffset", 2}, {"protectiveAbsolute", 3},
};

const std::vector<IntCase> kTradeOperationExpected = {
    {"null", -1}, {"buy", 0}, {"sell", 1}, {"crossTrade", 2}, {"auction", 3}, {"RLP", 4},
};

const std::vector<IntCase> kSLTPTriggerTypeExpected = {
    {"noValue", -1},
    {"ask", 1},
    {"bid", 2},
};

const std::vector<IntCase> kAdressProtocolExpected = {
    {"null", -1},
    {"KXIX", 0},
    {"KXIXS", 1},
    {"FIX", 2},
};
TEST(OrderEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<OrderStatus>(kOrderStatusExpected);
    test::expectIntegerTable<ExternalOrderStatus>(kExternalOrderStatusExpected);
    test::expectIntegerTable<OrderType>(kOrderTypeExpected);
    test::expectIntegerTable<OrderAction>(kOrderActionExpected);
    test::expectIntegerTable<MarketOperationType>(kMarketOperationTypeExpected);
    test::expectIntegerTable<OperationMode>(kOperationModeExpected);
    test::expectIntegerTable<PriceType>(kPriceTypeExpected);
    test::expectIntegerTable<TradeOperation>(kTradeOperationExpected);
    test::expectIntegerTable<SLTPTriggerType>(kSLTPTriggerTypeExpected);
    test::expectIntegerTable<AdressProtocol>(kAdressProtocolExpected);
}

TEST(OrderEnumsTest, SparseValuesAndGaps) {
    for (int raw : {9, 12, 44, 81, -1})
        EXPECT_FALSE(fromRaw<OrderStatus>(raw)) << raw;
    EXPECT_EQ(fromRaw<OrderStatus>(43), OrderStatus::activated);
    EXPECT_EQ(fromRaw<OrderStatus>(80), OrderStatus::removed);
    EXPECT_EQ(fromRaw<OrderStatus>(0), OrderStatus::none);
    EXPECT_EQ(fromRaw<OrderStatus>(10), OrderStatus::new_);
    EXPECT_EQ(caseName(OrderStatus::new_), "new");

    EXPECT_FALSE(fromRaw<OrderType>(7));
    EXPECT_FALSE(fromRaw<OrderType>(99));
    EXPECT_FALSE(fromRaw<OrderType>(-2));
    EXPECT_EQ(fromRaw<OrderType>(100), OrderType::stopLimitInsteadStop);
    EXPECT_EQ(fromRaw<OrderType>(-1), OrderType::null);

    EXPECT_EQ(fromRaw<ExternalOrderStatus>(12), ExternalOrderStatus::suspended);
    EXPECT_FALSE(fromRaw<ExternalOrderStatus>(13));

    EXPECT_FALSE(fromRaw<OperationMode>(0));
    EXPECT_EQ(fromRaw<OperationMode>(1), OperationMode::buy);
    EXPECT_EQ(fromRaw<OperationMode>(2), OperationMode::sell);

    EXPECT_FALSE(fromRaw<SLTPTriggerType>(0));
    EXPECT_EQ(rawValue(SLTPTriggerType::ask), 1);

    EXPECT_EQ(fromRaw<TradeOperation>(4), TradeOperation::RLP);
    EXPECT_FALSE(fromRaw<TradeOperation>(5));
}

TEST(OrderEnumsTest, MarketOperationSides) {
    EXPECT_EQ(opposite(MarketOperationType::buy), MarketOperationType::sell);
    EXPECT_EQ(opposite(MarketOperationType::sell), MarketOperationType::buy);
    EXPECT_EQ(opposite(MarketOperationType::null), MarketOperationType::buy);

    // `null` shows as the empty text even when the table has an empty key.
    test::ScopedStringTable strings({{"general.marketOperation.buy", "Buy"}, {"", "EMPTY"}});
    EXPECT_EQ(localizedName(MarketOperationType::null), "");
    EXPECT_EQ(description(MarketOperationType::null), "");
    EXPECT_EQ(localizedName(MarketOperationType::buy), "Buy");
    EXPECT_EQ(description(MarketOperationType::buy), "Buy");
    // A key missing from the table shows as the key itself.
    EXPECT_EQ(localizedName(MarketOperationType::sell), "general.marketOperation.sell");
}

TEST(OrderEnumsTest, StopLossTakeProfitTriggers) {
    EXPECT_EQ(localizationKey(SLTPTriggerType::noValue), "-");
    EXPECT_EQ(localizationKey(SLTPTriggerType::ask), "slTpTrigger.type.ask");
    EXPECT_EQ(localizationKey(SLTPTriggerType::bid), "slTpTrigger.type.bid");
    {
        test::ScopedStringTable strings({{"slTpTrigger.type.bid", "Bid"}});
        EXPECT_EQ(localizedName(SLTPTriggerType::noValue), "-");
        EXPECT_EQ(description(SLTPTriggerType::bid), "Bid");
    }
    {
        test::ScopedStringTable strings({{"-", "none"}});
        EXPECT_EQ(localizedName(SLTPTriggerType::noValue), "none");
    }
    const auto selectable = selectableTypes();
    ASSERT_EQ(selectable.size(), 2u);
    EXPECT_EQ(selectable[0], SLTPTriggerType::bid);
    EXPECT_EQ(selectable[1], SLTPTriggerType::ask);
    EXPECT_EQ(selectableTypes().data(), selectable.data()); // built once, shared
}

} // namespace
} // namespace quantelo
