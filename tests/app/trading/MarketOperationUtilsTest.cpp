/*
 * Checks the texts and price limits that a trader sees before an order or position request goes
 * out. Each test first sets prices, settings or rules in the shared OrderEntryWorld, then makes a
 * builder, then hands it with the world's symbol and account to a static function and compares
 * strings or decimals. The order matters: the builder takes its environment from the world when it
 * is made, and the same step names the symbol that the texts print. Expected prices follow from
 * the tick of 0.0001, so one tick moves the fourth decimal.
 */
#include "OrderEntryTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "messages/InstrumentMessages.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/RiskPlanEntry.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// A forex-like world: tick 0.0001 (4 decimals), bid 1.1998 / ask 1.2002,
// quantities in lots, on exchange "FX".
class MarketOperationUtilsTest : public ::testing::Test {
protected:
    // The resource root is set before any text is built, because the expected strings are the
    // wordings found there. The instrument stays in a member so that a test can change its type
    // later, and its group id 5 is the key under which the disclosed-quantity test files its
    // group.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::equities;
        instrument->tradingEx = "FX";
        instrument->instrumentGroupID = 5;
        world.symbolBuilder().tickSize(0.0001, 4).instrument(instrument);
        world.quote.setRealBid(1.1998);
        world.quote.setRealAsk(1.2002);
    }

    // Gives a day order for 2, which is where the "(Day) 2" in the expected messages comes from. A
    // null price leaves the builder's price as the constructor made it. Each call asks for the
    // environment again, so settings changed earlier in the test are in place.
    MarketOperationsBuilder order(OrderType type, MarketOperationType side, const char* price) {
        MarketOperationsBuilder builder(environment());
        builder.orderType = type;
        builder.side = side;
        builder.validity = OrderValidity::day;
        builder.symbolID = world.symbolID;
        builder.accountID = OrderEntryWorld::kAccountID;
        builder.amount = dec("2");
        if (price) {
            builder.price = dec(price);
        }
        return builder;
    }

    // The world's environment, its instrument named "ACME".
    OrderEntryEnvironment environment() {
        // The name is set after world.environment() has run, so that it lands on the symbol the
        // world holds from then on. Tests pass *world.symbol to the functions after this step.
        auto made = world.environment();
        world.symbol->setDefaultFullSymbolName("ACME");
        return made;
    }

    OrderEntryWorld world;
    std::shared_ptr<Instrument> instrument;
};

TEST_F(MarketOperationUtilsTest, OrderConfirmationWordsEachOrderType) {
    // One row is a change to a plain buy limit at 1.2000 plus the exact title and message it must
    // give. An empty adjust means the plain order is used as it is.
    struct Case {
        const char* name;
        std::function<void(MarketOperationsBuilder&)> adjust;
        OrderAction action;
        bool twoAccounts;
        std::string title;
        std::string message;
    };
    // The part every message in this table shares: validity, quantity, instrument type, name and
    // exchange. Its closing blank stays even when no price follows, which is why the market order
    // ends in "(FX) ?".
    const std::string line = " (Day) 2 Equities ACME (FX) ";
    const Case cases[] = {
        {"limit, one account",
         {},
         OrderAction::entry,
         false,
         "Place order",
         "Buy Limit" + line + "at 1.2000?"},
        {"limit, two accounts",
         {},
         OrderAction::entry,
         true,
         "Place order",
         "Buy Limit" + line + "at 1.2000 for Second?"},
        {"market has no price", [](MarketOperationsBuilder& b) { b.orderType = OrderType::market; },
         OrderAction::entry, false, "Place order", "Buy Market" + line + "?"},
        {"stop-limit shows stop then limit",
         [](MarketOperationsBuilder& b) {
             // For a stop-limit, price2 is the stop and price the limit. With price2 1.2100 and
             // the 1.2000 from order(), the message reads "at 1.2100/1.2000", stop first.
             b.orderType = OrderType::stopLimit;
             b.price2 = dec("1.2100");
         },
         OrderAction::modify, false, "Modify order #42", "Buy Stop limit" + line + "at 1.2100/1.2000?"},
        {"trailing stop with offset",
         [](MarketOperationsBuilder& b) {
             // The price 1.2000 from order() is still set here, yet the message must show just the
             // offset. Allowing trailing stops by price is a separate rule, which the cancel test
             // below turns on.
             b.orderType = OrderType::trailingStop;
             b.trailingOffsetInTicks = dec("15");
         },
         OrderAction::entry, false, "Place order", "Buy Trailing stop" + line + "with offset 15 pips?"},
        {"stop loss and take profit as prices",
         [](MarketOperationsBuilder& b) {
             // SL and TP go on a line of their own after the order. The TP price leaves a blank
             // behind it, hence "1.2100 ?" with a gap before the question mark.
             b.slControlEnabled = b.tpControlEnabled = true;
             b.slPrice = dec("1.1900");
             b.tpPrice = dec("1.2100");
         },
         OrderAction::entry, false, "Place order",
         "Buy Limit" + line + "at 1.2000\nSL price: 1.1900; TP price: 1.2100 ?"},
    };
    for (const Case& c : cases) {
        // The account name belongs in the message when there is more than one account to confuse
        // it with. The name "Second" stays on world.account for the later rows, so it is clearing
        // extraAccounts that keeps it out of their texts.
        if (c.twoAccounts) {
            auto second = std::make_shared<Account>();
            second->accountID = 8;
            world.extraAccounts = {second};
            world.account->name = "Second";
        } else {
            world.extraAccounts.clear();
        }
        auto builder = order(OrderType::limit, MarketOperationType::buy, "1.2000");
        // The id is set for every row, but just the modify title shows it. The "Place order" rows
        // thus also prove that an entry does not print an id.
        builder.marketOperationID = 42;
        // Calling an empty std::function throws, so rows without a change must be skipped here.
        if (c.adjust) {
            c.adjust(builder);
        }
        const auto text = MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                                      c.action, false);
        EXPECT_EQ(text.title, c.title) << c.name;
        EXPECT_EQ(text.message, c.message) << c.name;
    }
}

// Order quantities are lots: a lot of 100,000 units read "0.00" in the
// cancel question of a one-lot forex order, as did the 0.01 lot minimum in
// its refusal.
TEST_F(MarketOperationUtilsTest, QuantitiesReadInTheLotsTheOrderCarries) {
    // The two decimals come from the lot step precision, so 2.5 reads 2.50. The large lot size is
    // there to show up any division of the amount by it.
    world.symbolBuilder().lotSize(dec("100000")).lotStepPrecision(2);
    struct Case {
        const char* amount;
        OrderAction action;
        std::string shown;
    };
    for (const Case& c :
         {Case{"1", OrderAction::cancel, " 1.00 "}, Case{"0.01", OrderAction::entry, " 0.01 "},
          Case{"2.5", OrderAction::modify, " 2.50 "}}) {
        auto builder = order(OrderType::limit, MarketOperationType::buy, "1.2000");
        builder.marketOperationID = 5001;
        builder.amount = dec(c.amount);
        const auto text = MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                                      c.action, false);
        // The search runs from "(Day)" to the name, so the number has to stand complete between
        // its two blanks; a match on part of a longer number cannot pass.
        EXPECT_NE(text.message.find("(Day)" + c.shown + "Equities ACME"), std::string::npos)
            << c.amount << ": " << text.message;
    }
}

TEST_F(MarketOperationUtilsTest, OcoConfirmationListsBothLegsAndTheAccountInTheHeader) {
    auto second = std::make_shared<Account>();
    second->accountID = 8;
    world.extraAccounts = {second};
    world.account->name = "Main";
    // For this buy, price is the limit leg at 1.1900 and price2 the stop leg at 1.2100. Each leg
    // gets its own line, while the account moves from the end of the line to the header.
    auto builder = order(OrderType::OCO, MarketOperationType::buy, "1.1900");
    builder.price2 = dec("1.2100");
    // The take profit is given as an offset without touching the settings, since a new OCO order
    // counts SL and TP in offsets by its type.
    builder.tpControlEnabled = true;
    builder.tpOffset = dec("5");
    const auto text = MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                                  OrderAction::entry, false);
    EXPECT_EQ(text.message, "OCO orders for Main: \n\n"
                            "Buy Limit (Day) 2 Equities ACME (FX) at 1.1900, \n"
                            "Buy Stop (Day) 2 Equities ACME (FX) at 1.2100\n"
                            "TP offset: 5 pips?");

    // Without the second price the header stands alone.
    builder.price2.reset();
    // The take profit is still switched on, yet its line and the question mark disappear with the
    // legs.
    EXPECT_EQ(MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                          OrderAction::entry, false)
                  .message,
              "OCO orders for Main: \n\n");
}

TEST_F(MarketOperationUtilsTest, OcoSellWithStopLimitLegsPutsTheLimitBelowTheStop) {
    world.useStopLimitInsteadStop(true);
    // The limit of the stop leg is derived from its stop: 10 ticks of 0.0001 are 0.0010, and a
    // sell subtracts them, so 1.1900 gives 1.1890. A buy would add them instead.
    world.settings->limitOffsetTicks = dec("10");
    auto builder = order(OrderType::OCO, MarketOperationType::sell, "1.2100");
    builder.price2 = dec("1.1900");
    const auto text = MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                                  OrderAction::entry, false);
    EXPECT_NE(text.message.find("Sell Stop limit (Day) 2 Equities ACME (FX) at 1.1900/1.1890?"),
              std::string::npos)
        << text.message;
}

TEST_F(MarketOperationUtilsTest, DeclinedCancelLeavesTheTrailingPrice) {
    // This rule lets the text of a trailing stop name a price. Without it the same order type is
    // worded by its offset, as in the first test.
    world.rules.allowTrailingStopByPrice = true;
    auto builder = order(OrderType::trailingStop, MarketOperationType::buy, "1.2050");
    builder.marketOperationID = 7;
    builder.trailingOffsetInTicks = dec("10");
    const auto text = MarketOperationUtils::orderConfirmationText(builder, *world.symbol, *world.account,
                                                                  OrderAction::cancel, false);
    EXPECT_EQ(text.title, "Cancel order #7");
    // The text shows the price the cancel would carry ...
    EXPECT_NE(text.message.find("at 1.2050"), std::string::npos) << text.message;
    // ... but only a confirmed cancel writes it.
    EXPECT_FALSE(builder.trailingStopPrice);
    // The value written is the builder's own price. A price worked out from the quote would
    // differ: ten ticks above the ask of 1.2002 would be 1.2012.
    MarketOperationUtils::confirmCancel(builder);
    EXPECT_EQ(builder.trailingStopPrice, dec("1.2050"));
}

TEST_F(MarketOperationUtilsTest, SlTpSummarySeparatesOnlyTwoParts) {
    // offsetMode is the priceInOffset setting for the row, and text is the whole summary,
    // including the blank that a price leaves at its end.
    struct Case {
        const char* name;
        bool offsetMode;
        std::function<void(MarketOperationsBuilder&)> adjust;
        std::string text;
    };
    const Case cases[] = {
        {"trailing SL and TP, offsets", true,
         [](MarketOperationsBuilder& b) {
             // With SL and TP both on, "; " stands between them. A trailing SL takes its number
             // from slTrOffsetInTicks, not from slOffset.
             b.slControlEnabled = b.slTrailingEnabled = b.tpControlEnabled = true;
             b.slTrOffsetInTicks = dec("20");
             b.tpOffset = dec("30");
         },
         "Trailing stop: 20 pips; TP offset: 30 pips"},
        {"trailing SL and TP, prices", false,
         [](MarketOperationsBuilder& b) {
             // The same trailing SL in price mode still reads in pips, because its distance is an
             // offset by nature. Just the TP switches to a price here.
             b.slControlEnabled = b.slTrailingEnabled = b.tpControlEnabled = true;
             b.slTrOffsetInTicks = dec("20");
             b.tpPrice = dec("1.2100");
         },
         "Trailing stop: 20 pips; TP price: 1.2100 "},
        {"TP alone", true,
         [](MarketOperationsBuilder& b) {
             // A single part must come without a separator before it.
             b.tpControlEnabled = true;
             b.tpOffset = dec("30");
         },
         "TP offset: 30 pips"},
        {"SL on without a price", false,
         [](MarketOperationsBuilder& b) {
             // The SL is enabled but has no price, so it adds nothing, not even the separator.
             // Testing the flag alone would leave a stray "; " in front of the TP.
             b.slControlEnabled = b.tpControlEnabled = true;
             b.tpPrice = dec("1.2100");
         },
         "TP price: 1.2100 "},
        {"SL offset with a limit offset", true,
         [](MarketOperationsBuilder& b) {
             b.slControlEnabled = true;
             b.slOffset = dec("10");
             // The limit offset follows the SL offset after a slash and keeps its sign, giving
             // 10/-2.
             b.slLimitOffset = dec("-2");
         },
         "SL offset: 10/-2 pips"},
        {"nothing on", true, {}, ""},
    };
    for (const Case& c : cases) {
        // Set before order(), so that the builder's environment is taken with the mode of this
        // row.
        world.settings->priceInOffset = c.offsetMode;
        auto builder = order(OrderType::limit, MarketOperationType::buy, "1.2000");
        if (c.adjust) {
            c.adjust(builder);
        }
        EXPECT_EQ(MarketOperationUtils::slTpText(builder, *world.symbol), c.text) << c.name;
    }
}

TEST_F(MarketOperationUtilsTest, PositionConfirmations) {
    // This position is not linked to the builder until the close case below. The modify and
    // exercise texts are made from the builder alone.
    auto position = std::make_shared<Position>();
    position->account = world.account;
    position->operationType = MarketOperationType::sell;
    position->orderType = OrderType::market;
    position->setAmount(dec("3"));
    auto builder = order(OrderType::market, MarketOperationType::sell, nullptr);
    builder.marketOperationID = 12;

    // Modify without SL or TP: the question mark goes to the title.
    auto modify = MarketOperationUtils::positionConfirmationText(builder, *world.symbol, *world.account,
                                                                 PositionAction::modify);
    EXPECT_EQ(modify.title, "Modify position #12?");
    EXPECT_EQ(modify.message, "");

    // An exercise has no wording in this function: title and message both come back empty.
    const auto exercise = MarketOperationUtils::positionConfirmationText(
        builder, *world.symbol, *world.account, PositionAction::exercise);
    EXPECT_EQ(exercise.title, "");
    EXPECT_EQ(exercise.message, "");

    // Close of a forex position in units: the empty lots label and the empty
    // exchange each leave their blank.
    instrument->type = KXInstrumentType::forex;
    world.settings->showQuantityInLots = false;
    // Run again after the instrument and the setting changed, so that the position is given a
    // world symbol that is up to date and carries the name ACME.
    environment();
    position->setSymbol(world.symbol);
    builder = order(OrderType::market, MarketOperationType::sell, nullptr);
    builder.marketOperationID = 12;
    // Through this link the text takes its quantity from the position: the message shows 3, while
    // the builder itself holds the 2 from order().
    builder.initMarketOperation = position;
    const auto close = MarketOperationUtils::positionConfirmationText(builder, *world.symbol, *world.account,
                                                                      PositionAction::close);
    EXPECT_EQ(close.title, "Close position #12");
    EXPECT_NE(close.message.find("3  Forex ACME  Short (Order type: Market)?"), std::string::npos)
        << close.message;
    // With no SL or TP on the builder nothing may follow the question mark, so it has to be the
    // last character.
    EXPECT_EQ(close.message.back(), '?');
}

TEST_F(MarketOperationUtilsTest, DefaultProtectivePricesAndProductTypes) {
    Order limit;
    limit.account = world.account;
    limit.operationType = MarketOperationType::buy;
    limit.orderType = OrderType::limit;
    limit.setPrice(dec("1.2000"));
    // The returned environment is dropped; the call is made so that the world is set up before
    // *world.symbol is used below, as no builder is made in this test.
    world.environment();
    // One tick on the losing side of the order's price: for a buy at 1.2000 the SL is 1.1999, and
    // the TP mirrors it at 1.2001.
    EXPECT_EQ(MarketOperationUtils::defaultSlPrice(limit, Decimal::one(), true, *world.symbol),
              dec("1.1999"));
    EXPECT_EQ(MarketOperationUtils::defaultTpPrice(limit, Decimal::one(), true, *world.symbol),
              dec("1.2001"));

    // A sell at market without the order's price starts from the ask.
    Order market = limit;
    // The copy still carries the price 1.2000. Passing false makes the function ignore it and
    // start from the ask, so the result is 1.2002 plus a tick, 1.2003, and not 1.2001.
    market.operationType = MarketOperationType::sell;
    market.orderType = OrderType::market;
    EXPECT_EQ(MarketOperationUtils::defaultSlPrice(market, Decimal::one(), false, *world.symbol),
              dec("1.2003"));
    // With no account on the order the result is zero, so callers have to be ready for a value
    // that is no real price.
    market.account = nullptr;
    EXPECT_EQ(MarketOperationUtils::defaultSlPrice(market, Decimal::one(), false, *world.symbol),
              Decimal::zero());

    using P = ProductType;
    EXPECT_TRUE(MarketOperationUtils::sortedProductTypes({}).empty());
    // The combined type is split into intraday and delivery. In the next check delivery is already
    // in the list, so it keeps its place and appears once. The last check moves general to the
    // front and drops corporateAction.
    EXPECT_EQ(MarketOperationUtils::sortedProductTypes({P::intradayDelivery}),
              (std::vector<P>{P::intraday, P::delivery}));
    EXPECT_EQ(MarketOperationUtils::sortedProductTypes({P::delivery, P::intradayDelivery}),
              (std::vector<P>{P::delivery, P::intraday}));
    EXPECT_EQ(MarketOperationUtils::sortedProductTypes({P::delivery, P::general, P::corporateAction}),
              (std::vector<P>{P::general, P::delivery}));
}

TEST_F(MarketOperationUtilsTest, StopLossAndTakeProfitChecks) {
    struct Case {
        const char* name;
        std::function<void(MarketOperationsBuilder&)> adjust;
        // No value means the check accepts the order. A value is the full text of the refusal.
        std::optional<std::string> sl;
        std::optional<std::string> tp;
    };
    // Switches both on without giving prices. The results are those of a missing price taken as
    // zero: it lies under a buy's SL limit and passes, but fails the TP minimum of 1.2001. For a
    // sell the two swap.
    const auto on = [](MarketOperationsBuilder& b) { b.slControlEnabled = b.tpControlEnabled = true; };
    const Case cases[] = {
        {"buy limit, SL at the price",
         [](MarketOperationsBuilder& b) {
             // The SL must lie at least a tick away from the order's price, so 1.2000 itself is
             // refused. The next row shows that the limit named in the message, 1.1999, is itself
             // accepted.
             b.slControlEnabled = true;
             b.slPrice = dec("1.2000");
         },
         "Stop loss price must be 1.1999 or lower", std::nullopt},
        {"buy limit, SL a tick below",
         [](MarketOperationsBuilder& b) {
             b.slControlEnabled = true;
             b.slPrice = dec("1.1999");
         },
         std::nullopt, std::nullopt},
        {"buy limit, TP missing", on, std::nullopt, "Take profit price must be 1.2001 or higher"},
        {"sell limit, SL missing, TP missing",
         [&](MarketOperationsBuilder& b) {
             on(b);
             b.side = MarketOperationType::sell;
         },
         "Stop loss price must be 1.2001 or higher", std::nullopt},
        {"market buy against the bid",
         [](MarketOperationsBuilder& b) {
             // A market order is measured from the quote, although the builder still holds 1.2000.
             // From the bid of 1.1998 the limit is 1.1997; measured from 1.2000 it would be 1.1999
             // and this SL would pass.
             b.orderType = OrderType::market;
             b.slControlEnabled = true;
             b.slPrice = dec("1.1998");
         },
         "Stop loss price must be 1.1997 or lower", std::nullopt},
        {"market sell against the ask",
         [](MarketOperationsBuilder& b) {
             // The mirror of the row above: a sell is measured from the ask, 1.2002, which puts
             // the lowest allowed SL at 1.2003.
             b.orderType = OrderType::market;
             b.side = MarketOperationType::sell;
             b.slControlEnabled = true;
             b.slPrice = dec("1.2002");
         },
         "Stop loss price must be 1.2003 or higher", std::nullopt},
        {"OCO buy bounds",
         [](MarketOperationsBuilder& b) {
             // A new OCO order would count SL and TP in offsets and skip these checks. Attaching a
             // working order whose SL is a price brings the builder into price mode.
             auto working = std::make_shared<Order>();
             working->stopLossPrice = dec("1.0");
             working->slPriceType = PriceType::price;
             b.initMarketOperation = working;
             b.orderType = OrderType::OCO;
             b.price = dec("1.1000");
             b.price2 = dec("1.3000");
             b.slControlEnabled = b.tpControlEnabled = true;
             // Both values sit exactly on a leg. The SL is held against the lower leg, 1.1000 less
             // a tick, and the TP against the upper one, 1.3000 plus a tick.
             b.slPrice = dec("1.1000");
             b.tpPrice = dec("1.3000");
         },
         "Stop loss price must be 1.0999 or lower", "Take profit price must be 1.3001 or higher"},
        {"trailing SL unchecked",
         [](MarketOperationsBuilder& b) {
             // 1.3000 is far above a buy at 1.2000 and would be refused as a fixed SL. With
             // trailing on, slPrice is not looked at.
             b.slControlEnabled = b.slTrailingEnabled = true;
             b.slPrice = dec("1.3000");
         },
         std::nullopt, std::nullopt},
    };
    world.settings->priceInOffset = false;
    for (const Case& c : cases) {
        auto builder = order(OrderType::limit, MarketOperationType::buy, "1.2000");
        c.adjust(builder);
        EXPECT_EQ(MarketOperationUtils::slPriceError(builder, *world.account, *world.symbol), c.sl) << c.name;
        EXPECT_EQ(MarketOperationUtils::tpPriceError(builder, *world.account, *world.symbol), c.tp) << c.name;
    }

    // In offset mode nothing is checked.
    world.settings->priceInOffset = true;
    auto offsets = order(OrderType::limit, MarketOperationType::buy, "1.2000");
    offsets.slControlEnabled = true;
    offsets.slPrice = dec("1.3000");
    EXPECT_EQ(MarketOperationUtils::slPriceError(offsets, *world.account, *world.symbol), std::nullopt);

    // Nor the SL of a position whose stop loss has already fired.
    world.settings->priceInOffset = false;
    auto position = std::make_shared<Position>();
    Order activated;
    activated.isActivated = true;
    // The position reports a stop-loss order that is already activated, which turns the SL check
    // off even in price mode.
    position->setStopLossOrder(activated);
    auto fromPosition = order(OrderType::limit, MarketOperationType::buy, "1.2000");
    fromPosition.initMarketOperation = position;
    fromPosition.slControlEnabled = true;
    fromPosition.slPrice = dec("1.3000");
    EXPECT_EQ(MarketOperationUtils::slPriceError(fromPosition, *world.account, *world.symbol), std::nullopt);
}

// A risk plan entry with a minimum chosen by the test and a maximum of 100, whatever the symbol.
class FixedEntry : public IRiskPlanEntry {
public:
    explicit FixedEntry(Decimal minimal) : minimal_(minimal) {}
    Decimal minimalLotBDForSymbol(const SymbolInfo&) const override { return minimal_; }
    Decimal maxLotBDForSymbol(const SymbolInfo&) const override { return dec("100"); }

private:
    Decimal minimal_;
};

// Offers a single entry, filed under intraday, with a minimum of 1. Asking for another product
// type therefore finds no entry of its own, which is the case the quantity test needs.
class FixedSource : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return revision_; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        return {{static_cast<std::int64_t>(ProductType::intraday), std::make_shared<FixedEntry>(dec("1"))}};
    }

private:
    // Shared by all sources, so each new one takes the next number, the first 5001. Two sources in
    // one run then never report the same revision, and results kept for one cannot be taken for
    // the other's.
    static inline std::atomic<std::int64_t> revisions{5000};
    std::int64_t revision_ = ++revisions;
};

TEST_F(MarketOperationUtilsTest, QuantityAndDisclosedQuantityChecks) {
    world.symbolEnvironment->setRiskPlans(std::make_shared<FixedSource>());
    world.symbolBuilder().with([](SymbolInfo::Fields& f) { f.lotStep = dec("0.01"); });
    world.environment();
    auto builder = order(OrderType::limit, MarketOperationType::buy, "1.2000");
    // The entry of another product type stands in for the missing one.
    builder.amount = dec("0.5");
    EXPECT_EQ(MarketOperationUtils::quantityError(builder, *world.symbol), "Quantity must be at least 1");
    // A missing quantity is refused with the same text as one that is too small, rather than being
    // let through.
    builder.amount.reset();
    EXPECT_EQ(MarketOperationUtils::quantityError(builder, *world.symbol), "Quantity must be at least 1");
    builder.amount = dec("101");
    EXPECT_EQ(MarketOperationUtils::quantityError(builder, *world.symbol), "Quantity must be at most 100");
    // The minimum itself is accepted.
    builder.amount = dec("1");
    EXPECT_EQ(MarketOperationUtils::quantityError(builder, *world.symbol), std::nullopt);

    // Disclosed quantities, lot step 1.
    world.symbolBuilder().with([](SymbolInfo::Fields& f) { f.lotStep = dec("1"); });
    auto group = std::make_shared<InstrumentGroupMessage>();
    // The share arrives as text in the group's external fields. 0.1 of the quantity 100 makes a
    // minimum of 10, so 5 is refused and 10 passes.
    group->externalFields = std::unordered_map<std::string, std::string>{{"Disclosed qty", "0.1"}};
    struct Case {
        const char* name;
        bool shown;
        const char* disclosed;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"above the quantity", true, "120",
         "The order cannot be created: the disclosed quantity is higher than the quantity 100"},
        {"below the share", true, "5",
         "The order cannot be created: the disclosed quantity is less than the minimum 10"},
        {"at the share", true, "10", std::nullopt},
        {"not shown", false, "120", std::nullopt},
    };
    for (const Case& c : cases) {
        // When the field is not shown its value is not checked, so 120 passes in the last row
        // though it is above the quantity.
        world.showDisclosedQty = c.shown;
        auto environment = world.environment();
        // Filed under 5 to match the instrument's group id from SetUp; under another key the share
        // could not be found. It is entered after world.environment() has run.
        world.cache->instrumentGroupDicitonary.set({{5, group}});
        MarketOperationsBuilder disclosed(environment);
        disclosed.symbolID = world.symbolID;
        disclosed.amount = dec("100");
        disclosed.discAmount = dec(c.disclosed);
        EXPECT_EQ(MarketOperationUtils::disclosedQuantityError(disclosed, *world.symbol), c.error) << c.name;
    }
}

} // namespace
} // namespace quantelo
