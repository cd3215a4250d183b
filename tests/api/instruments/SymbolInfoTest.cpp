/*
 * Checks a symbol's starting values, its lot and tick arithmetic, and the look-ups it makes
 * through its instrument, route and environment. Most tests set up a fake directory, build a
 * symbol on that directory's environment and then change the directory to see which answers follow
 * and which are kept. Prices pick a tick group from the bands, with the default group as the
 * fallback. The last tests cover the kept values across copies, moves and threads, where a look-up
 * made before the copy matters.
 */
#include "instruments/SymbolInfo.h"

#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"
#include "support/DecimalLiteral.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

TEST(SymbolInfoTest, StoreSymbolStartsEmpty) {
    auto symbol = std::make_shared<SymbolInfo>(SymbolInfo::make("EURUSD", "Euro", SymbolID(2, 100), 7));
    const auto& f = symbol->fields();
    EXPECT_EQ(f.instrumentName, "EURUSD");
    EXPECT_EQ(f.defaultOverview, "Euro");
    // The one description given to make fills both overview fields.
    EXPECT_EQ(f.optionSeriesOverview, "Euro");
    EXPECT_EQ(f.defaultSymbol, "");
    EXPECT_EQ(f.defaultFullSymbolName, "");
    EXPECT_FALSE(symbol->defaultTickGroup());
    EXPECT_FALSE(f.lotSize);
    EXPECT_FALSE(f.lotStep);
    EXPECT_FALSE(f.exchangeSessionName);
    for (auto date : {f.lastTradeDate, f.firstTradeDate, f.contractMonthDate, f.underlierDate, f.maturityDate,
                      f.noticeDate, f.expirationDate, f.settlementDate, f.optionExpirationDate}) {
        // -1 stands for no date, so code that reads these fields must test for it before doing
        // date arithmetic.
        EXPECT_EQ(date, -1);
    }
    EXPECT_EQ(f.strikePrice, -1.0);
    EXPECT_EQ(f.optionType, SymbolOptionType::undefined);
    EXPECT_EQ(symbol->symbolID(), SymbolID(2, 100));
    EXPECT_EQ(symbol->defaultInstrumentID().instrumentID(), 7);
    // The default instrument id is assembled from two arguments: the instrument number 7 and the
    // whole symbol id.
    EXPECT_EQ(symbol->defaultInstrumentID().symbolID(), SymbolID(2, 100));
}

TEST(SymbolInfoTest, StubHasADefaultTickAndUnitLotsWithoutTheirPrecisions) {
    const auto stub = SymbolInfo::stub(SymbolID(1, 5), 3);
    ASSERT_TRUE(stub.defaultTickGroup());
    EXPECT_EQ(stub.defaultTickGroup()->tickSize(), 0.00001);
    // The tick size is held both as a double and as an exact decimal, and the two must agree.
    EXPECT_EQ(stub.defaultTickGroup()->tickSizeDN(), dec("0.00001"));
    EXPECT_EQ(stub.defaultTickGroup()->tickCost(), 1.0);
    EXPECT_EQ(stub.defaultTickGroup()->precision(), 5);
    EXPECT_EQ(stub.fields().lotSize, Decimal::one());
    EXPECT_EQ(stub.fields().lotStep, Decimal::one());
    EXPECT_EQ(stub.fields().exchangeSessionName, "");
    // The decimal lot size is one, yet the double value stays 0: a stub does not fill in the
    // double from the decimal.
    EXPECT_EQ(stub.lotSizeDoubleValue(), 0);
    EXPECT_EQ(stub.fields().lotStepPrecision, 0);
    EXPECT_EQ(stub.fields().qtyStepPrecision, 0);
}

TEST(SymbolInfoTest, LotSettersKeepTheirDecimals) {
    auto symbol = SymbolInfo::make("X", std::nullopt, SymbolID(1, 1), 1);
    symbol.setMinimalLot(0.1);
    // The decimal is exactly 0.1, not the long binary expansion of the double 0.1.
    EXPECT_EQ(symbol.minimalLotBD(), dec("0.1"));
    // Clearing removes only the double. The decimal keeps its last value, so it cannot be used to
    // tell whether a limit is set.
    symbol.setMinimalLot(std::nullopt);
    EXPECT_FALSE(symbol.minimalLot());
    EXPECT_EQ(symbol.minimalLotBD(), dec("0.1"));

    symbol.setMaxLot(500);
    EXPECT_EQ(symbol.maxLotBD(), Decimal(500));
    symbol.setMaxLot(std::nullopt);
    EXPECT_EQ(symbol.maxLotBD(), Decimal(500));
}

TEST(SymbolInfoTest, PriceLimitsMessageWinsEvenWithoutTheLimit) {
    test::FakeDirectory directory;
    const SymbolInfo symbol = test::SymbolBuilder()
                                  .environment(directory.environment)
                                  .id(SymbolID(1, 77))
                                  .with([](SymbolInfo::Fields& fields) {
                                      fields.priceLowLimit = 9.5;
                                      fields.priceHighLimit = 11.5;
                                  })
                                  .build();
    // With no message in the directory yet, the limit comes from the symbol's own fields.
    EXPECT_EQ(symbol.priceLowLimit(), 9.5);

    auto limits = std::make_shared<PriceLimitsMessage>();
    limits->tradableID = 77;
    // Only the high limit is set, to tell a fallback for each limit apart from one for the message
    // as a whole.
    limits->high = 12.0;
    directory->limits[77] = limits;
    // Once a message exists it is the only source: its missing low limit means none, and the 9.5
    // in the fields is not used.
    EXPECT_FALSE(symbol.priceLowLimit());
    EXPECT_EQ(symbol.priceHighLimit(), 12.0);
}

// Builds a symbol whose id and route carry the same route number, to serve as a candidate
// underlier contract.
std::shared_ptr<const SymbolInfo> symbolOnRoute(std::int32_t routeID, std::int64_t tradableID) {
    auto route = std::make_shared<Route>();
    route->routeID = routeID;
    return test::SymbolBuilder().id(SymbolID(routeID, tradableID)).route(route).shared();
}

TEST(SymbolInfoTest, UnderlierContractIsFoundOnceAndKept) {
    test::FakeDirectory directory;
    auto route = std::make_shared<Route>();
    route->routeID = 1;
    const SymbolInfo option =
        test::SymbolBuilder()
            .environment(directory.environment)
            .id(SymbolID(1, 500))
            .route(route)
            .with([](SymbolInfo::Fields& fields) { fields.underlierContractTradableID = 400; })
            .build();
    // A failed look-up is not remembered, otherwise the contract added below would never be found.
    EXPECT_EQ(option.underlierContract(), nullptr) << "nothing there yet";

    const auto first = symbolOnRoute(2, 400);
    const auto second = symbolOnRoute(3, 400);
    // Neither candidate is on the option's route 1, and the first in the list is taken.
    directory->setupSymbols[400] = {first, second};
    EXPECT_EQ(option.underlierContract(), first);

    // A candidate on the option's own route arrives after the answer was kept, and it changes
    // nothing.
    directory->setupSymbols[400].push_back(symbolOnRoute(1, 400));
    EXPECT_EQ(option.underlierContract(), first) << "the cached contract is not refreshed";
}

TEST(SymbolInfoTest, DaysToExpiration) {
    // Times are in milliseconds, as the length of an hour below shows.
    constexpr std::int64_t now = 1'772'409'600'000;
    constexpr std::int64_t hour = 3'600'000;
    struct Case {
        std::int64_t expiration;
        int days;
    };
    // The results match the difference in whole days, rounded down, plus one. 48 hours ahead gives
    // 2 + 1 = 3, and 36 hours ago is -1.5 days, which rounds down to -2 and gives -1. Rounding
    // toward zero would give 1 instead of 0 for an hour ago.
    const std::vector<Case> cases = {
        {now + hour, 1},       // within the next 24 hours
        {now, 1},              // at this moment
        {now - hour, 0},       // within the past 24 hours
        {now - 36 * hour, -1}, // 1.5 days ago
        {now + 48 * hour, 3},
    };
    for (const auto& c : cases) {
        const auto symbol =
            test::SymbolBuilder()
                .with([&](SymbolInfo::Fields& fields) { fields.expirationDate = c.expiration; })
                .build();
        EXPECT_EQ(symbol.daysToExpiration(now), c.days) << (c.expiration - now);
    }
}

TEST(SymbolInfoTest, PriceChangeWarningBands) {
    auto instrument = std::make_shared<Instrument>();
    // Each entry is the price its band starts from and the percentage that applies there, so 100
    // already belongs to the second band and gets 5.
    instrument->warningForChangeFromLastPriceGroups =
        std::vector<WarningForChangeFromLastPriceGroup>{{0, 10}, {100, 5}};
    const SymbolInfo symbol = test::SymbolBuilder().instrument(instrument).build();
    struct Case {
        double price;
        std::optional<double> percent;
    };
    // Zero, negative and non-finite prices have no limit. The smallest positive double has none
    // either, so a test for greater than zero would not be enough.
    const std::vector<Case> cases = {
        {50, 10},
        {100, 5},
        {250, 5},
        {0, std::nullopt},
        {-5, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::denorm_min(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(symbol.lastPriceChangeLimit(c.price), c.percent) << c.price;
    }
    // An instrument without any bands gives no limit, even for an ordinary price.
    EXPECT_FALSE(
        test::SymbolBuilder().instrument(std::make_shared<Instrument>()).build().lastPriceChangeLimit(50));
}

TEST(SymbolInfoTest, QuoteAndDataSourceSymbolIds) {
    test::FakeDirectory directory;
    auto instrument = std::make_shared<Instrument>();
    // Kept as a builder and built anew for each check, so that changes to the instrument can be
    // tried on the same id.
    auto continuous = test::SymbolBuilder()
                          .environment(directory.environment)
                          .id(SymbolID(1, 900, true, 9))
                          .instrument(instrument);
    // The directory does not know route 1 yet, so the symbol's own route number is used.
    EXPECT_EQ(continuous.build().quoteSymbolID(), SymbolID(1, 900)) << "not continuous, instrument -1";
    EXPECT_EQ(continuous.build().quoteSymbolID().instrumentID(), -1);
    EXPECT_FALSE(continuous.build().dataSourceSymbolID()) << "no data-source ids";

    auto route = std::make_shared<Route>();
    route->routeID = 1;
    route->quoteRouteID = 4;
    directory->setupRoutes[1] = route;
    // With route 1 known, its quote route 4 replaces the route number while the tradable id 900
    // stays.
    EXPECT_EQ(continuous.build().quoteSymbolID(), SymbolID(4, 900));

    auto both = std::make_shared<Instrument>();
    // -1 in both fields is different from leaving them unset: it stands for the quote symbol's id,
    // here (4, 900), where unset fields gave no id at all.
    both->dataSourceTrInstrId = -1;
    both->dataSourceRouteId = -1;
    EXPECT_EQ(continuous.instrument(both).build().dataSourceSymbolID(), SymbolID(4, 900));

    auto other = std::make_shared<Instrument>();
    other->dataSourceTrInstrId = 55;
    other->dataSourceRouteId = 6;
    // Real ids are used as they are, and the quote route 4 plays no part.
    EXPECT_EQ(continuous.instrument(other).build().dataSourceSymbolID(), SymbolID(6, 55));
}

TEST(SymbolInfoTest, LookUpsThroughTheInstrumentAndRoute) {
    test::FakeDirectory directory;
    auto status = std::make_shared<TradeSessionStatus>();
    status->id = 12;
    directory->statuses[12] = status;
    auto instrument = std::make_shared<Instrument>();
    instrument->exp1 = "EUR";
    // The route's quote route is also 4, and being in this list is what makes it an info route.
    instrument->infoRouteIDs = {4};
    instrument->baseInstrumentID = 70;
    auto route = std::make_shared<Route>();
    route->quoteRouteID = 4;
    SymbolInfo symbol =
        test::SymbolBuilder()
            .environment(directory.environment)
            .instrument(instrument)
            .route(route)
            .tradeSessionStatusID(12)
            .with([](SymbolInfo::Fields& fields) { fields.extendedFields.set("Lot size", "100"); })
            .build();
    EXPECT_EQ(symbol.tradeSessionStatus(), status);
    EXPECT_EQ(symbol.baseAssetName(), "EUR");
    EXPECT_TRUE(symbol.quoteRouteIsInfoRoute());
    EXPECT_EQ(symbol.underlierTradableID(), 70) << "the base instrument id while its record is unknown";
    EXPECT_EQ(symbol.stringForKeyMethod(InstrumentExternalFieldType::lotSize), "100");
    // A field that was never stored gives no value rather than an empty string.
    EXPECT_FALSE(symbol.stringForKeyMethod(InstrumentExternalFieldType::token));
    // The symbol's own asset name takes precedence over the EUR from its instrument.
    symbol.editFields().assetName = "GBP";
    EXPECT_EQ(symbol.baseAssetName(), "GBP");
}

TEST(SymbolInfoTest, TypeTestsNameTheFuturesCfd) {
    using K = KXInstrumentType;
    for (const auto type : {K::futures, K::cfdFutures}) {
        auto instrument = std::make_shared<Instrument>();
        instrument->type = type;
        const SymbolInfo symbol = test::SymbolBuilder().instrument(instrument).build();
        EXPECT_TRUE(symbol.isFuturesOrFuturesCfd());
        EXPECT_TRUE(symbol.isFuturesOptionOrForward());
        // The instrument's method has a different name but must count the same two types, so a
        // change to one has to be made in the other.
        EXPECT_EQ(symbol.isFuturesOrFuturesCfd(), instrument->isFuturesOrEquityCfd()) << "the twins agree";
    }
}

// Makes a tick group that applies from lowLimit upwards. Where it ends is set by the next band in
// the list, not by the group.
VariableTickGroup band(double lowLimit, double tickSize) {
    VariableTickGroup group;
    group.setLowLimit(lowLimit);
    group.setTickSize(tickSize);
    return group;
}

// Bands A (from 0, tick 0.01), B (from 1, 0.05), C (from 10, 0.1).
TEST(SymbolInfoTest, TickGroupOfAPrice) {
    const SymbolInfo symbol = test::SymbolBuilder()
                                  .tickBands({band(0, 0.01), band(1, 0.05), band(10, 0.1)})
                                  .tickGroup(band(0, 0.25))
                                  .build();
    struct Case {
        double price;
        int index;
        double tickSize;
    };
    // A limit belongs to the band it starts, so 1 is in band 1 and 9.99 is still there, while 10
    // moves on to band 2. The last band has no upper end, and a price of -3 is put in band 0.
    const std::vector<Case> cases = {
        {0.5, 0, 0.01}, {1, 1, 0.05},  {9.99, 1, 0.05}, {10, 2, 0.1},
        {0, 0, 0.01},   {-3, 0, 0.01}, {1e9, 2, 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(symbol.tickGroupIndex(c.price), c.index) << c.price;
        ASSERT_NE(symbol.tickGroupForPrice(c.price), nullptr);
        EXPECT_EQ(symbol.tickGroupForPrice(c.price)->tickSize(), c.tickSize) << c.price;
    }
    EXPECT_EQ(symbol.tickGroupForPrice(std::numeric_limits<double>::quiet_NaN())->tickSize(), 0.25);
    EXPECT_EQ(symbol.tickGroupForDecimalPrice(dec("9.99"))->tickSize(), 0.05);
    EXPECT_EQ(symbol.tickGroupForDecimalPrice(dec("10"))->tickSize(), 0.1);
    // A negative decimal gets the default group, unlike the double -3 above, which gets band 0.
    EXPECT_EQ(symbol.tickGroupForDecimalPrice(dec("-1"))->tickSize(), 0.25);
    EXPECT_EQ(symbol.tickGroupForDecimalPrice(Decimal::notANumber())->tickSize(), 0.25);
}

// A price below the first band has index -1: it gets the default group, never
// the element before the first.
TEST(SymbolInfoTest, PriceBelowTheFirstBandUsesTheDefaultGroup) {
    auto banded = test::SymbolBuilder().tickBands({band(1, 0.05), band(10, 0.1)}).tickGroup(band(0, 0.01));
    const SymbolInfo symbol = banded.build();
    EXPECT_EQ(symbol.tickGroupIndex(0.5), -1);
    EXPECT_EQ(symbol.tickGroupForPrice(0.5)->tickSize(), 0.01);
    EXPECT_EQ(symbol.tickGroupForDecimalPrice(dec("0.5"))->tickSize(), 0.01);

    // With no default group to fall back on the result is null, so callers have to check it before
    // use.
    EXPECT_EQ(banded.tickGroup(std::nullopt).build().tickGroupForPrice(0.5), nullptr);
    // Without bands no price has an index, however ordinary it is.
    EXPECT_EQ(test::SymbolBuilder().build().tickGroupIndex(5), -1);
}

TEST(SymbolInfoTest, TickSizeArithmeticNeverThrows) {
    const SymbolInfo symbol =
        test::SymbolBuilder().tickGroup(band(0, 0.25)).tickBands({band(0, 0.01), band(1, 0.05)}).build();
    EXPECT_EQ(symbol.roundDecimalPrice(dec("1.234"), true), dec("1.25"));
    // 1.1 is already a multiple of the 0.05 band tick, so the result 1 shows that the default tick
    // was used: 1.1 / 0.25 is 4.4, which rounds to 4 ticks.
    EXPECT_EQ(symbol.roundDecimalPrice(dec("1.1"), false), dec("1"));
    EXPECT_EQ(symbol.roundDecimalPrice(std::nullopt, true), std::nullopt);
    // NaN comes back as a value that is NaN, while a missing price stays missing, so callers can
    // tell the two apart.
    EXPECT_TRUE(symbol.roundDecimalPrice(Decimal::notANumber(), true)->isNaN());
    // The default tick of 0.25 is used here and not a band's: 3 * 0.25 is 0.75, and the division
    // below reverses it.
    EXPECT_EQ(symbol.multiplyByTickSize(Decimal(3)), dec("0.75"));
    EXPECT_EQ(symbol.divideByTickSize(dec("0.75")), Decimal(3));

    // A newly made group has a tick size of zero, which would otherwise mean a division by zero.
    const SymbolInfo zeroTick = test::SymbolBuilder().tickGroup(VariableTickGroup()).build();
    EXPECT_EQ(zeroTick.roundDecimalPrice(dec("1.234"), false), dec("1.234"))
        << "a zero tick leaves the price";
    EXPECT_TRUE(zeroTick.divideByTickSize(Decimal(3)).isNaN());

    const SymbolInfo noGroup = test::SymbolBuilder().build();
    // Without a tick group rounding still returns the price, but the two calls below have no
    // usable answer and give NaN.
    EXPECT_EQ(noGroup.roundDecimalPrice(dec("1.234"), true), dec("1.234"));
    EXPECT_TRUE(noGroup.multiplyByTickSize(Decimal(3)).isNaN());
    EXPECT_TRUE(noGroup.divideByTickSize(Decimal(3)).isNaN());
}

// The lot limits and the kept look-ups live out of line: a copy carries
// them, and a change to the copy stays in the copy.
TEST(SymbolInfoTest, OutOfLineValuesFollowCopiesAndStayTheirOwn) {
    test::FakeDirectory directory;
    const auto underlier = symbolOnRoute(1, 400);
    directory->setupSymbols[400] = {underlier};
    SymbolInfo original =
        test::SymbolBuilder()
            .environment(directory.environment)
            .id(SymbolID(1, 500))
            .with([](SymbolInfo::Fields& fields) { fields.underlierContractTradableID = 400; })
            .build();
    original.setDefaultFullSymbolName("OPT:R1");
    original.setMinimalLot(0.5);
    original.setMaxLot(20);
    // Both look-ups are made before the copy, so that there are kept values for the copy to take
    // along.
    EXPECT_EQ(original.fullSymbolName(), "OPT:R1");
    EXPECT_EQ(original.underlierContract(), underlier);

    SymbolInfo copy = original;
    EXPECT_EQ(copy.minimalLotBD(), dec("0.5"));
    EXPECT_EQ(copy.maxLot(), 20);
    copy.setMinimalLot(2);
    // The name was already looked up as OPT:R1, so the setter has to replace the kept name as
    // well, and only in the copy.
    copy.setDefaultFullSymbolName("OPT:R2");
    EXPECT_EQ(copy.fullSymbolName(), "OPT:R2");
    EXPECT_EQ(original.minimalLot(), 0.5);
    EXPECT_EQ(original.fullSymbolName(), "OPT:R1");

    // The directory now offers another contract, so a copy that looked it up again would return a
    // different symbol.
    directory->setupSymbols[400] = {symbolOnRoute(2, 400)};
    EXPECT_EQ(copy.underlierContract(), underlier) << "the kept contract travels with the copy";

    // The copy is not read after this point, since its contents have moved.
    const SymbolInfo moved = std::move(copy);
    EXPECT_EQ(moved.minimalLotBD(), dec("2"));
    EXPECT_EQ(moved.maxLotBD(), Decimal(20));
    EXPECT_EQ(moved.fullSymbolName(), "OPT:R2");

    const SymbolInfo plain = SymbolInfo::make("X", std::nullopt, SymbolID(1, 1), 1);
    EXPECT_FALSE(plain.minimalLot());
    // A limit that was never set has no decimal either, unlike one that was set and then cleared.
    EXPECT_FALSE(plain.minimalLotBD());
    EXPECT_FALSE(plain.maxLot());
    EXPECT_FALSE(plain.maxLotBD());
}

// A published symbol's first look-ups may come from several threads at
// once: each gets the same answer and the kept values are made once.
TEST(SymbolInfoTest, FirstLookUpsFromSeveralThreadsAgree) {
    test::FakeDirectory directory;
    const auto underlier = symbolOnRoute(1, 400);
    directory->setupSymbols[400] = {underlier};
    // Only a symbol's first look-ups can race, so each round needs a new symbol to give the
    // threads another chance to collide.
    for (int round = 0; round < 20; ++round) {
        auto symbol = std::make_shared<SymbolInfo>(
            test::SymbolBuilder()
                .environment(directory.environment)
                .id(SymbolID(1, 500))
                .with([](SymbolInfo::Fields& fields) { fields.underlierContractTradableID = 400; })
                .build());
        // The name is set before the symbol is shared. From then on the threads see it only
        // through a pointer to const.
        symbol->setDefaultFullSymbolName("OPT:R1");
        const std::shared_ptr<const SymbolInfo> published = symbol;
        std::vector<std::thread> threads;
        // Threads only count mismatches here, and the check itself is made once on the main
        // thread.
        std::atomic<int> wrong{0};
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                if (published->fullSymbolName() != "OPT:R1" || published->underlierContract() != underlier) {
                    wrong.fetch_add(1);
                }
            });
        }
        for (auto& thread : threads) {
            // Joining comes before the count is read, and before the round ends and destroys the
            // symbol and counter that the threads hold by reference.
            thread.join();
        }
        EXPECT_EQ(wrong.load(), 0);
    }
}

} // namespace
} // namespace quantelo
