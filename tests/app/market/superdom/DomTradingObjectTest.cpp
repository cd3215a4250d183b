#include "market/superdom/DomTradingObject.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace quantelo {
namespace {

// Prices in ticks of 0.25.
Decimal at(double ticks) { return Decimal::fromDouble(ticks * 0.25); }

struct DomTradingObjectTest : ::testing::Test {
    void SetUp() override { test::marketApplication(); }

    std::shared_ptr<SymbolInfo> symbol =
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ES").tickSize(0.25, 2).lotSizeValue(1).shared();
    std::shared_ptr<Account> account = std::make_shared<Account>();

    std::shared_ptr<Order> order(MarketOperationType side, double priceTicks,
                                 OrderType type = OrderType::limit) {
        auto made = std::make_shared<Order>();
        made->orderID = 7;
        made->setSymbol(symbol);
        made->account = account;
        made->operationType = side;
        made->orderType = type;
        made->setAmount(Decimal(2));
        made->setPrice(at(priceTicks));
        return made;
    }
    std::shared_ptr<Position> position(MarketOperationType side, double currentPrice) {
        auto made = std::make_shared<Position>();
        made->positionID = 7;
        made->setSymbol(symbol);
        made->account = account;
        made->operationType = side;
        made->setPrice(at(100));
        made->currentPrice = currentPrice;
        return made;
    }
};

TEST_F(DomTradingObjectTest, KeysTellKindsApartAndFindOneEntry) {
    std::unordered_map<TradingObjectKey, int> markers;
    markers[{7, TradingObjectType::order}] = 1;
    markers[{7, TradingObjectType::position}] = 2;
    EXPECT_EQ(markers.size(), 2u);
    const TradingObjectKey later{7, TradingObjectType::order};
    EXPECT_EQ(markers.at(later), 1);
    EXPECT_NE((TradingObjectKey{7, TradingObjectType::order}),
              (TradingObjectKey{7, TradingObjectType::stopLimit}));
    EXPECT_EQ(std::hash<TradingObjectKey>()(later),
              std::hash<TradingObjectKey>()({7, TradingObjectType::order}));
}

TEST_F(DomTradingObjectTest, ProtectiveLevelsOfAWorkingOrderTakeTheirSideAndPriceFromIt) {
    auto buy = order(MarketOperationType::buy, 100);
    buy->slPriceType = PriceType::price;
    buy->stopLossPrice = at(96);
    buy->slLimitPrice = at(95);
    buy->tpPriceType = PriceType::price;
    buy->takeProfitPrice = at(108);
    const auto root = DomTradingObject::makeOrder(buy, TradingObjectType::order);
    const auto sl = DomTradingObject::makeForParent(root, TradingObjectType::sl);
    const auto sll = DomTradingObject::makeForParent(sl, TradingObjectType::sll);
    const auto tp = DomTradingObject::makeForParent(root, TradingObjectType::tp);
    const struct {
        const char* name;
        const DomTradingObject& marker;
        bool isBuy;
        std::int64_t ticks;
    } cases[] = {{"order", *root, true, 100},
                 {"sl", *sl, false, 96},
                 {"sll", *sll, false, 95},
                 {"tp", *tp, false, 108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.marker.isBuy(), c.isBuy);
        EXPECT_EQ(c.marker.operationPriceInTicks(), c.ticks);
        EXPECT_EQ(c.marker.currentPriceInTicks, c.ticks);
        EXPECT_EQ(c.marker.key.id, 7);
        EXPECT_TRUE(c.marker.quantity() == Decimal(2));
    }
    EXPECT_EQ(root->linkedSL.lock(), sl);
    EXPECT_EQ(sl->linkedSLL.lock(), sll);

    // The order's stop loss is checked against the row its parent is
    // dragged to.
    root->currentPriceInTicks = 90;
    EXPECT_FALSE(sl->isValidPrice(95));
    EXPECT_TRUE(sl->isValidPrice(85));
    EXPECT_TRUE(tp->isValidPrice(95));

    // A drag from any member starts from where the family stands.
    for (const auto* pressed : {root.get(), sl.get(), sll.get(), tp.get()}) {
        for (const auto* member : {root.get(), sl.get(), sll.get(), tp.get()}) {
            const_cast<DomTradingObject*>(member)->startMovingPriceInTicks = -1;
        }
        const_cast<DomTradingObject*>(pressed)->acceptMove();
        EXPECT_EQ(root->startMovingPriceInTicks, 90);
        EXPECT_EQ(sl->startMovingPriceInTicks, 96);
        EXPECT_EQ(sll->startMovingPriceInTicks, 95);
        EXPECT_EQ(tp->startMovingPriceInTicks, 108);
    }
}

TEST_F(DomTradingObjectTest, AStopLimitStopLossSitsAtItsStopUntilActivated) {
    const auto owner = DomTradingObject::makePosition(position(MarketOperationType::buy, 25.0));
    auto stop = order(MarketOperationType::sell, 94, OrderType::stopLimit);
    stop->setPrice2(at(96));
    const auto waiting = DomTradingObject::makeOrder(stop, TradingObjectType::sl);
    waiting->linkedObject = owner;
    EXPECT_EQ(waiting->operationPriceInTicks(), 96);
    EXPECT_FALSE(waiting->isValidPrice(104));

    auto activated = order(MarketOperationType::sell, 94, OrderType::stopLimit);
    activated->setPrice2(at(96));
    activated->isActivated = true;
    const auto live = DomTradingObject::makeOrder(activated, TradingObjectType::sl);
    live->linkedObject = owner;
    EXPECT_EQ(live->operationPriceInTicks(), 94);
    EXPECT_TRUE(live->isValidPrice(104));
    EXPECT_FALSE(live->isValidPrice(0));

    const auto temp = DomTradingObject::makeLinkedTo(owner, TradingObjectType::tp);
    EXPECT_TRUE(temp->temp);
    EXPECT_EQ(temp->operationPriceInTicks(), -1);
    EXPECT_EQ(owner->linkedTP.lock(), temp);
}

TEST_F(DomTradingObjectTest, APositionsLevelsAreValidOnTheirSideOfTheMarket) {
    struct Case {
        const char* name;
        MarketOperationType side;
        double currentPrice;
        TradingObjectType type;
        std::int64_t row;
        bool valid;
    };
    const double market = 25.0; // 100 ticks
    const double nan = std::nan("");
    const Case cases[] = {
        {"buy SL below", MarketOperationType::buy, market, TradingObjectType::sl, 99, true},
        {"buy SL above", MarketOperationType::buy, market, TradingObjectType::sl, 101, false},
        {"buy TP above", MarketOperationType::buy, market, TradingObjectType::tp, 101, true},
        {"buy TP below", MarketOperationType::buy, market, TradingObjectType::tp, 99, false},
        {"sell SL above", MarketOperationType::sell, market, TradingObjectType::sl, 101, true},
        {"sell SL below", MarketOperationType::sell, market, TradingObjectType::sl, 99, false},
        {"sell TP below", MarketOperationType::sell, market, TradingObjectType::tp, 99, true},
        {"no current price", MarketOperationType::buy, nan, TradingObjectType::sl, 99, false},
        {"negative current price", MarketOperationType::buy, -1, TradingObjectType::tp, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto owner = DomTradingObject::makePosition(position(c.side, c.currentPrice));
        const auto level = DomTradingObject::makeLinkedTo(owner, c.type);
        level->currentPriceInTicks = c.row;
        EXPECT_EQ(level->isValidPrice(c.row), c.valid);
        if (!c.valid) {
            EXPECT_EQ(level->infoText().toStdString(), localized("chart.quickTrading.Invalid price"));
        }
        EXPECT_FALSE(level->isBuy() == (c.side == MarketOperationType::buy));
    }
}

TEST_F(DomTradingObjectTest, ALevelShowsItsDistanceInTicksOrPoints) {
    const auto owner = DomTradingObject::makePosition(position(MarketOperationType::buy, 25.0));
    const auto sl = DomTradingObject::makeLinkedTo(owner, TradingObjectType::sl);
    sl->currentPriceInTicks = 95;
    EXPECT_EQ(sl->offsetInTicks(), 5);

    auto settings = std::make_shared<DomMarkerSettings>();
    OffsetType offset = OffsetType::ticks;
    settings->offsetType = [&] { return offset; };
    sl->settings = settings;
    EXPECT_EQ(sl->infoText().toStdString(), "5 " + localized("general.settings.trading.offsetTicks"));
    offset = OffsetType::points;
    EXPECT_EQ(sl->infoText().toStdString(),
              NumberFormatting::formatPipsOrPoints(Decimal(5), *symbol, OffsetType::points,
                                                   OffsetSuffixFormatType::short_, true));

    // A stop-loss limit counts from the stop loss's parent.
    const auto sll = DomTradingObject::makeLinkedTo(owner, TradingObjectType::sll);
    sll->currentPriceInTicks = 93;
    EXPECT_EQ(sll->offsetInTicks(), 7);
}

TEST_F(DomTradingObjectTest, OnlyAnAnsweredOrdersMarkerMayBeDragged) {
    const auto working =
        DomTradingObject::makeOrder(order(MarketOperationType::buy, 100), TradingObjectType::order);
    EXPECT_EQ(working->canModify(),
              Validator::canModifyOperation(*TradingContext::of(*working->marketOperation),
                                            *working->marketOperation, account.get(), true, false, false,
                                            working->marketOperation->productType));
    working->pending = true;
    EXPECT_FALSE(working->canModify());
    const auto held = DomTradingObject::makePosition(position(MarketOperationType::buy, 25.0));
    EXPECT_FALSE(held->canModify());

    // Texts of an order and of a position still valuing.
    EXPECT_TRUE(working->infoText().startsWith(QStringLiteral("2")));
    EXPECT_EQ(held->infoText().toStdString(), localized("Calculating"));
}

// An order's amount is in lots: its marker reads it as the panel's
// quantities read, in units of the lot (0.01 lot of 100 000 is 1000), not as
// a number of units (the "0" a 0.01 order showed).
TEST_F(DomTradingObjectTest, AnOrdersMarkerReadsItsQuantityAsThePanelDoes) {
    symbol = test::SymbolBuilder()
                 .id(SymbolID(7, 1001))
                 .name("EURUSD")
                 .tickSize(0.00001, 5)
                 .lotSize(Decimal(100000))
                 .lotSizeValue(100000)
                 .lotStepPrecision(2)
                 .with([](SymbolInfo::Fields& fields) { fields.qtyStepPrecision = 0; })
                 .shared();
    const std::pair<const char*, const char*> cases[] = {{"0.01", "1000 "}, {"1.5", "150000 "}};
    for (const auto& [amount, shown] : cases) {
        auto made = order(MarketOperationType::buy, 100);
        made->setAmount(Decimal::fromString(amount));
        const auto marker = DomTradingObject::makeOrder(made, TradingObjectType::order);
        EXPECT_TRUE(marker->infoText().startsWith(QString::fromLatin1(shown)))
            << marker->infoText().toStdString();
    }
}

} // namespace
} // namespace quantelo
