#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "instruments/SymbolInfo.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/RiskPlan.h"
#include "trading/TimeSales.h"
#include "trading/Trade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quantelo {
namespace {

TEST(RiskPlanEntryTest, SettingsFallBackToTheParentThenTheDefault) {
    RiskPlanEntry orphan;
    EXPECT_EQ(orphan.marginType(), InstrumentMarginType::MT);
    EXPECT_TRUE(orphan.useSettledCashForStocksForOpenedPositionsInMA());
    EXPECT_TRUE(std::isnan(orphan.marginCoef()));

    auto grandParent = std::make_shared<RiskPlanEntry>();
    grandParent->setMarginType(InstrumentMarginType::fullyPaid);
    grandParent->setUseUnsettledCollateralInMA(true);
    auto parent = std::make_shared<RiskPlanEntry>();
    parent->parentRiskPlanEntry = grandParent;
    parent->setPositionCloseOnly(true);
    RiskPlanEntry child;
    child.parentRiskPlanEntry = parent;
    EXPECT_EQ(child.marginType(), InstrumentMarginType::fullyPaid) << "two steps up the chain";
    EXPECT_TRUE(child.positionCloseOnly());
    EXPECT_FALSE(child.useUnsettledCollateralInMA()) << "no parent fall-back for this one";
    child.setMarginType(InstrumentMarginType::INT);
    EXPECT_EQ(child.marginType(), InstrumentMarginType::INT);

    // The copy keeps the scope and parent, nothing else, and compares equal.
    child.routeID = 7;
    child.setMaxLot(5);
    child.marginCoeficients.emplace_back();
    const RiskPlanEntry copy = child.copy();
    EXPECT_TRUE(copy == child);
    EXPECT_TRUE(copy.marginCoeficients.empty());
}

TEST(RiskPlanEntryTest, LotsFallBackToTheSymbol) {
    auto symbol = test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").shared();
    symbol->setMinimalLot(0.25);
    symbol->setMaxLot(40);
    RiskPlanEntry entry;
    entry.setMaxLot(-5);
    EXPECT_EQ(entry.maxLotForSymbol(*symbol), 40);
    EXPECT_EQ(entry.maxLotBDForSymbol(*symbol), Decimal(40));
    entry.setMaxLot(3);
    EXPECT_EQ(entry.maxLotForSymbol(*symbol), 3);
    entry.setMinimalLot(-0.5);
    EXPECT_EQ(entry.minimalLotForSymbol(*symbol), 0.25);
    entry.setMinimalLot(0.0);
    EXPECT_EQ(entry.minimalLotForSymbol(*symbol), 0.0);
    EXPECT_EQ(entry.minimalLotBDForSymbol(*symbol), Decimal::zero());
}

TEST(RiskPlanTest, DefaultEntries) {
    RiskPlan plan;
    EXPECT_TRUE(plan.defaultPlans().empty());
    EXPECT_TRUE(plan.hasOnlyDefaultPlans());
    RiskPlan withIntraday;
    withIntraday.arrangedRiskPlans[RiskPlanKey::defaultKey(1)] = std::make_shared<RiskPlanEntry>();
    RiskPlanKey routeKey;
    routeKey.routeID = 7;
    routeKey.productType = 0;
    withIntraday.arrangedRiskPlans[routeKey] = std::make_shared<RiskPlanEntry>();
    EXPECT_EQ(withIntraday.defaultPlans().size(), 1u);
    EXPECT_FALSE(withIntraday.hasOnlyDefaultPlans());
}

std::shared_ptr<const Position> position(std::int64_t id, MarketOperationType side, int amount, double price,
                                         const SymbolID& symbolID = SymbolID(7, 1001)) {
    auto p = std::make_shared<Position>();
    p->positionID = id;
    p->accountID = 21;
    p->symbolID = symbolID;
    p->operationType = side;
    p->setAmount(Decimal(amount));
    p->setPrice(Decimal::fromDouble(price));
    p->grossPnL = 1;
    p->exposure = 0;
    p->positionValueAccCurr = 0;
    p->netPnL.reset();
    return p;
}

TEST(PositionBalanceTest, SumsBothSidesIntoNetFigures) {
    PositionBalance balance;
    balance.addPosition(position(1, MarketOperationType::buy, 2, 10), false);
    balance.addPosition(position(2, MarketOperationType::buy, 1, 13), false);
    balance.addPosition(position(3, MarketOperationType::sell, 1, 12), false);
    EXPECT_EQ(*balance.longQty, Decimal(3));
    EXPECT_EQ(*balance.shortQty, Decimal(1));
    EXPECT_EQ(*balance.netPositionQty, Decimal(2));
    EXPECT_DOUBLE_EQ(*balance.longFullCost, 33);
    EXPECT_DOUBLE_EQ(*balance.shortFullCost, 12);
    EXPECT_DOUBLE_EQ(*balance.breakevenPoint, 10.5);
    EXPECT_DOUBLE_EQ(*balance.averageLong, 11);
    EXPECT_DOUBLE_EQ(*balance.averageShort, 12);
    EXPECT_DOUBLE_EQ(*balance.netPl, 0) << "no position has a net P/L";

    // Equal sides: no breakeven. Removing the last position keeps the totals.
    balance.addPosition(position(4, MarketOperationType::sell, 2, 11), false);
    EXPECT_EQ(*balance.netPositionQty, Decimal::zero());
    EXPECT_FALSE(balance.breakevenPoint);
    PositionBalance single;
    single.addPosition(position(5, MarketOperationType::buy, 2, 10), false);
    single.removePosition(*position(5, MarketOperationType::buy, 2, 10), false);
    EXPECT_TRUE(single.positions.empty());
    EXPECT_EQ(*single.longQty, Decimal(2));
}

TEST(PositionBalanceTest, LoadFilter) {
    const SymbolID bound(7, 1001);
    auto otherAccount = std::make_shared<Position>(*position(1, MarketOperationType::buy, 1, 1));
    otherAccount->accountID = 22;
    auto corporate = std::make_shared<Position>(*position(2, MarketOperationType::buy, 1, 1));
    corporate->productType = ProductType::corporateAction;
    EXPECT_FALSE(PositionBalance::belongsTo(*otherAccount, 21, bound));
    EXPECT_FALSE(PositionBalance::belongsTo(*corporate, 21, bound));
    EXPECT_FALSE(PositionBalance::belongsTo(*position(3, MarketOperationType::buy, 1, 1, SymbolID(8, 1001)),
                                            21, bound))
        << "another route of the tradable";
    EXPECT_TRUE(PositionBalance::belongsTo(
        *position(4, MarketOperationType::buy, 1, 1, SymbolID(7, 1001, false, 55)), 21, bound))
        << "another instrument id on the same tradable and route";
}

TEST(TimeSalesTest, DefaultsEqualityAndText) {
    TimeSales row;
    EXPECT_EQ(row.type, TimeSalesType::trade);
    EXPECT_TRUE(row.showInLots);
    EXPECT_EQ(row.description(), "time: -- price:0, buyer: seller: side:null");

    row.price = 12.5;
    TimeSales other = row;
    other.price = 12.5 + 5e-10;
    other.time = "10:15:02";
    other.buyer = "B1";
    other.side = TradeOperation::buy;
    EXPECT_TRUE(row == other) << "time, buyer and side take no part";
    other.price = 12.5 + 1e-9 * 1.0001;
    EXPECT_FALSE(row == other);
    EXPECT_FALSE(row.isSamePrice(nullptr));
    other.price = 12.5;
    other.seller = "S2";
    EXPECT_EQ(other.description(), "time: 10:15:02 price:12.5, buyer:B1 seller:S2 side:buy");

    EXPECT_FALSE(timeSalesTypeFromRaw(2));
    EXPECT_FALSE(timeSalesTradePresentTypeFromRaw(6));
    EXPECT_FALSE(timeSalesQuotePresentTypeFromRaw(4));
    EXPECT_EQ(timeSalesTradePresentTypeFromRaw(5), TimeSalesTradePresentType::betweenSpread);
}

// The money P/L a positions bar and the position markers write: cut toward
// zero to the account's money, after a nudge away from zero that takes back
// what binary fractions lose, on both sides of zero alike.
TEST(PositionBalanceTest, TheMoneyPlIsCutTowardZeroOnBothSides) {
    struct Case {
        double value;
        std::string shown;
    };
    const Case cases[] = {
        // 0.29 is 0.28999999999999998 as a double: the nudge keeps its cent,
        // for a loss as for a profit.
        {0.29, "0.29"},
        {-0.29, "-0.29"},
        {1.13, "1.13"},
        {-1.13, "-1.13"},
        // Beyond the cent: cut, never rounded, on either side.
        {12.349, "12.34"},
        {-12.349, "-12.34"},
        {0.005, "0.00"},
        {-0.009, "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionBalance::moneyPlText(c.value, nullptr), c.shown) << c.value;
    }

    // The account's money decides the decimals.
    Account account;
    auto asset = std::make_shared<AssetAccount>();
    asset->assetPresission = 0;
    account.currentAsset = asset;
    EXPECT_EQ(PositionBalance::moneyPlText(-7.99, &account), "-7");
    EXPECT_EQ(PositionBalance::moneyPlText(7.99, &account), "7");
}

} // namespace
} // namespace quantelo
