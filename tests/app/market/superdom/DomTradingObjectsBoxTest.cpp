#include "market/superdom/DomTradingObjectsBox.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

struct DomTradingObjectsBoxTest : ::testing::Test {
    std::shared_ptr<SymbolInfo> symbol =
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ES").tickSize(0.25).shared();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::int64_t nextID = 1;

    std::shared_ptr<DomTradingObject> order(int amount, TradingObjectType type = TradingObjectType::order) {
        auto operation = std::make_shared<Order>();
        operation->setSymbol(symbol);
        operation->account = account;
        operation->setAmount(Decimal(amount));
        auto marker = std::make_shared<DomTradingObject>();
        marker->key = TradingObjectKey{nextID++, type};
        marker->marketOperation = operation;
        return marker;
    }
    // A position whose gross P/L is valued (NaN: not yet).
    std::shared_ptr<DomTradingObject> position(std::optional<double> grossPnL) {
        auto operation = std::make_shared<Position>();
        operation->setSymbol(symbol);
        operation->account = account;
        operation->grossPnL = grossPnL.value_or(std::nan(""));
        auto marker = std::make_shared<DomTradingObject>();
        marker->key = TradingObjectKey{nextID++, TradingObjectType::position};
        marker->marketOperation = operation;
        return marker;
    }
    static void add(DomTradingObjectsBox& box, const std::shared_ptr<DomTradingObject>& marker) {
        box.marketOperations[marker->key] = marker;
    }
};

TEST_F(DomTradingObjectsBoxTest, TwoOrdersAtOnePriceAreAGroupOfTheirSummedQuantity) {
    DomTradingObjectsBox box(true);
    add(box, order(2));
    add(box, order(3));
    EXPECT_TRUE(box.isBuy());
    EXPECT_TRUE(box.isGroup());
    EXPECT_EQ(box.infoText().toStdString(), symbol->formatQuantity(5.0).value());
    EXPECT_FALSE(box.canBeTrailing());
    EXPECT_FALSE(box.isTrailingActive());
    EXPECT_FALSE(box.canAddSL());
    EXPECT_FALSE(box.canAddTP());
}

TEST_F(DomTradingObjectsBoxTest, ASingleOrderOffersOnlyTheProtectiveOrdersItLacks) {
    DomTradingObjectsBox box(false);
    const auto marker = order(1);
    const auto sl = order(1, TradingObjectType::sl);
    marker->linkedSL = sl;
    add(box, marker);
    EXPECT_FALSE(box.isGroup());
    EXPECT_FALSE(box.canAddSL());
    EXPECT_EQ(box.canAddTP(), Validator::canSetTakeProfit(*TradingContext::of(*marker->marketOperation),
                                                          *marker->marketOperation, true));
    const auto tp = order(1, TradingObjectType::tp);
    marker->linkedTP = tp;
    EXPECT_FALSE(box.canAddTP());

    DomTradingObjectsBox protective(false);
    add(protective, order(1, TradingObjectType::sl));
    EXPECT_FALSE(protective.canAddSL());
    EXPECT_FALSE(protective.canAddTP());
}

TEST_F(DomTradingObjectsBoxTest, APositionBoxSumsItsProfitInTheAccountsAsset) {
    struct Case {
        const char* name;
        bool withAsset;
        std::vector<std::optional<double>> profits;
        std::string expected;
    };
    const Case cases[] = {
        {"no profit yet", true, {std::nullopt, std::nan("")}, "0.00 USD"},
        {"summed", true, {12.5, -2.25, std::nullopt}, "+10.25 USD"},
        // Cut toward zero, as the positions bar above the ladder cuts it.
        {"cut to the cent", true, {10.239, -0.001}, "+10.23 USD"},
        {"a loss cut to the cent", true, {-7.259}, "-7.25 USD"},
        {"no current asset", false, {1.5}, "+1.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account->currentAsset.reset();
        if (c.withAsset) {
            auto asset = std::make_shared<AssetAccount>();
            asset->assetType = std::make_shared<AssetType>("USD");
            account->currentAsset = asset;
        }
        DomTradingObjectsBox box(true);
        for (const auto& profit : c.profits) {
            add(box, position(profit));
        }
        EXPECT_EQ(box.infoText().toStdString(), c.expected);
    }
}

TEST_F(DomTradingObjectsBoxTest, TheFirstMarkerDecidesWhetherThereIsAText) {
    DomTradingObjectsBox box(true);
    auto bare = std::make_shared<DomTradingObject>();
    bare->key = TradingObjectKey{0, TradingObjectType::order};
    add(box, bare);
    ASSERT_EQ(box.marketOperations.begin()->second, bare);
    EXPECT_TRUE(box.infoText().isEmpty());

    // A protective marker reads its order through its link.
    DomTradingObjectsBox linked(true);
    const auto parent = order(4);
    auto stop = std::make_shared<DomTradingObject>();
    stop->key = TradingObjectKey{99, TradingObjectType::sl};
    stop->linkedObject = parent;
    add(linked, stop);
    EXPECT_EQ(linked.infoText().toStdString(), symbol->formatQuantity(4.0).value());
}

TEST_F(DomTradingObjectsBoxTest, ABoxIsPendingWhileEveryMemberIs) {
    DomTradingObjectsBox box(true);
    EXPECT_TRUE(box.isPending());
    const auto first = order(1);
    first->pending = true;
    add(box, first);
    EXPECT_TRUE(box.isPending());
    add(box, order(1));
    EXPECT_FALSE(box.isPending());
}

TEST_F(DomTradingObjectsBoxTest, MovingABoxStartsTheMoveOfEveryMemberAndItsProtection) {
    DomTradingObjectsBox box(true);
    const auto first = order(1);
    first->currentPriceInTicks = 40;
    const auto sl = order(1, TradingObjectType::sl);
    first->linkedSL = sl;
    sl->currentPriceInTicks = 30;
    const auto second = order(1);
    second->currentPriceInTicks = 40;
    add(box, first);
    add(box, second);
    box.acceptMove();
    EXPECT_EQ(first->startMovingPriceInTicks, 40);
    EXPECT_EQ(sl->startMovingPriceInTicks, 30);
    EXPECT_EQ(second->startMovingPriceInTicks, 40);
}

} // namespace
} // namespace quantelo
