/*
 * Follows MarketOperationsBuilder from its defaults, through storing and copying, to the Order it
 * produces. Most tests are tables: a row arranges the world or the builder, and the result is
 * compared field by field. The constructor reads its defaults from the environment, so the world
 * has to be arranged before world.environment() is called, and tables that change the world make a
 * new one per row. Prices rest on a tick of 0.01, so 5 ticks are 0.05.
 */
#include "OrderEntryTestSupport.h"

#include "support/DecimalLiteral.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// One day in milliseconds, 24 * 60 * 60 * 1000, after the world's fixed present. It is used both
// as the expected default date and as a sample date.
constexpr std::int64_t kTomorrow = OrderEntryWorld::kNow + 86'400'000;

// The settings propose a type and a validity by index, and the route and the account's rules may
// overrule them. The rows go through each way a proposal can be accepted or replaced.
TEST(MarketOperationsBuilderDefaultsTest, TypeAndValidityComeFromTheSettingsWithinTheRoute) {
    struct Case {
        const char* name;
        std::function<void(OrderEntryWorld&)> arrange;
        OrderType type;
        OrderValidity validity;
        // Milliseconds since 1970, or no value where the builder must not have a date.
        std::optional<std::int64_t> goodTill;
    };
    // The order counts, because the settings store a position in this list: 1 is gtc, 2 is ioc and
    // 4 is gtd.
    const std::vector<OrderValidity> allFive{OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
                                             OrderValidity::fok, OrderValidity::gtd};
    const Case cases[] = {
        {"stop with both stop-limit flags",
         [](OrderEntryWorld& w) {
             // Index 2 is stop. With the switch on, the builder turns it into the separate type
             // stopLimitInsteadStop, while the next row keeps plain stop.
             w.settings->currentOrderTypeIndex = 2;
             w.useStopLimitInsteadStop(true);
         },
         OrderType::stopLimitInsteadStop, OrderValidity::gtc, std::nullopt},
        {"stop with the switch off", [](OrderEntryWorld& w) { w.settings->currentOrderTypeIndex = 2; },
         OrderType::stop, OrderValidity::gtc, std::nullopt},
        // With no validity for any type no type is allowed, so the type stays.
        {"no validity on the route", [](OrderEntryWorld& w) { w.route->validitiesForOrderTypes.clear(); },
         OrderType::market, OrderValidity::day, std::nullopt},
        {"ioc and fok only",
         [](OrderEntryWorld& w) {
             // The settings ask for gtc, which the route lacks. The route lists fok first, yet ioc
             // is taken, so the choice follows a fixed preference and not the order of the route's
             // list.
             w.route->validitiesForOrderTypes[OrderType::market] = {OrderValidity::fok, OrderValidity::ioc};
         },
         OrderType::market, OrderValidity::ioc, std::nullopt},
        {"gtd only",
         [](OrderEntryWorld& w) {
             // Falling back to gtd also needs a date, since that validity means nothing without
             // one; the builder fills in the next day.
             w.route->validitiesForOrderTypes[OrderType::market] = {OrderValidity::gtd};
         },
         OrderType::market, OrderValidity::gtd, kTomorrow},
        {"settings' gtd kept with its date", [](OrderEntryWorld& w) { w.settings->currentMarketTIF = 4; },
         OrderType::market, OrderValidity::gtd, kTomorrow},
        {"index outside the list takes the first",
         [](OrderEntryWorld& w) {
             // Indexes past the end and below zero are both tolerated: 40 in a list of five gives
             // day, and -3 gives market, each the first entry.
             w.settings->currentMarketTIF = 40;
             w.settings->currentOrderTypeIndex = -3;
         },
         OrderType::market, OrderValidity::day, std::nullopt},
        {"no route keeps the settings' validity",
         [](OrderEntryWorld& w) {
             // With no route there is nothing to limit the choice, so index 2 gives ioc as the
             // settings say.
             w.withRoute = false;
             w.settings->currentMarketTIF = 2;
         },
         OrderType::market, OrderValidity::ioc, std::nullopt},
        {"type not allowed takes the first allowed",
         [](OrderEntryWorld& w) {
             // Index 4 is the trailing stop, which the account forbids. The first allowed type,
             // market, replaces it, and the validity stays gtc.
             w.settings->currentOrderTypeIndex = 4;
             w.account->rules.allowTrailing = false;
         },
         OrderType::market, OrderValidity::gtc, std::nullopt},
    };
    for (const Case& c : cases) {
        OrderEntryWorld world;
        world.settings->orderTypes = {OrderType::market, OrderType::limit, OrderType::stop,
                                      OrderType::stopLimit, OrderType::trailingStop};
        world.settings->marketTifs = allFive;
        // Every row starts from gtc, which is not the first entry. A result of day or ioc
        // therefore comes from the row's own change and not from the starting point.
        world.settings->currentMarketTIF = 1;
        world.settings->currentStopTIF = 1;
        world.settings->currentLimitTIF = 1;
        // Has to come before the builder is made, since the defaults are settled in its
        // constructor.
        c.arrange(world);
        const MarketOperationsBuilder builder(world.environment());
        EXPECT_EQ(builder.orderType, c.type) << c.name;
        EXPECT_EQ(builder.validity, c.validity) << c.name;
        // Turned into optional milliseconds so that a missing date can be compared in the same
        // check as a given one.
        EXPECT_EQ(builder.goodTillDate ? std::optional(millisecondsSince1970(*builder.goodTillDate))
                                       : std::nullopt,
                  c.goodTill)
            << c.name;
        EXPECT_EQ(builder.accountID, OrderEntryWorld::kAccountID) << c.name;
        EXPECT_EQ(builder.symbolID, world.symbolID) << c.name;
    }
}

// Two kinds of bad input are told apart. A number that matches no case or does not fit its field
// falls back to a default, while a missing required key or a value of the wrong JSON type makes
// the whole read fail.
TEST(MarketOperationsBuilderStoredFormTest, ReadsBackWhatItWroteAndDefaultsWhatNamesNoCase) {
    OrderEntryWorld world;
    MarketOperationsBuilder builder =
        MarketOperationsBuilder::initCopy(MarketOperationsBuilder(world.environment()));
    builder.orderType = OrderType::limit;
    builder.validity = OrderValidity::gtc;
    builder.productType = ProductType::intraday;
    // Written with a trailing zero on purpose: the stored text is "100.1", and reading it back
    // gives an equal decimal.
    builder.price = dec("100.10");
    builder.amount = dec("3");
    builder.slControlEnabled = true;
    builder.slOffset = dec("12");
    builder.leverageShort = 5;
    nlohmann::json stored;
    builder.encodeFields(stored);
    // An empty optional leaves its key out of the JSON.
    EXPECT_FALSE(stored.contains("goodTillDate"));
    EXPECT_EQ(stored["price"], "100.1") << "the exact decimal, not the nearest double";
    std::string error;
    const auto read = MarketOperationsBuilder::decodeFields(world.environment(), stored, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->price, dec("100.1"));
    EXPECT_EQ(read->amount, dec("3"));
    EXPECT_EQ(read->slOffset, dec("12"));
    EXPECT_EQ(read->orderType, OrderType::limit);
    EXPECT_EQ(read->validity, OrderValidity::gtc);
    EXPECT_EQ(read->productType, ProductType::intraday);
    EXPECT_EQ(read->leverageShort, std::optional<std::int16_t>(5));
    EXPECT_FALSE(read->goodTillDate);
    // The environment passed to the read does have an instrument, but the builder must not pick it
    // up silently. Whoever restores a builder has to set symbolID before makeOrder() can succeed.
    EXPECT_FALSE(read->symbolID) << "the instrument is not stored";

    // A row damages or changes one key of the stored form, then checks the one field that depends
    // on it.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::function<void(const MarketOperationsBuilder&)> check;
    };
    const Case cases[] = {
        {"validity 0", [](nlohmann::json& j) { j["validity"] = 0; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.validity, OrderValidity::day); }},
        {"validity 10", [](nlohmann::json& j) { j["validity"] = 10; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.validity, OrderValidity::day); }},
        {"order type 7", [](nlohmann::json& j) { j["orderType"] = 7; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.orderType, OrderType::market); }},
        {"product type not offered", [](nlohmann::json& j) { j["productType"] = 2; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.productType, ProductType::general); }},
        {"product type of no case", [](nlohmann::json& j) { j["productType"] = 9; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.productType, ProductType::general); }},
        {"price NaN", [](nlohmann::json& j) { j["price"] = "NaN"; },
         [](const MarketOperationsBuilder& b) { EXPECT_FALSE(b.price); }},
        {"price as a number", [](nlohmann::json& j) { j["price"] = 0.3; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.price, dec("0.3")); }},
        {"price null", [](nlohmann::json& j) { j["price"] = nullptr; },
         [](const MarketOperationsBuilder& b) { EXPECT_FALSE(b.price); }},
        {"date none", [](nlohmann::json& j) { j.erase("goodTillDate"); },
         [](const MarketOperationsBuilder& b) { EXPECT_FALSE(b.goodTillDate); }},
        {"date given", [](nlohmann::json& j) { j["goodTillDate"] = kTomorrow; },
         [](const MarketOperationsBuilder& b) {
             // An ASSERT inside a lambda leaves just the lambda, which is enough here to keep an
             // empty date from being dereferenced on the next line.
             ASSERT_TRUE(b.goodTillDate);
             EXPECT_EQ(millisecondsSince1970(*b.goodTillDate), kTomorrow);
         }},
        // Numbers no integer of the key holds read as its default.
        {"date 1e300", [](nlohmann::json& j) { j["goodTillDate"] = 1e300; },
         [](const MarketOperationsBuilder& b) { EXPECT_FALSE(b.goodTillDate); }},
        {"order type -1e300", [](nlohmann::json& j) { j["orderType"] = -1e300; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.orderType, OrderType::market); }},
        {"validity 2.5", [](nlohmann::json& j) { j["validity"] = 2.5; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.validity, OrderValidity::day); }},
        {"product type 1e19", [](nlohmann::json& j) { j["productType"] = 1e19; },
         [](const MarketOperationsBuilder& b) { EXPECT_EQ(b.productType, ProductType::general); }},
        {"leverage 1e19", [](nlohmann::json& j) { j["leverage"] = 1e19; },
         [](const MarketOperationsBuilder& b) { EXPECT_FALSE(b.leverageShort); }},
        {"leverage 10", [](nlohmann::json& j) { j["leverage"] = 10; },
         [](const MarketOperationsBuilder& b) {
             // The key is "leverage" while the field is leverageShort, a 16-bit number. 10 fits,
             // and the 1e19 of the row before does not and reads as no leverage.
             EXPECT_EQ(b.leverageShort, std::optional<std::int16_t>(10));
         }},
        {"amount beyond 64 bits", [](nlohmann::json& j) { j["amount"] = 18446744073709551615ULL; },
         [](const MarketOperationsBuilder& b) {
             // The largest unsigned 64-bit number is beyond a signed one. It is read by way of a
             // double instead of wrapping to a negative amount, so the expected value is built
             // from a double as well.
             EXPECT_EQ(b.amount, Decimal::fromDouble(18446744073709551615.0));
         }},
    };
    for (const Case& c : cases) {
        // Each row works on its own copy, so that one change cannot leak into the next row.
        nlohmann::json changed = stored;
        c.change(changed);
        const auto decoded = MarketOperationsBuilder::decodeFields(world.environment(), changed, &error);
        ASSERT_TRUE(decoded) << c.name << ": " << error;
        // The checks inside the lambdas do not print the row, so the trace adds its name to their
        // failures.
        SCOPED_TRACE(c.name);
        c.check(*decoded);
    }

    // NaN is treated like no price when writing: the key is left out, and a later read gives an
    // empty price.
    builder.price = Decimal::notANumber();
    nlohmann::json withNaN;
    builder.encodeFields(withNaN);
    EXPECT_FALSE(withNaN.contains("price"));

    // These two keys have no default for being absent, unlike a wrong number under orderType,
    // which reads as market. The error text must name the missing key.
    for (const char* broken : {"slControlEnabled", "orderType"}) {
        nlohmann::json missing = stored;
        missing.erase(broken);
        // Without this, a message left by an earlier read could satisfy the search below.
        error.clear();
        EXPECT_FALSE(MarketOperationsBuilder::decodeFields(world.environment(), missing, &error)) << broken;
        EXPECT_NE(error.find(broken), std::string::npos) << error;
    }
    nlohmann::json wrongType = stored;
    // A boolean is neither a decimal text nor a number, so it fails the read instead of becoming
    // an empty price. The error argument is left out here, which the function allows.
    wrongType["slPrice"] = true;
    EXPECT_FALSE(MarketOperationsBuilder::decodeFields(world.environment(), wrongType));
}

TEST(MarketOperationsBuilderClearingTest, ClearingKeepsTheTrailingStopPrice) {
    OrderEntryWorld world;
    MarketOperationsBuilder builder(world.environment());
    builder.orderType = OrderType::trailingStop;
    builder.trailingStopPrice = dec("50.10");
    builder.slControlEnabled = builder.tpControlEnabled = builder.slTrailingEnabled = true;
    builder.slPrice = dec("49");
    builder.tpOffset = dec("3");
    // Survives clearSlTp() just as trailingStopPrice does, although its name puts it with the SL
    // fields. The other SL and TP values set here are emptied.
    builder.slTrOffsetInTicksFromOpen = dec("4");
    builder.calculatorIsOpened = true;
    builder.clearSlTp();
    EXPECT_EQ(builder.trailingStopPrice, dec("50.10"));
    EXPECT_EQ(builder.slTrOffsetInTicksFromOpen, dec("4"));
    // One combined check: a single value or flag that is still set makes the whole expression
    // true. The calculator flag is reset along with the prices.
    EXPECT_FALSE(builder.slPrice || builder.tpOffset || builder.slControlEnabled ||
                 builder.tpControlEnabled || builder.slTrailingEnabled || builder.calculatorIsOpened);
    // 33 maps to al_button and 34 to nothing, so a case added with the next raw value will make
    // the second check fail and has to be entered here.
    EXPECT_EQ(EnumTraits<PropertyType>::fromRaw(33), PropertyType::al_button);
    EXPECT_FALSE(EnumTraits<PropertyType>::fromRaw(34));
}

// A sell limit order at 51 with id 555. The kind says how the number beside it is to be read:
// dec("5") is a distance for an offset and a price for PriceType::price.
std::shared_ptr<Order> workingOrder(PriceType slKind, std::optional<Decimal> sl, PriceType tpKind,
                                    std::optional<Decimal> tp) {
    auto order = std::make_shared<Order>();
    order->orderID = 555;
    order->accountID = OrderEntryWorld::kAccountID;
    order->operationType = MarketOperationType::sell;
    order->orderType = OrderType::limit;
    order->validity = OrderValidity::gtc;
    order->setPrice(dec("51"));
    order->stopLossPrice = sl;
    order->slPriceType = slKind;
    // Set whatever the kind, even without a stop loss. Rows that expect no SL limit thus prove
    // that the value is dropped, not merely that it was absent.
    order->slLimitPrice = dec("2");
    order->takeProfitPrice = tp;
    order->tpPriceType = tpKind;
    return order;
}

TEST(MarketOperationsBuilderFromExistingTest, StopLossAndTakeProfitLandInTheirFields) {
    OrderEntryWorld world;
    auto position = std::make_shared<Position>();
    position->positionID = 99;
    position->operationType = MarketOperationType::buy;
    position->setPrice(dec("48"));
    // As the kind is a trailing offset, this 10 is a distance. It must end up in slTrOffsetInTicks
    // and leave slPrice empty; read as a price it would put the stop at 10.
    position->stopLossPrice = dec("10");
    position->slPriceType = PriceType::trailingOffset;
    position->slTrailingOffset = dec("10");
    position->slTrailingPrice = dec("49.9");
    const auto fromPosition = MarketOperationsBuilder::initWithPosition(world.environment(), position, true);
    EXPECT_TRUE(fromPosition.slTrailingEnabled);
    EXPECT_FALSE(fromPosition.slPrice);
    EXPECT_EQ(fromPosition.slTrOffsetInTicks, dec("10"));
    EXPECT_EQ(fromPosition.orderType, OrderType::market);
    // The builder's id is the position's own id, while a builder made from an order takes the
    // order id.
    EXPECT_EQ(fromPosition.marketOperationID, 99);
    EXPECT_FALSE(fromPosition.tpControlEnabled);

    struct Case {
        const char* name;
        std::shared_ptr<Order> order;
        bool sl;
        bool tp;
        // One column for each place a value may land. A row fills the ones its kind leads to and
        // expects the rest to be empty, so a value copied into two fields is caught.
        std::optional<Decimal> slPrice, slLimitPrice, slOffset, slLimitOffset, slTrailing, tpPrice, tpOffset;
    };
    const auto none = std::nullopt;
    // An offset of 5 goes to slOffset and takes the 2 along to slLimitOffset. A protective 53 goes
    // to slPrice and the same 2 to slLimitPrice. A trailing SL drops the 2, and a trailing TP is
    // kept as a plain offset.
    const Case cases[] = {
        {"offset stop loss", workingOrder(PriceType::offset, dec("5"), PriceType::null, none), true, false,
         none, none, dec("5"), dec("2"), none, none, none},
        {"protective stop loss",
         workingOrder(PriceType::protectiveAbsolute, dec("53"), PriceType::null, none), true, false,
         dec("53"), dec("2"), none, none, none, none, none},
        {"trailing stop loss", workingOrder(PriceType::trailingOffset, dec("8"), PriceType::null, none), true,
         false, none, none, none, none, dec("8"), none, none},
        {"trailing take profit", workingOrder(PriceType::null, none, PriceType::trailingOffset, dec("6")),
         false, true, none, none, none, none, none, none, dec("6")},
        {"take profit price", workingOrder(PriceType::null, none, PriceType::price, dec("45")), false, true,
         none, none, none, none, none, dec("45"), none},
        {"none", workingOrder(PriceType::null, none, PriceType::null, none), false, false, none, none, none,
         none, none, none, none},
    };
    for (const Case& c : cases) {
        const auto b = MarketOperationsBuilder::initWithOrder(world.environment(), c.order);
        EXPECT_EQ(b.slControlEnabled, c.sl) << c.name;
        EXPECT_EQ(b.tpControlEnabled, c.tp) << c.name;
        EXPECT_EQ(b.slPrice, c.slPrice) << c.name;
        EXPECT_EQ(b.slLimitPrice, c.slLimitPrice) << c.name;
        EXPECT_EQ(b.slOffset, c.slOffset) << c.name;
        EXPECT_EQ(b.slLimitOffset, c.slLimitOffset) << c.name;
        EXPECT_EQ(b.slTrOffsetInTicks, c.slTrailing) << c.name;
        // The flag has to agree with the value: on for a trailing SL and off in the other rows.
        EXPECT_EQ(b.slTrailingEnabled, c.slTrailing.has_value()) << c.name;
        EXPECT_EQ(b.tpPrice, c.tpPrice) << c.name;
        EXPECT_EQ(b.tpOffset, c.tpOffset) << c.name;
        EXPECT_EQ(b.marketOperationID, 555) << c.name;
        EXPECT_EQ(b.validity, OrderValidity::gtc) << c.name;
        // This field is the distance of a trailing stop order itself. The distance of a trailing
        // SL must not slip into it.
        EXPECT_FALSE(b.trailingOffsetInTicks) << c.name;
    }

    MarketOperationsBuilder source(world.environment());
    source.errors[PropertyType::price] = "wrong";
    source.isDuplicate = true;
    // Starts a copy with errors of its own, so that clearing them does not touch the messages of
    // the source.
    MarketOperationsBuilder copy = MarketOperationsBuilder::initCopy(source);
    EXPECT_TRUE(copy.isDuplicate);
    EXPECT_EQ(copy.errors.at(PropertyType::price), "wrong");
    copy.clearErrors();
    EXPECT_EQ(source.errors.size(), 1u) << "the copy's errors are its own";
}

// Each row sets a builder up and looks at the Order that makeOrder() gives. The check also gets
// the builder, because making the order can fill in a value there.
TEST(MarketOperationsBuilderAssemblyTest, TheOrderCarriesWhatTheBuilderHolds) {
    struct Case {
        const char* name;
        std::function<void(OrderEntryWorld&)> arrangeWorld;
        std::function<void(MarketOperationsBuilder&)> arrange;
        std::function<void(const Order&, const MarketOperationsBuilder&)> check;
    };
    const auto nothing = [](OrderEntryWorld&) {};
    const Case cases[] = {
        {"no price sends 0, no quantity NaN", nothing, [](MarketOperationsBuilder&) {},
         [](const Order& o, const MarketOperationsBuilder&) {
             // The two missing values are sent differently: no price is zero, as for a market
             // order, while no quantity is NaN and so cannot be mistaken for a real amount.
             EXPECT_EQ(o.price(), Decimal::zero());
             EXPECT_TRUE(o.amount().isNaN());
             EXPECT_EQ(o.orderID, 0);
         }},
        {"a working order's id", nothing,
         [](MarketOperationsBuilder& b) {
             // An order made from a working order keeps its id, 555, so it refers to that order
             // rather than to a new one.
             b.initMarketOperation =
                 workingOrder(PriceType::null, std::nullopt, PriceType::null, std::nullopt);
         },
         [](const Order& o, const MarketOperationsBuilder&) { EXPECT_EQ(o.orderID, 555); }},
        {"no id from a position", nothing,
         [](MarketOperationsBuilder& b) {
             auto position = std::make_shared<Position>();
             // Both ids are set to 321, so the zero in the check shows that neither of them is
             // taken over from a position.
             position->orderID = 321;
             position->positionID = 321;
             b.initMarketOperation = position;
         },
         [](const Order& o, const MarketOperationsBuilder&) { EXPECT_EQ(o.orderID, 0); }},
        {"offset stop loss defaults to 1 tick", [](OrderEntryWorld& w) { w.settings->priceInOffset = true; },
         [](MarketOperationsBuilder& b) {
             b.orderType = OrderType::limit;
             // The stop loss is switched on with no distance given, and one tick is used.
             b.slControlEnabled = true;
         },
         [](const Order& o, const MarketOperationsBuilder& b) {
             EXPECT_EQ(o.stopLossPrice, Decimal::one());
             EXPECT_EQ(o.slPriceType, PriceType::offset);
             // makeOrder() writes the default back, so that afterwards the builder shows the same
             // distance that the order carries.
             EXPECT_EQ(b.slOffset, Decimal::one());
         }},
        {"protective orders send absolute prices",
         [](OrderEntryWorld& w) {
             // Everything else here speaks for offsets: the setting as well as the attached
             // order's SL and TP. The protective rule still wins for an existing order, and 48 and
             // 52 go out as absolute prices.
             w.rules.allowProtectiveOrders = true;
             w.settings->priceInOffset = true;
         },
         [](MarketOperationsBuilder& b) {
             b.orderType = OrderType::limit;
             b.slControlEnabled = b.tpControlEnabled = true;
             b.slPrice = dec("48");
             b.tpPrice = dec("52");
             b.initMarketOperation = workingOrder(PriceType::offset, dec("3"), PriceType::offset, dec("3"));
         },
         [](const Order& o, const MarketOperationsBuilder&) {
             EXPECT_EQ(o.stopLossPrice, dec("48"));
             EXPECT_EQ(o.slPriceType, PriceType::protectiveAbsolute);
             EXPECT_EQ(o.takeProfitPrice, dec("52"));
             EXPECT_EQ(o.tpPriceType, PriceType::protectiveAbsolute);
         }},
        {"trailing stop: offsets, whatever the settings", nothing,
         [](MarketOperationsBuilder& b) {
             // The TP of a trailing stop goes out as the offset 9 because of the order type. The
             // trailing distance and the trailing stop price are passed on unchanged beside it.
             b.orderType = OrderType::trailingStop;
             b.trailingOffsetInTicks = dec("4");
             b.trailingStopPrice = dec("50.06");
             b.tpControlEnabled = true;
             b.tpOffset = dec("9");
         },
         [](const Order& o, const MarketOperationsBuilder&) {
             EXPECT_EQ(o.trailingOffset, dec("4"));
             EXPECT_EQ(o.trailingStopPrice(), dec("50.06"));
             EXPECT_EQ(o.takeProfitPrice, dec("9"));
             EXPECT_EQ(o.tpPriceType, PriceType::offset);
         }},
        {"OCO stop limit with both flags",
         [](OrderEntryWorld& w) {
             // 5 ticks of 0.01 are 0.05. A buy puts the limit above its stop, so 100.00 gives
             // 100.05.
             w.settings->limitOffsetTicks = dec("5");
             w.useStopLimitInsteadStop(true);
         },
         [](MarketOperationsBuilder& b) {
             b.orderType = OrderType::OCO;
             b.side = MarketOperationType::buy;
             b.price2 = dec("100.00");
         },
         [](const Order& o, const MarketOperationsBuilder&) {
             EXPECT_EQ(o.OCOStopLimitPrice(), dec("100.05"));
         }},
        {"OCO without the switch", [](OrderEntryWorld& w) { w.settings->limitOffsetTicks = dec("5"); },
         [](MarketOperationsBuilder& b) {
             // The offset of 5 ticks is set here too, but with the switch off no limit price may
             // be worked out from it.
             b.orderType = OrderType::OCO;
             b.price2 = dec("100.00");
         },
         [](const Order& o, const MarketOperationsBuilder&) { EXPECT_FALSE(o.OCOStopLimitPrice()); }},
        {"gtd sends its date", nothing,
         [](MarketOperationsBuilder& b) {
             b.validity = OrderValidity::gtd;
             b.goodTillDate = dateFromMilliseconds(kTomorrow);
         },
         [](const Order& o, const MarketOperationsBuilder&) {
             EXPECT_EQ(o.expireAtDate, std::optional(dateFromMilliseconds(kTomorrow)));
         }},
        {"day does not send the date", nothing,
         [](MarketOperationsBuilder& b) {
             // The builder may still hold a date from an earlier choice of gtd. It must not be
             // sent with another validity.
             b.validity = OrderValidity::day;
             b.goodTillDate = dateFromMilliseconds(kTomorrow);
         },
         [](const Order& o, const MarketOperationsBuilder&) { EXPECT_FALSE(o.expireAtDate); }},
    };
    for (const Case& c : cases) {
        OrderEntryWorld world;
        c.arrangeWorld(world);
        MarketOperationsBuilder builder(world.environment());
        // Gives each row the same starting type whatever the settings propose; a row that needs
        // another one replaces it.
        builder.orderType = OrderType::market;
        c.arrange(builder);
        const auto order = builder.makeOrder();
        // makeOrder() gives nothing when the account or symbol cannot be found, so the result has
        // to be tested before it is used.
        ASSERT_TRUE(order) << c.name;
        EXPECT_EQ(order->symbol(), world.symbol) << c.name;
        EXPECT_EQ(order->account, world.account) << c.name;
        SCOPED_TRACE(c.name);
        c.check(*order, builder);
    }
}

// An existing operation decides first, by the kinds of its SL and TP. Without one, trailing stop
// and OCO count in offsets, and a limit order follows the setting, here prices.
TEST(MarketOperationsBuilderAssemblyTest, OffsetRuleFollowsTheOperationThenTheType) {
    OrderEntryWorld world;
    world.settings->priceInOffset = false;
    const OrderEntryEnvironment plain = world.environment();
    // The two orders differ just in their TP. A trailing SL is an offset in any case and says
    // nothing about the mode, so the TP has to give the answer.
    const auto trailingSlPriceTp =
        workingOrder(PriceType::trailingOffset, dec("5"), PriceType::price, dec("60"));
    const auto trailingSlOffsetTp =
        workingOrder(PriceType::trailingOffset, dec("5"), PriceType::offset, dec("6"));
    const Position position;
    EXPECT_FALSE(MarketOperationsBuilder::isSlTpInOffset(plain, trailingSlPriceTp.get(), OrderType::OCO))
        << "a trailing stop loss answers from the take profit";
    EXPECT_TRUE(MarketOperationsBuilder::isSlTpInOffset(plain, trailingSlOffsetTp.get(), OrderType::limit));
    // A position without SL or TP still counts as an existing operation, so the trailing stop type
    // does not force offsets. Without the position, the same type does in the next check.
    EXPECT_FALSE(MarketOperationsBuilder::isSlTpInOffset(plain, &position, OrderType::trailingStop));
    EXPECT_TRUE(MarketOperationsBuilder::isSlTpInOffset(plain, nullptr, OrderType::trailingStop));
    EXPECT_TRUE(MarketOperationsBuilder::isSlTpInOffset(plain, nullptr, OrderType::OCO));
    EXPECT_FALSE(MarketOperationsBuilder::isSlTpInOffset(plain, nullptr, OrderType::limit));
    world.rules.allowProtectiveOrders = true;
    // Made again after the rule changed, while plain keeps the environment from before.
    const OrderEntryEnvironment protective = world.environment();
    // The same order and type gave true with the plain environment, so the protective rule alone
    // turns the answer.
    EXPECT_FALSE(
        MarketOperationsBuilder::isSlTpInOffset(protective, trailingSlOffsetTp.get(), OrderType::limit));
    EXPECT_TRUE(MarketOperationsBuilder::isSlTpInOffset(protective, nullptr, OrderType::OCO))
        << "a new order still follows its type";

    MarketOperationsBuilder unknown(world.environment());
    unknown.accountID = 12345;
    EXPECT_FALSE(unknown.makeOrder());
    // The valid account is put back first, so that the missing symbol is the one reason left for
    // the second failure.
    unknown.accountID = OrderEntryWorld::kAccountID;
    unknown.symbolID.reset();
    EXPECT_FALSE(unknown.makeOrder());
}

TEST(MarketOperationsBuilderAssemblyTest, PositionTrailingStopFollowsTheClosePrice) {
    OrderEntryWorld world;
    // Switched on before the environment is made, so that the builder works with the rule when it
    // updates the trailing prices.
    world.rules.allowTrailingStopByPrice = true;
    const OrderEntryEnvironment environment = world.environment();
    auto position = std::make_shared<Position>();
    position->setSymbol(world.symbol);
    position->account = world.account;
    position->accountID = OrderEntryWorld::kAccountID;
    position->operationType = MarketOperationType::buy;
    // As the kind is a trailing offset, this is again a distance of 10 ticks. No trailing price is
    // set on the position, so the builder has to work it out.
    position->stopLossPrice = dec("10");
    position->slPriceType = PriceType::trailingOffset;
    position->slTrailingOffset = dec("10");
    auto builder = MarketOperationsBuilder::initWithPosition(environment, position, true);
    // Has to run before applySlTp(), which passes the trailing price on. Ten ticks of 0.01 are
    // 0.10, and a long position's stop lies below the price it would close at: 50.00 less 0.10 is
    // 49.90.
    builder.updateTrailingPrices();
    EXPECT_EQ(builder.slTrailingPrice, dec("49.90"));

    // Starts empty, so every value found on it afterwards was written by applySlTp().
    Position modified;
    builder.applySlTp(modified);
    EXPECT_EQ(modified.slTrailingOffset, dec("10"));
    EXPECT_EQ(modified.slTrailingPrice, dec("49.90"));
    EXPECT_EQ(modified.slPriceType, PriceType::trailingOffset);
    EXPECT_FALSE(modified.stopLossPrice) << "a position keeps its own stop-loss price";
}

// Three conditions have to hold together: a market or limit order, validity day, and a suitable
// market. The equity rows break the first two in turn, and the futures rows show that a future
// qualifies on MCX but not on CME.
TEST(MarketOperationsBuilderAssemblyTest, DisclosedQuantityOnlyForDayMarketOrLimitOnItsMarkets) {
    struct Case {
        const char* name;
        KXInstrumentType type;
        const char* exchange;
        OrderType orderType;
        OrderValidity validity;
        bool offered;
    };
    const Case cases[] = {
        {"equity limit for the day", KXInstrumentType::equities, "NYSE", OrderType::limit, OrderValidity::day,
         true},
        {"stop order", KXInstrumentType::equities, "NYSE", OrderType::stop, OrderValidity::day, false},
        {"good-till-cancel limit", KXInstrumentType::equities, "NYSE", OrderType::limit, OrderValidity::gtc,
         false},
        {"future off MCX", KXInstrumentType::futures, "CME", OrderType::market, OrderValidity::day, false},
        {"future on MCX", KXInstrumentType::futures, "MCX", OrderType::market, OrderValidity::day, true},
    };
    for (const Case& c : cases) {
        OrderEntryWorld world;
        auto instrument = std::make_shared<Instrument>();
        instrument->type = c.type;
        instrument->tradingEx = c.exchange;
        // The instrument must be in place before world.environment(), as the builder judges type
        // and exchange by the symbol it gets from there.
        world.symbolBuilder().instrument(instrument);
        MarketOperationsBuilder builder(world.environment());
        // Type and validity are set after construction to replace the defaults, so the answer is
        // worked out from the current fields on each call.
        builder.orderType = c.orderType;
        builder.validity = c.validity;
        EXPECT_EQ(builder.isDisclosedQuantityAvailable(), c.offered) << c.name;
    }
}

} // namespace
} // namespace quantelo
