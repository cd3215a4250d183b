// The symbol store over a cache of its own: which symbols an instrument gets on
// its routes, their names and dates, how rebuilding and live changes keep the
// indexes, the instrument merge, and searches that cannot be sent.

#include "cache/SymbolBox.h"

#include "cache/DataCache.h"
#include "cache/DataCacheDirectory.h"
#include "cache/NewsFeed.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/AppLocale.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionPeriod.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "messages/SessionMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

namespace quantelo {
namespace {

// Builds a route as the server would announce it. In these tests trade mode 1 is a quote-only
// route, 2 a trading one, 3 does both and 0 neither. quoteRoute names the route the prices come
// from, so a route that quotes itself passes its own id.
RouteMessage routeMessage(std::int32_t id, const std::string& name, std::uint64_t tradeMode,
                          std::int32_t quoteRoute) {
    RouteMessage message;
    message.routeID = id;
    message.name = name;
    message.tradeMode = VendorTradeMode(tradeMode);
    message.quoteRouteID = quoteRoute;
    return message;
}

// Builds a complete instrument message. The trade session id is 3 for each instrument made here,
// which is what sessionSymbolCount() counts by default and what the session tests look up, so a
// change here has to be carried into them.
InstrumentMessage instrumentMessage(std::int32_t id, std::int64_t tradable, const std::string& name,
                                    KXInstrumentType type, std::vector<std::int32_t> routes) {
    InstrumentMessage message;
    message.instrumentID = id;
    message.tradableID = tradable;
    message.name = name;
    message.type = type;
    message.tradeRouteIDs = std::move(routes);
    message.tradeSessionId = 3;
    message.tickSize = 0.01;
    message.tickCost = 1;
    message.lotSize = 1;
    message.lotStep = 1;
    return message;
}

// Builds one expiry of an instrument. Option groups pass -1 as the tradable id, since their
// strikes bring their own, while a futures group passes a real one and becomes a symbol itself. A
// contract month of -1 stands for a group without one.
ExpirationDateGroup expiration(std::int64_t contractID, std::int64_t tradable, const std::string& name,
                               std::int64_t contractMonth, std::int64_t maturity) {
    ExpirationDateGroup group;
    group.contractID = contractID;
    group.tradableID = tradable;
    group.name = name;
    group.contractMonthDate = contractMonth;
    group.maturityDate = maturity;
    return group;
}

// Builds a call on the group with the given contractID. The name takes only the whole part of the
// price: 100 gives "C100", but 2.5 gives "C2", so two strikes that differ only after the decimal
// point would share a name.
std::shared_ptr<OptionContractGroup> strike(std::int64_t contractID, std::int64_t id, std::int64_t tradable,
                                            double price) {
    auto contract = std::make_shared<OptionContractGroup>();
    contract->contractID = contractID;
    contract->optionContractId = id;
    contract->tradableID = tradable;
    contract->name = "C" + std::to_string(static_cast<int>(price));
    contract->strikePrice = price;
    contract->optionType = SymbolOptionType::callVanilla;
    return contract;
}

// Berlin times of March and June 2027, in milliseconds.
constexpr std::int64_t kMarch17At16 = 1805295600000;
// Three days, 259,200,000 ms, after kMarch17At16. Berlin keeps winter time between the two dates,
// so the hour stays at 16:00.
constexpr std::int64_t kMarch20At16 = 1805554800000;
// Midnight in Berlin is 23:00 UTC of the day before. Code that took the day in UTC would arrive at
// the 19th, and the expiry tests would show it.
constexpr std::int64_t kMarch20At0 = 1805497200000; // the 19th in UTC
// Summer time applies in June, so midnight of the 18th in Berlin is 22:00 UTC on the 17th.
constexpr std::int64_t kJune18At0 = 1813269600000;
constexpr std::int64_t kJune17At16 = 1813240800000;

// Each test gets a cache and a store of its own. The usual course is to feed route and instrument
// messages with the live flag off, call buildAllSymbols(), and then compare the cache's indexes
// with each other. Most checks compare pointers, since the store promises to keep an unchanged
// record and not merely an equal one.
class SymbolBoxTest : public ::testing::Test {
protected:
    // The user record lives in the cache and gives the server's time zone, by which the expiry
    // days are worked out. A test that puts a new cache in cache_ has to call SetUp() again, or
    // the new cache would have no user.
    void SetUp() override {
        test::session();
        auto user = std::make_shared<UserMessage>();
        user->serverTimeZone = "Europe/Berlin";
        cache_->user.set(user);
    }

    // Sends the routes one by one in the given order. A route sent again under a known id replaces
    // the earlier one, which the rebuild tests use to rename a route.
    void addRoutes(const std::vector<RouteMessage>& routes) {
        for (const auto& route : routes) {
            box_->processRouteMessage(route);
        }
    }

    // Looks up in whatever cache_ holds at the time of the call, so it follows a test that swaps
    // the cache. The result is in route order, which the tests compare as well.
    std::vector<SymbolBox::SymbolPtr> symbolsOf(std::int64_t tradable) const {
        return SymbolBox::symbolsOfTradableID(*cache_, tradable);
    }

    // Counts the symbols filed under a trade session. A session without an entry counts as 0, so
    // the helper can also be called before anything has been built.
    std::size_t sessionSymbolCount(std::int32_t session = 3) const {
        return cache_->symbolsByTradeSessionID.read([&](const auto& all) {
            const auto found = all.find(session);
            return found == all.end() ? std::size_t{0} : found->second.size();
        });
    }

    // A store over the cache whose symbols and instruments look up in it.
    static std::shared_ptr<SymbolBox> boxOver(const std::shared_ptr<DataCache>& cache) {
        // The fourth argument gives the symbols an environment that looks up in the same cache. A
        // context made without it leaves the environment of its symbols null, as the last part of
        // the session plans test shows.
        return std::make_shared<SymbolBox>(cache,
                                           StoreContext::standalone(cache, test::storeTradeQueue(),
                                                                    NotificationCenter::defaultCenter(),
                                                                    test::environmentOver(cache)));
    }

    // Declared first, so it is in place before the cache and the store are made and goes away
    // after them. Tests that read the notification log call drain() on it beforehand.
    test::ScopedManualMainQueue main_;
    // Has to stay above box_: members are initialized in the order of declaration, and box_ is
    // made from this cache.
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<SymbolBox> box_ = boxOver(cache_);
};

// Runs the same instrument through several sets of routes. A route yields a symbol only if it
// trades, and the full name carries the route's name only when more than one symbol comes out:
// "EURUSD" for one, "EURUSD:R1" and "EURUSD:R2" for two.
TEST_F(SymbolBoxTest, TheRoutesOfAnInstrumentDecideItsSymbolsAndTheirNames) {
    struct Case {
        const char* what;
        std::vector<RouteMessage> routes;
        std::vector<std::int32_t> instrumentRoutes;
        // Full names by route, in route order.
        std::vector<std::pair<std::int32_t, std::string>> expected;
        // The route whose symbol is found under the bare "EURUSD". With two symbols both claim
        // that name, and only one can hold it.
        std::int32_t routeUnderName;
    };
    // The last case lists routes 1 and 9 but announces only 1. The unknown route 9 gives no symbol
    // and does not count as a second route either, so the name stays without a suffix.
    const std::vector<Case> cases = {
        {"a trading route quoted through a quote-only route",
         {routeMessage(1, "QUOTES", 1, 1), routeMessage(2, "TRADE", 2, 1)},
         {1, 2},
         {{2, "EURUSD"}},
         2},
        {"two trading routes",
         {routeMessage(1, "R1", 2, 1), routeMessage(2, "R2", 2, 2)},
         {1, 2},
         {{1, "EURUSD:R1"}, {2, "EURUSD:R2"}},
         2},
        {"a quote route that also trades keeps its symbol",
         {routeMessage(1, "BOTH", 3, 1), routeMessage(2, "TRADE", 2, 1)},
         {1, 2},
         {{1, "EURUSD:BOTH"}, {2, "EURUSD:TRADE"}},
         2},
        {"a route the cache does not know", {routeMessage(1, "ONLY", 2, 1)}, {1, 9}, {{1, "EURUSD"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache and store for each case, since routes and symbols of the case before would
        // otherwise still be in the indexes and change the counts.
        cache_ = std::make_shared<DataCache>();
        box_ = boxOver(cache_);
        SetUp();
        addRoutes(c.routes);
        // With the flag false the message is only stored, as during the transfer after logon; the
        // symbols come from buildAllSymbols() below.
        box_->processInstrumentMessage(
            instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, c.instrumentRoutes), false);
        box_->buildAllSymbols();

        const auto symbols = symbolsOf(1010);
        // An ASSERT and not an EXPECT, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(symbols.size(), c.expected.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            EXPECT_EQ(symbols[i]->symbolID(), SymbolID(c.expected[i].first, 1010));
            EXPECT_EQ(symbols[i]->fields().defaultFullSymbolName, c.expected[i].second);
            EXPECT_EQ(symbols[i]->fields().defaultSymbol, "EURUSD");
            // The name index, the instrument lookup and the tradable id index must all return the
            // very same record. Comparing pointers would show an index that kept a copy or an
            // older symbol.
            EXPECT_EQ(SymbolBox::symbolNamed(*cache_, c.expected[i].second), symbols[i]);
            EXPECT_EQ(box_->symbolForInstrument(10, c.expected[i].first), symbols[i]);
        }
        // Under the bare name the last route built wins.
        ASSERT_TRUE(SymbolBox::symbolNamed(*cache_, "EURUSD"));
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD")->symbolID().routeID(), c.routeUnderName);
        // One entry for each trading route. In the first case the count is 1 although the
        // instrument lists two routes, as the quote-only one adds nothing.
        EXPECT_EQ(cache_->symbolsDictionary.get()->count(), c.expected.size());
        EXPECT_EQ(sessionSymbolCount(), c.expected.size());
    }
}

// One continuous group yields two symbols over the same tradable id: the contract itself and a
// continuous one whose name stands in brackets. Their ids differ only in the continuous flag and
// the instrument id.
TEST_F(SymbolBoxTest, AContinuousFuturesGroupGivesAContractAndABracketedSymbol) {
    addRoutes({routeMessage(2, "TRADE", 2, 2)});
    auto message = instrumentMessage(20, 2000, "FDAX", KXInstrumentType::futures, {2});
    auto group = expiration(501, 5001, "FDAX H7", kMarch20At0, kMarch17At16);
    group.isContinious = true;
    auto plain = expiration(502, 5002, "FDAX M7", kJune18At0, kJune17At16);
    // The vector takes copies of the groups, so changes to them have to be made before this line.
    message.expirationGroups = std::vector<ExpirationDateGroup>{group, plain};
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();

    const auto contract = box_->symbol(SymbolID(2, 5001));
    // The id of the continuous symbol needs all four parts. Without the flag and instrument id 20
    // it would be the id of the plain contract.
    const auto continuous = box_->symbol(SymbolID(2, 5001, true, 20));
    const auto june = box_->symbol(SymbolID(2, 5002));
    ASSERT_TRUE(contract && continuous && june);
    EXPECT_NE(contract, continuous);
    EXPECT_EQ(contract->fields().defaultFullSymbolName, "FDAX H7");
    EXPECT_EQ(continuous->fields().defaultFullSymbolName, "[FDAX H7]");
    EXPECT_TRUE(continuous->symbolID().isContinuous());
    EXPECT_EQ(continuous->symbolID().instrumentID(), 20);
    // Both symbols of the continuous group keep its contract id 501, and only June has 502. All
    // three hang on instrument 20.
    for (const auto& symbol : {contract, continuous, june}) {
        EXPECT_EQ(symbol->fields().optionType, SymbolOptionType::futures);
        EXPECT_EQ(symbol->fields().contractID, symbol == june ? 502 : 501);
        EXPECT_EQ(symbol->instrument()->instrumentID, 20);
    }
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "[FDAX H7]"), continuous);
    // June's contract month is the 18th, yet its expiry stays on the 17th at 16:00, because the
    // group does not ask for the date on the ticker.
    EXPECT_EQ(june->fields().optionExpirationDate, kJune17At16);
    // The contract and the continuous symbol are both filed under tradable id 5001, so a lookup by
    // tradable id has to expect more than one symbol on the same route.
    EXPECT_EQ(symbolsOf(5001).size(), 2u);
    // A second build with nothing changed has to return the same two records and must not file
    // either of them twice.
    box_->buildAllSymbols();
    EXPECT_EQ(box_->symbol(SymbolID(2, 5001)), contract);
    EXPECT_EQ(box_->symbol(SymbolID(2, 5001, true, 20)), continuous);
    EXPECT_EQ(symbolsOf(5001).size(), 2u);
}

// Only a group with isUseExpireDateOnTicker set has its expiry moved: the day comes from the
// contract month, the time of day from the maturity. The three groups cover a moved date, an
// untouched one and one without a contract month.
TEST_F(SymbolBoxTest, ExpirationOnTheTickerMovesTheMaturityToTheContractMonthsDay) {
    addRoutes({routeMessage(2, "TRADE", 2, 2)});
    auto message = instrumentMessage(30, 3000, "ODAX", KXInstrumentType::options, {2});
    auto onTicker = expiration(601, -1, "ODAX Mar", kMarch20At0, kMarch17At16);
    onTicker.isUseExpireDateOnTicker = true;
    auto plain = expiration(602, -1, "ODAX Jun", kJune18At0, kJune17At16);
    // Without a contract month the group has no symbols; the others still do.
    auto undated = expiration(600, -1, "ODAX none", -1, kJune17At16);
    message.expirationGroups = std::vector<ExpirationDateGroup>{undated, onTicker, plain};
    // Strike 7000 belongs to the undated group 600, 7001 and 7002 to March, 7003 to June.
    message.optionContracts = std::vector<std::shared_ptr<OptionContractGroup>>{
        strike(600, 1, 7000, 90), strike(601, 2, 7001, 100), strike(601, 3, 7002, 110),
        strike(602, 4, 7003, 100)};
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();

    const auto march = box_->symbol(SymbolID(2, 7001));
    const auto june = box_->symbol(SymbolID(2, 7003));
    ASSERT_TRUE(march && june);
    // The 17th at 16:00 becomes the 20th at 16:00 in the server's zone.
    EXPECT_EQ(march->fields().optionExpirationDate, kMarch20At16);
    // Both date fields of the symbol have to carry the moved date.
    EXPECT_EQ(march->fields().expirationDate, kMarch20At16);
    EXPECT_EQ(june->fields().optionExpirationDate, kJune17At16);
    EXPECT_EQ(march->fields().strikePrice, 100);
    EXPECT_EQ(march->fields().defaultFullSymbolName, "C100");
    // The moved date is stored in the instrument's own group as well, so a reader of the
    // instrument and a reader of the symbol see the same expiry.
    const auto instrument = cache_->instrumentsDictionary.get().at(30);
    EXPECT_EQ(instrument->expirationGroupsByContractID.at(601).optionExpirationDate, kMarch20At16);

    // The strike has a tradable id of its own, but its group has no contract month and so no
    // symbol is made for it.
    EXPECT_FALSE(box_->symbol(SymbolID(2, 7000)));
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "C110"), box_->symbol(SymbolID(2, 7002)));
    // The series text is made from the moved date. The expected text comes from the same function
    // and the current locale, so the test holds whatever language the machine is set to.
    EXPECT_EQ(box_->symbol(SymbolID(2, 7002))->fields().optionSerrie,
              contractDateText(kMarch20At16, std::string(AppLocale::current().code())));
    // The build runs again over data whose date has already been moved. The records stay the same,
    // so repeating the step changes nothing: the 20th remains the 20th.
    box_->buildAllSymbols();
    EXPECT_EQ(box_->symbol(SymbolID(2, 7001)), march);
    EXPECT_EQ(box_->symbol(SymbolID(2, 7003)), june);
    const auto byContract = cache_->optionSymbolsByContractID.get();
    EXPECT_EQ(byContract.at(601).size(), 2u);
    EXPECT_EQ(byContract.at(602).size(), 1u);
    // The undated group gets no entry at all, not an empty one.
    EXPECT_EQ(byContract.count(600), 0u);
}

// Several routes add their symbols to one list per contract. One strike on two trading routes
// gives two entries, in route order, and a route must not overwrite what the one before it filed.
TEST_F(SymbolBoxTest, OptionSymbolsOfEveryRouteStayUnderTheirContract) {
    addRoutes({routeMessage(1, "R1", 2, 1), routeMessage(2, "R2", 2, 2)});
    auto message = instrumentMessage(30, 3000, "ODAX", KXInstrumentType::options, {1, 2});
    message.expirationGroups =
        std::vector<ExpirationDateGroup>{expiration(601, -1, "Mar", kMarch20At0, kMarch17At16)};
    message.optionContracts = std::vector<std::shared_ptr<OptionContractGroup>>{strike(601, 1, 7001, 100)};
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();

    const auto series = cache_->optionSymbolsByContractID.get().at(601);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0]->symbolID(), SymbolID(1, 7001));
    EXPECT_EQ(series[1]->symbolID(), SymbolID(2, 7001));
    EXPECT_EQ(series[1]->fields().defaultFullSymbolName, "C100:R2");
}

// Follows the records of two symbols through a build without changes, a live change and a build
// that adds an instrument. Unchanged symbols keep their records, changed ones are replaced in each
// index by a new record under the same id, and old records are never altered.
TEST_F(SymbolBoxTest, RebuildingKeepsThePublishedSymbolsAndALiveChangeReplacesThemEverywhere) {
    addRoutes({routeMessage(1, "R1", 2, 1), routeMessage(2, "R2", 2, 2)});
    auto message = instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1, 2});
    message.highLimitPrice = 1.5;
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();
    const auto first = symbolsOf(1010);
    ASSERT_EQ(first.size(), 2u);

    box_->buildAllSymbols();
    // Compares pointers and order together. Equal content in new records would fail here.
    EXPECT_EQ(symbolsOf(1010), first);
    EXPECT_EQ(sessionSymbolCount(), 2u);
    EXPECT_EQ(box_->symbol(SymbolID(1, 1010)), first[0]);

    // After the transfer a changed instrument publishes new records in place of the old.
    InstrumentMessage update;
    // Only the id and the new limit are set. What the message leaves out stays as known, which is
    // why the symbols keep their names, routes and session 3 below.
    update.instrumentID = 10;
    update.highLimitPrice = 1.8;
    // With the flag true the store replaces the symbols at once, without a call to
    // buildAllSymbols().
    box_->processInstrumentMessage(update, true);
    const auto second = symbolsOf(1010);
    ASSERT_EQ(second.size(), 2u);
    // Still 2 and not 4: the new records take the places of the old ones in the session index and
    // are not added to them.
    EXPECT_EQ(sessionSymbolCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(second[i], first[i]);
        EXPECT_EQ(second[i]->symbolID(), first[i]->symbolID());
        EXPECT_EQ(second[i]->fields().priceHighLimit, 1.8);
        // A reader holding the old record still sees it whole.
        EXPECT_EQ(first[i]->fields().priceHighLimit, 1.5);
        EXPECT_EQ(box_->symbol(second[i]->symbolID()), second[i]);
    }
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD:R1"), second[0]);
    // The bare name points to the new record of route 2. An index left out of the replacement
    // would still return first[1] here.
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD"), second[1]);
    const auto bySession = cache_->symbolsByTradeSessionID.get().at(3);
    // The order in the session index has to match as well, route 1 before route 2.
    EXPECT_EQ(bySession, second);

    // A whole rebuild files an instrument that arrived since in every index,
    // beside the kept records.
    box_->processInstrumentMessage(instrumentMessage(11, 1011, "GBPUSD", KXInstrumentType::forex, {1}),
                                   false);
    box_->buildAllSymbols();
    EXPECT_EQ(symbolsOf(1010), second);
    const auto added = symbolsOf(1011);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(box_->symbol(SymbolID(1, 1011)), added[0]);
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "GBPUSD"), added[0]);
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD:R1"), second[0]);
    // Two kept EURUSD symbols and one GBPUSD symbol, which has a single route.
    EXPECT_EQ(cache_->symbolsDictionary.get()->count(), 3u);
    EXPECT_EQ(sessionSymbolCount(), 3u);
}

// Twenty-one strikes on two routes, with the one at index 5 unusable, so a gap lies in the middle
// of the run. Any slip between a strike and the one filed after it would show as a name or a
// tradable id that leads to a neighbour.
TEST_F(SymbolBoxTest, AWideSeriesIsFiledWholeAndARebuildKeepsOrReplacesEachStrike) {
    // Enough strikes on two routes that filing works ahead of the strike it
    // files, one of them without a tradable id.
    addRoutes({routeMessage(1, "R1", 2, 1), routeMessage(2, "R2", 2, 2)});
    auto message = instrumentMessage(30, 3000, "ODAX", KXInstrumentType::options, {1, 2});
    message.expirationGroups =
        std::vector<ExpirationDateGroup>{expiration(601, -1, "Mar", kMarch20At0, kMarch17At16)};
    std::vector<std::shared_ptr<OptionContractGroup>> strikes;
    for (int i = 0; i < 21; ++i) {
        strikes.push_back(strike(601, i, 7000 + i, 100 + i));
    }
    // The strikes are shared pointers, so this also takes the tradable id from the contract the
    // message refers to. The place in the list stays filled.
    strikes[5]->tradableID.reset();
    message.optionContracts = strikes;
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();

    // Asks the store afresh at each call and keeps a null at index 5. The results before and after
    // a build can therefore be compared as whole vectors, with null equal to null at the gap.
    const auto symbolsOfStrikes = [&](std::int32_t route) {
        std::vector<SymbolBox::SymbolPtr> symbols;
        for (int i = 0; i < 21; ++i) {
            symbols.push_back(box_->symbol(SymbolID(route, 7000 + i)));
        }
        return symbols;
    };
    const auto first1 = symbolsOfStrikes(1);
    const auto first2 = symbolsOfStrikes(2);
    for (int i = 0; i < 21; ++i) {
        const std::string name = "C" + std::to_string(100 + i);
        if (i == 5) {
            EXPECT_FALSE(first1[i]);
            EXPECT_TRUE(symbolsOf(7005).empty());
            EXPECT_FALSE(SymbolBox::symbolNamed(*cache_, name + ":R1"));
            continue;
        }
        ASSERT_TRUE(first1[i] && first2[i]) << i;
        EXPECT_EQ(symbolsOf(7000 + i), (std::vector<SymbolBox::SymbolPtr>{first1[i], first2[i]})) << i;
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, name + ":R1"), first1[i]) << i;
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, name + ":R2"), first2[i]) << i;
        // Both routes claim the bare name, and route 2, built last, holds it for each strike.
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, name), first2[i]) << i;
    }
    // 20 usable strikes on 2 routes make 40; the strike without a tradable id adds nothing on
    // either.
    EXPECT_EQ(cache_->optionSymbolsByContractID.get().at(601).size(), 40u);

    box_->buildAllSymbols();
    EXPECT_EQ(symbolsOfStrikes(1), first1);
    EXPECT_EQ(symbolsOfStrikes(2), first2);

    // Route 1's strikes change, route 2's stay as published.
    addRoutes({routeMessage(1, "R1NEW", 2, 1)});
    box_->buildAllSymbols();
    const auto second1 = symbolsOfStrikes(1);
    EXPECT_EQ(symbolsOfStrikes(2), first2);
    for (int i = 0; i < 21; ++i) {
        if (i == 5) {
            continue;
        }
        ASSERT_TRUE(second1[i]) << i;
        // A new name needs a new record, since a published one may still be in a reader's hands.
        EXPECT_NE(second1[i], first1[i]) << i;
        const std::string name = "C" + std::to_string(100 + i);
        EXPECT_EQ(second1[i]->fields().defaultFullSymbolName, name + ":R1NEW");
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, name + ":R1NEW"), second1[i]) << i;
        // Route 1's new records are filed under the bare name too, but it has to end up with route
        // 2's kept record, as after the first build.
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, name), first2[i]) << i;
        // The new record takes the old one's place in front of route 2's and is not appended
        // behind it.
        EXPECT_EQ(symbolsOf(7000 + i), (std::vector<SymbolBox::SymbolPtr>{second1[i], first2[i]})) << i;
    }
}

// The strikes of a series share the texts of their group; a group or strike
// with texts of its own gets those, whatever the symbol made before it had.
TEST_F(SymbolBoxTest, StrikesShareTheirGroupsTextsAndKeepTheirOwn) {
    addRoutes({routeMessage(1, "R1", 2, 1)});
    auto message = instrumentMessage(30, 3000, "ODAX", KXInstrumentType::options, {1});
    // March sets all four texts and June only the underlier. What June lacks must stay empty and
    // not be filled from March.
    auto march = expiration(601, -1, "Mar", kMarch20At0, kMarch17At16);
    march.underlier = "FDAX Mar";
    march.overview = "DAX options, March";
    march.exchangeSessionName = "Main";
    march.assetName = "EUR";
    auto june = expiration(602, -1, "Jun", kJune18At0, kJune17At16);
    june.underlier = "FDAX Jun";
    message.expirationGroups = std::vector<ExpirationDateGroup>{march, june};
    std::vector<std::shared_ptr<OptionContractGroup>> strikes;
    // The months alternate, giving 7000, 8000, 7001, 8001 and so on, so each symbol is made right
    // after one of the other group. A text carried over from the symbol before would show at once.
    // March's strikes are those with an even index.
    for (int i = 0; i < 3; ++i) {
        strikes.push_back(strike(601, i, 7000 + i, 100 + i));
        strikes.push_back(strike(602, 10 + i, 8000 + i, 100 + i));
    }
    strikes[2]->exchangeSessionName = "Evening"; // March, 7001
    strikes[2]->ISIN = "DE0001";
    strikes[4]->ISIN = "DE0002"; // March, 7002
    message.optionContracts = strikes;
    box_->processInstrumentMessage(message, false);
    box_->buildAllSymbols();

    // Returns a reference into the record, which lives on after the local pointer goes because the
    // cache still holds it. A rebuild while such a reference is in use could replace the record.
    // If the symbol is not there, the check fails and an empty set of fields lets the test run on.
    const auto fieldsOf = [&](std::int64_t tradable) -> const SymbolInfo::Fields& {
        const auto symbol = box_->symbol(SymbolID(1, tradable));
        EXPECT_TRUE(symbol) << tradable;
        static SymbolInfo::Fields none;
        return symbol ? symbol->fields() : none;
    };
    for (const std::int64_t tradable : {7000, 7001, 7002}) {
        SCOPED_TRACE(tradable);
        const auto& fields = fieldsOf(tradable);
        EXPECT_EQ(fields.underlier, "FDAX Mar");
        EXPECT_EQ(fields.optionSeriesOverview, "DAX options, March");
        EXPECT_EQ(fields.assetName, "EUR");
        // A text on the strike goes before the group's. Only 7001 has one, and 7002, made after
        // it, has to be back at "Main".
        EXPECT_EQ(fields.exchangeSessionName, tradable == 7001 ? "Evening" : "Main");
        EXPECT_EQ(fields.ISIN, tradable == 7001   ? std::optional<std::string>("DE0001")
                               : tradable == 7002 ? std::optional<std::string>("DE0002")
                                                  : std::nullopt);
        // One text for the series, not a copy per strike.
        EXPECT_EQ(&*fields.underlier, &*fieldsOf(7000).underlier);
        // Addresses are compared here: the strikes refer to one string in memory, so a change that
        // copies the text for each strike would fail even with equal values.
        EXPECT_EQ(&*fields.optionSerrie, &*fieldsOf(7000).optionSerrie);
    }
    for (const std::int64_t tradable : {8000, 8001, 8002}) {
        SCOPED_TRACE(tradable);
        const auto& fields = fieldsOf(tradable);
        EXPECT_EQ(fields.underlier, "FDAX Jun");
        // June has none of these texts, although March strikes that have them are made in between.
        EXPECT_FALSE(fields.optionSeriesOverview);
        EXPECT_FALSE(fields.assetName);
        EXPECT_FALSE(fields.exchangeSessionName);
        EXPECT_FALSE(fields.ISIN);
        // Each group needs its own series text, as the two expire on different dates.
        EXPECT_NE(fields.optionSerrie, fieldsOf(7000).optionSerrie);
    }
}

TEST_F(SymbolBoxTest, ARebuildFilesASharedNameUnderTheLastSymbolThatHasIt) {
    // Both routes' symbols go by "EURUSD"; the later one (route 2) holds the name.
    addRoutes({routeMessage(1, "R1", 2, 1), routeMessage(2, "R2", 2, 2)});
    box_->processInstrumentMessage(instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1, 2}),
                                   false);
    box_->buildAllSymbols();
    const auto onRoute2 = box_->symbol(SymbolID(2, 1010));
    ASSERT_TRUE(onRoute2);
    ASSERT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD"), onRoute2);

    // Only route 1's symbol changes: it is filed anew under the shared name,
    // and route 2's unchanged record must take the name back after it.
    addRoutes({routeMessage(1, "R1NEW", 2, 1)});
    box_->buildAllSymbols();
    const auto onRoute1 = box_->symbol(SymbolID(1, 1010));
    ASSERT_TRUE(onRoute1);
    EXPECT_EQ(onRoute1->fields().defaultFullSymbolName, "EURUSD:R1NEW");
    // Route 2 is unaffected by the rename, so its record is the same one as before and not a
    // rebuilt equal.
    EXPECT_EQ(box_->symbol(SymbolID(2, 1010)), onRoute2);
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD"), onRoute2);
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD:R1NEW"), onRoute1);
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "EURUSD:R2"), onRoute2);
}

// Sends two partial messages for one instrument. Fields the second one leaves out keep their
// values, while the set of all routes grows with each message.
TEST_F(SymbolBoxTest, TheInstrumentMergeKeepsTheOldNameAndUnitesTheRoutes) {
    test::NotificationLog log({StoreNotification::instrumentNew(), StoreNotification::instrumentUpdated()});
    InstrumentMessage first;
    first.instrumentID = 5;
    first.name = "OLD";
    first.tradableID = 77;
    first.infoRouteIDs = std::vector<std::int32_t>{1, 2};
    box_->processInstrumentMessage(first, true);
    InstrumentMessage second;
    second.instrumentID = 5;
    second.infoRouteIDs = std::vector<std::int32_t>{2, 3};
    second.overview = "new overview";
    box_->processInstrumentMessage(second, true);
    // The notifications are read from the log only after the main queue has been drained.
    main_->drain();

    const auto instrument = cache_->instrumentsDictionary.get().at(5);
    EXPECT_EQ(instrument->name, "OLD");
    EXPECT_EQ(instrument->overview, "new overview");
    // routeIDs is the union, {1, 2} with {2, 3} giving {1, 2, 3}, while infoRouteIDs below is
    // simply the list of the last message.
    EXPECT_EQ(instrument->routeIDs, (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(instrument->infoRouteIDs, (std::vector<std::int32_t>{2, 3}));
    // A message without a tradable id keeps the known one.
    EXPECT_EQ(instrument->tradableID, 77);
    // The second message carried no name, and the name index still has to lead to the merged
    // instrument.
    EXPECT_EQ(cache_->instrumentsByNameDictionary.get().at("OLD"), instrument);
    // Two live messages give three posts: one for the new instrument, then two for updates. The
    // order counts too.
    EXPECT_EQ(log.names(), (std::vector<std::string>{StoreNotification::instrumentNew(),
                                                     StoreNotification::instrumentUpdated(),
                                                     StoreNotification::instrumentUpdated()}));
    // During the transfer nothing is announced.
    log.clear();
    box_->processInstrumentMessage(instrumentMessage(6, 66, "SILENT", KXInstrumentType::forex, {}), false);
    main_->drain();
    EXPECT_TRUE(log.names().empty());
}

// Yields are kept in the instrument, one per route. The second yield for route 7 replaces the
// first, 3.25 becoming 3.5, and one with an unknown or absent instrument id changes nothing.
TEST_F(SymbolBoxTest, AYieldLandsOnItsInstrumentAndRoute) {
    box_->processInstrumentMessage(instrumentMessage(5, 55, "BOND", KXInstrumentType::bond, {}), false);
    YTMMessage yield;
    yield.instrumentID = 5;
    yield.routeID = 7;
    yield.yieldRate = 3.25;
    box_->processYieldMessage(yield);
    yield.yieldRate = 3.5;
    box_->processYieldMessage(yield);
    yield.instrumentID = 99;
    box_->processYieldMessage(yield);
    yield.instrumentID.reset();
    box_->processYieldMessage(yield);
    const auto instruments = cache_->instrumentsDictionary.get();
    // The yield for instrument 99 must not create an instrument.
    EXPECT_EQ(instruments.size(), 1u);
    EXPECT_EQ(instruments.at(5)->ytmDictionary, (std::map<std::int32_t, double>{{7, 3.5}}));
    // The index by name has to return the same record as the one by id after the yields, or a
    // reader by name would miss them.
    EXPECT_EQ(cache_->instrumentsByNameDictionary.get().at("BOND"), instruments.at(5));
}

// Two symbols of different instruments draw on the same source, route 4 and instrument 9000. The
// cache keeps one set for that source with the ids of the symbols it feeds.
TEST_F(SymbolBoxTest, SymbolsFedByOneDataSourceShareOneSet) {
    addRoutes({routeMessage(1, "R1", 2, 1)});
    for (const auto& [id, tradable] : {std::pair{10, 1010}, std::pair{11, 1011}}) {
        auto message =
            instrumentMessage(id, tradable, "FX" + std::to_string(id), KXInstrumentType::forex, {1});
        message.dataSourceTrInstrId = 9000;
        message.dataSourceRouteId = 4;
        box_->processInstrumentMessage(message, false);
    }
    box_->buildAllSymbols();
    // Built twice on purpose: the second run must neither add an id again nor open a second set.
    box_->buildAllSymbols();
    // The key is an ordinary SymbolID, made of the source's route and its instrument id and not of
    // the symbol's own.
    const auto fed = cache_->dataSourceSymbolIDsDictionary.get()->valueForKey(SymbolID(4, 9000));
    ASSERT_TRUE(fed);
    EXPECT_EQ(*fed, (std::unordered_set<SymbolID>{SymbolID(1, 1010), SymbolID(1, 1011)}));
    EXPECT_EQ(cache_->dataSourceSymbolIDsDictionary.get()->count(), 1u);
}

// The symbols of one build carry one shared empty quote instead of a copy
// each; a live quote written for one of them reaches that symbol alone, and a
// rebuild keeps it.
TEST_F(SymbolBoxTest, SymbolsOfOneBuildShareTheirEmptyQuote) {
    addRoutes({routeMessage(1, "R1", 2, 1)});
    for (const auto& [id, tradable] : {std::pair{10, 1010}, std::pair{11, 1011}}) {
        box_->processInstrumentMessage(
            instrumentMessage(id, tradable, "FX" + std::to_string(id), KXInstrumentType::forex, {1}), false);
    }
    box_->buildAllSymbols();
    // Two symbols of different instruments, so nothing but the build they come from connects them.
    const auto first = box_->symbol(SymbolID(1, 1010));
    const auto second = box_->symbol(SymbolID(1, 1011));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fields().quote, second->fields().quote);
    EXPECT_EQ(first->quote(), second->quote());
    EXPECT_EQ(first->quote(), first->quoteDataSource());
    // A quote that serves several symbols cannot point to one of them, so its symbol stays empty
    // until a live quote is written.
    EXPECT_FALSE(first->quote()->symbol());
    // NaN stands for a price that has not come yet; 0 would read as a real price.
    EXPECT_TRUE(std::isnan(first->quote()->realBid()));

    // The live quote starts as a copy. Setting the bid on the shared quote itself would give it to
    // the second symbol as well.
    auto live = std::make_shared<Quote>(*first->quote());
    live->setRealBid(1.25);
    live->setSymbol(first);
    first->liveQuote()->publish(live);
    EXPECT_EQ(first->quote()->realBid(), 1.25);
    EXPECT_TRUE(std::isnan(second->quote()->realBid()));
    EXPECT_TRUE(std::isnan(second->quoteDataSource()->realBid()));

    // A rebuild must not put the empty quote back over the live one.
    box_->buildAllSymbols();
    EXPECT_EQ(box_->symbol(SymbolID(1, 1010))->quote()->realBid(), 1.25);
    EXPECT_TRUE(std::isnan(box_->symbol(SymbolID(1, 1011))->quote()->realBid()));
}

// Fills one symbol from an instrument, a group and a contract that disagree. The contract goes
// before the group and the group before the instrument, but a value that means "not set", such as
// a lot size of -1 or a NaN tick size, is passed over.
TEST_F(SymbolBoxTest, TheMostSpecificSourceFillsTheSymbol) {
    Instrument instrument;
    instrument.iLotSize = 10;
    instrument.iLotStep = 0.5;
    instrument.iTickSize = 0.01;
    instrument.iTickCost = 1;
    instrument.limitMeasure = PriceLimitMeasure::percentage;
    instrument.highLimitPrice = 5;
    instrument.ISIN = "INSTRUMENT";
    instrument.tradeMode = TradeMode::tradingAllowed;
    ExpirationDateGroup group;
    group.lotSize = -1;
    group.tickSize = std::numeric_limits<double>::quiet_NaN();
    group.limitMeasure = PriceLimitMeasure::offset;
    group.highLimitPrice = 7;
    group.ISIN = "";
    group.tradingMode = TradeMode::tradingHalt;
    OptionContractGroup contract;
    contract.limitMeasure = PriceLimitMeasure::disable;
    contract.highLimitPrice = 9;
    contract.tradeSessionStatusId = 44;

    // Works on a bare symbol without store or cache, so only the choice between the three sources
    // is tested.
    SymbolInfo symbol = SymbolInfo::make("X", std::nullopt, SymbolID(1, 1), 1);
    fillSymbolFromInstrument(symbol, instrument, &group, &contract);
    const auto& fields = symbol.fields();
    // A NaN lot step and a lot size of -1 leave the instrument's in force.
    EXPECT_EQ(fields.lotSize, Decimal(10));
    EXPECT_EQ(fields.lotStep, VariableTickGroup::decimalOf(0.5));
    // What the size and the step make follows them: units per lot (the point
    // cost of a lot-based symbol) and the precisions of the step (0.5) and of
    // a quantity step (0.5 × 10 = 5).
    EXPECT_EQ(symbol.lotSizeDoubleValue(), 10);
    EXPECT_EQ(symbol.qtyStepPrecision(), 0);
    EXPECT_EQ(symbol.lotStepPrecision(), 1);
    // A contract without a limit measure keeps the group's limits.
    EXPECT_EQ(fields.priceLimitMeasure, PriceLimitMeasure::offset);
    // 7 comes from the group. The contract's 9 is passed over together with its disabled measure,
    // and the instrument's 5 is less specific. Measure and limit have to come from the same
    // source, or an offset would be read as a percentage.
    EXPECT_EQ(fields.priceHighLimit, 7);
    // An empty ISIN of the group does not fall back to the instrument's.
    EXPECT_FALSE(fields.ISIN);
    EXPECT_EQ(fields.tradingMode, TradeMode::tradingHalt);
    EXPECT_EQ(fields.tradeSessionStatusID, 44);
    // The group's NaN tick size leaves the instrument's tick table.
    ASSERT_TRUE(fields.defaultTickGroup);
    EXPECT_DOUBLE_EQ(fields.defaultTickGroup->tickSize(), 0.01);

    SymbolInfo banded = SymbolInfo::make("Y", std::nullopt, SymbolID(1, 2), 2);
    // Each band holds a lower price limit, a tick size and a tick cost.
    const std::vector<VariableTickGroupBean> beans = {{0, 0.05, 1}, {10, 0.01, 1}, {20, 0.01, 2}};
    EXPECT_TRUE(applyVariableTickSizes(0.1, 1, banded.editFields(), &beans));
    EXPECT_EQ(banded.fields().variableTickSizes.size(), 3u);
    // The band with the smallest tick becomes the default. The bands from 10 and from 20 both have
    // 0.01, and the first of them wins, so the lower limit is 10 and not 20.
    EXPECT_DOUBLE_EQ(banded.fields().defaultTickGroup->lowLimit(), 10);
    EXPECT_EQ(banded.fields().precisionForMinTickSize, 2);
    const std::vector<VariableTickGroupBean> none;
    // Neither a usable tick size nor any bands: the call returns false and leaves the symbol's
    // tick table alone, so the three bands from before are still there below.
    EXPECT_FALSE(applyVariableTickSizes(std::nan(""), 1, banded.editFields(), &none));
    EXPECT_EQ(banded.fields().variableTickSizes.size(), 3u);
}

// Symbols made one after another from the same tick inputs share one table;
// other inputs get their own, and changing a symbol's band leaves the others
// as they were.
TEST_F(SymbolBoxTest, SymbolsOfOneTickTableShareItAndKeepTheirOwnNumbers) {
    const auto made = [](int id) { return SymbolInfo::make("S", std::nullopt, SymbolID(1, id), id); };
    SymbolInfo a = made(1), b = made(2), c = made(3);
    // Symbols a and c get the same inputs and so one table, while b gets its own. The expected
    // sharing is checked through the addresses of the tick sizes.
    ASSERT_TRUE(applyVariableTickSizes(0.01, 1, a.editFields(), nullptr));
    ASSERT_TRUE(applyVariableTickSizes(0.01, 1, c.editFields(), nullptr));
    ASSERT_TRUE(applyVariableTickSizes(0.05, 2, b.editFields(), nullptr));
    EXPECT_EQ(a.defaultTickGroup()->tickSizeDN(), VariableTickGroup::decimalOf(0.01));
    EXPECT_EQ(b.defaultTickGroup()->tickSizeDN(), VariableTickGroup::decimalOf(0.05));
    EXPECT_EQ(b.defaultTickGroup()->tickCost(), 2);
    EXPECT_EQ(b.fields().precisionForMinTickSize, 2);
    EXPECT_EQ(&a.defaultTickGroup()->tickSizeDN(), &c.defaultTickGroup()->tickSizeDN()) << "one shared table";
    // Same tick size as a and c but another cost. A comparison by tick size alone would hand out
    // the wrong cost here.
    SymbolInfo d = made(4);
    ASSERT_TRUE(applyVariableTickSizes(0.01, 3, d.editFields(), nullptr));
    EXPECT_EQ(d.defaultTickGroup()->tickCost(), 3) << "another tick cost is another table";

    // c changes its band while it shares the table with a. The change has to go into a table of
    // c's own, so a still reads 0.01 below while c reads 0.25 with two decimals.
    c.editFields().defaultTickGroup->setTickSize(0.25);
    EXPECT_EQ(c.defaultTickGroup()->precision(), 2);
    EXPECT_EQ(c.defaultTickGroup()->tickSizeDN(), VariableTickGroup::decimalOf(0.25));
    EXPECT_EQ(a.defaultTickGroup()->tickSizeDN(), VariableTickGroup::decimalOf(0.01));

    // Banded tables: equal bands are shared, a band that differs in one number is not.
    const std::vector<VariableTickGroupBean> bands = {{0, 0.05, 1}, {10, 0.01, 1}};
    const std::vector<VariableTickGroupBean> dearer = {{0, 0.05, 1}, {10, 0.01, 2}};
    // e and f get equal bands. The bands of g differ from theirs only in the cost of the second
    // one, 2 and not 1.
    SymbolInfo e = made(5), f = made(6), g = made(7);
    ASSERT_TRUE(applyVariableTickSizes(0.1, 1, e.editFields(), &bands));
    ASSERT_TRUE(applyVariableTickSizes(0.1, 1, f.editFields(), &bands));
    ASSERT_TRUE(applyVariableTickSizes(0.1, 1, g.editFields(), &dearer));
    // The same address means that e and f read one table; with equal but separate tables only the
    // values would match.
    EXPECT_EQ(&e.variableTickSizes()[1].tickCostDN(), &f.variableTickSizes()[1].tickCostDN());
    EXPECT_EQ(e.variableTickSizes()[1].tickCost(), 1);
    EXPECT_EQ(g.variableTickSizes()[1].tickCost(), 2);
    EXPECT_EQ(g.defaultTickGroup()->tickCost(), 2) << "the smallest tick's band";
    EXPECT_EQ(e.defaultTickGroup()->tickCost(), 1);
}

// Covers what the store keeps for routes: the index by id, the one by name, the news feed, and the
// lists of routes by the route that quotes them.
TEST_F(SymbolBoxTest, RoutesAreStoredByIdAndNameAndANewsFeedIsKept) {
    auto news = routeMessage(4, "NEWS", 0, 4);
    news.isNewsRoute = true;
    box_->processRouteMessage(news);
    const auto feed = cache_->newsFeedByRouteID.get().at(4);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->routeID(), 4);
    news.name = "NEWS2";
    box_->processRouteMessage(news);
    // The feed object survives a second message for its route, so whoever holds it stays connected
    // to the one in the cache.
    EXPECT_EQ(cache_->newsFeedByRouteID.get().at(4), feed);
    const auto routes = cache_->routeByNameDictionary.get();
    EXPECT_EQ(routes.at("NEWS2"), cache_->routesDictionary.get().at(4));
    // After the rename the old name is still in the index and leads to the earlier record, so
    // finding a route by name does not prove that the name is current.
    EXPECT_EQ(routes.at("NEWS")->name, "NEWS");

    addRoutes({routeMessage(1, "Q", 1, 1), routeMessage(2, "T", 2, 1)});
    box_->indexRoutesByQuoteRoute();
    // Called twice to show that the lists are made anew and not extended: {1, 2}, not {1, 2, 1,
    // 2}.
    box_->indexRoutesByQuoteRoute();
    const auto byQuote = cache_->routeByInfoRouteDictionary.get();
    // Route 2 takes its quotes from route 1, and route 1 quotes itself, so both stand under 1.
    EXPECT_EQ(byQuote.at(1), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(byQuote.at(4), (std::vector<std::int32_t>{4}));
}

// Two requests count as equal if they ask for the same instruments. How the answer is displayed,
// and the request's number, are left out of the comparison. A new field in the parameters has to
// be put on one side or the other and deserves a case here.
TEST(InstrumentListRequestParamsTest, DisplaySettingsAndTheRequestNumberDoNotTellRequestsApart) {
    // Starts from the same full set of parameters each time and applies one change, so each case
    // differs from base in a single field.
    const auto params = [](auto change) {
        InstrumentListRequestParams p("DAX", std::set<KXInstrumentType>{KXInstrumentType::futures},
                                      std::nullopt, "yyyyMMdd", false, "/", false, true, std::nullopt,
                                      std::nullopt, true);
        change(p);
        return p;
    };
    const auto base = params([](auto&) {});
    struct Case {
        const char* what;
        InstrumentListRequestParams other;
        bool equal;
    };
    // A list that is not there and an empty one are different requests: "empty exchanges" turns no
    // list into an empty list and has to compare unequal.
    const std::vector<Case> cases = {
        {"date format", params([](auto& p) { p.dateFormat = "MMM yy"; }), true},
        {"long strikes", params([](auto& p) { p.useLongCP = true; }), true},
        {"separator", params([](auto& p) { p.optionSeparator = " "; }), true},
        {"desk", params([](auto& p) { p.optionUseDesk = true; }), true},
        {"request number", params([](auto& p) { p.requestIdentifier = RequestIdentifier(9, {4}); }), true},
        {"text", params([](auto& p) { p.searchText = "DA"; }), false},
        {"no types", params([](auto& p) { p.instrumentTypeList.reset(); }), false},
        {"empty exchanges", params([](auto& p) { p.exchangeList.emplace(); }), false},
        {"asset", params([](auto& p) { p.assetName = "EUR"; }), false},
        {"cache check", params([](auto& p) { p.checkDataCache = false; }), false},
        {"fake series", params([](auto& p) { p.allowFakeOptionSeries = false; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base == c.other, c.equal);
        // Equal parameters need equal hashes, or a hash container would not find them. Unequal
        // ones may collide, so their hashes are not compared.
        if (c.equal) {
            EXPECT_EQ(base.hash(), c.other.hash());
        }
    }
    // Has to be changed along with the list when an instrument type code is added or removed.
    EXPECT_EQ(InstrumentListRequestParams::allInstrumentTypeCodes().size(), 17u);
}

// An answer to an instrument search brings one instrument the cache knows and one it does not.
// What is made from it serves the search only, so the indexes by symbol id and tradable id must
// stay empty.
TEST_F(SymbolBoxTest, PseudoInstrumentsFromAListAnswerStayOutOfTheRegularIndexes) {
    addRoutes({routeMessage(2, "TRADE", 2, 2)});
    // Stored but never built, so any symbol in the regular indexes below could only come from the
    // search answer.
    box_->processInstrumentMessage(instrumentMessage(10, 1010, "KNOWN", KXInstrumentType::forex, {2}), false);
    InstrumentListResponseMessage answer;
    InstrumentInfoGroup known;
    known.instrumentID = 10;
    known.tradableID = 1010;
    known.name = "KNOWN";
    known.type = KXInstrumentType::forex;
    known.routeIDs = {2};
    InstrumentInfoGroup option;
    option.instrumentID = 40;
    option.tradableID = 4000;
    option.name = "OPT";
    option.type = KXInstrumentType::options;
    option.routeIDs = {2};
    option.expirationGroupBeans = {expiration(801, -1, "Sep", kMarch20At0, kMarch17At16)};
    answer.instrumentInfoGroups = {known, option};
    // The price 2.5 makes the contract's name "C2", since strike() cuts the fraction off.
    answer.optionContracts = {strike(801, 1, 8001, 2.5)};

    // With true the instrument already in the cache is left out; with false, as in the next call,
    // both are made and marked as pseudo.
    EXPECT_EQ(box_->makePseudoInstruments(answer, true).count(10), 0u);
    const auto pseudo = box_->makePseudoInstruments(answer, false);
    ASSERT_EQ(pseudo.size(), 2u);
    EXPECT_TRUE(pseudo.at(10)->isPseudo);
    // The key here is "C22.5" and not the contract's bare name "C2", so contracts whose names
    // coincide can still be told apart.
    EXPECT_EQ(pseudo.at(40)->expirationGroupsByContractID.at(801).optionContractDictionaryListResponse.count(
                  "C22.5"),
              1u);

    // Returns the symbols in the order of the answer's instruments, and an option instrument is
    // represented by its strikes.
    const auto symbols = box_->makeSymbolsForInstrumentList(answer, false, false);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0]->symbolID(), SymbolID(2, 1010));
    EXPECT_EQ(symbols[1]->symbolID(), SymbolID(2, 8001));
    EXPECT_DOUBLE_EQ(symbols[1]->fields().strikePrice, 2.5);
    EXPECT_EQ(cache_->symbolsDictionary.get()->count(), 0u);
    EXPECT_TRUE(cache_->symbolsByTradableID.get().empty());
    // Option symbols from an answer go into an index by contract of their own, apart from the
    // regular one.
    EXPECT_EQ(cache_->demoOptionSymbolsByContractID.get().at(801).size(), 1u);
    // The name lookup does find a symbol from the answer, although the indexes by id and tradable
    // id know nothing of it.
    EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "C2"), symbols[1]);
}

// A search that cannot be sent still has to answer: the callback gets no symbols and an error, so
// a caller waiting for it does not hang.
TEST_F(SymbolBoxTest, ASearchWithoutAnAccountEndsAtOnceWithAnError) {
    std::optional<std::string> error;
    bool called = false;
    box_->requestInstrumentList(InstrumentListRequestParams(),
                                [&](const auto& symbols, const auto&, const auto& e) {
                                    called = true;
                                    EXPECT_TRUE(symbols.empty());
                                    error = e;
                                });
    // The empty block returns only after the work queued before it, so a callback sent through the
    // queue has run before called is read.
    test::storeTradeQueue()->sync([] {});
    EXPECT_TRUE(called);
    EXPECT_TRUE(error);
}

// A store context of one cache whose session is, or is not, in a reconnect
// that kept the instrument data.
class ReconnectContext final : public StoreContext {
public:
    // environment_ is made from the member cache_ and not from the parameter, which has been moved
    // from by then. That works because cache_ is declared before environment_.
    ReconnectContext(std::shared_ptr<DataCache> cache, bool fastReconnect)
        : cache_(std::move(cache)), environment_(test::environmentOver(cache_)),
          fastReconnect_(fastReconnect) {}
    bool finishLoading() const override { return false; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    // No requests and no quote connection: the tests with this context only build symbols from
    // messages they feed in themselves.
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }
    // The only answer that differs between the two runs of the test, so a different outcome can
    // only come from here.
    bool refreshesSymbolStatuses() const override { return fastReconnect_; }
    std::shared_ptr<SymbolEnvironment> symbolEnvironment() const override { return environment_; }

private:
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<SymbolEnvironment> environment_;
    bool fastReconnect_;
};

// After a fast reconnect the symbols the application holds take the status of
// their trade session's current period; otherwise they keep theirs.
TEST_F(SymbolBoxTest, AFastReconnectRefreshesTheSessionStatusOfTheHeldSymbols) {
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast reconnect" : "other logon");
        auto cache = std::make_shared<DataCache>();
        // Hands on the user of the fixture's cache, and with it the server's time zone.
        cache->user.set(cache_->user.get());
        auto box = std::make_shared<SymbolBox>(cache, std::make_shared<ReconnectContext>(cache, fast));
        box->processRouteMessage(routeMessage(1, "R1", 2, 1));
        box->processInstrumentMessage(instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1}),
                                      false);
        box->buildAllSymbols();
        ASSERT_EQ(SymbolBox::symbolsOfTradableID(*cache, 1010).size(), 1u);
        const auto before = SymbolBox::symbolsOfTradableID(*cache, 1010)[0]->fields().tradeSessionStatusID;
        // The status must not be 5 already, or the check after the second build would pass without
        // any refresh.
        ASSERT_NE(before, 5);

        // The reconnect's transfer brings session 3 with a current period of status 5.
        auto period = std::make_shared<TradeSessionPeriod>();
        // Any value that differs from the status before would do; what matters is that it comes
        // from the session's current period.
        period->tradeSessionStatusID = 5;
        auto session = std::make_shared<TradeSession>();
        session->tradeSessionID = 3;
        session->currentTradeSessionPeriod = period;
        // Filed under 3, the session id that instrumentMessage() gives each instrument.
        cache->tradeSessionsDictionary.setValue(session, 3);
        // Neither the instrument nor its route has changed, so an ordinary rebuild keeps the
        // record with its status. Only the fast reconnect makes the store look at the session's
        // period again.
        box->buildAllSymbols();
        const auto after = SymbolBox::symbolsOfTradableID(*cache, 1010);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->fields().tradeSessionStatusID, fast ? 5 : before);
        // Whether refreshed or kept, the same record has to be in the index by id and in the one
        // by tradable id.
        EXPECT_EQ(box->symbol(SymbolID(1, 1010)), after[0]);
    }
}

// A store context that hands its symbol store the plans of its session.
class PlannedContext final : public StoreContext {
public:
    // Takes the environment from outside so that the test keeps hold of it and can change the
    // spread levels after the symbols have been built.
    PlannedContext(std::shared_ptr<DataCache> cache, std::shared_ptr<SymbolEnvironment> plans)
        : cache_(std::move(cache)), plans_(std::move(plans)) {}
    bool finishLoading() const override { return false; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    // Returns the same object at each call. The symbols refer to it and so see a later
    // setSpreadLevels() without a rebuild.
    std::shared_ptr<SymbolEnvironment> symbolEnvironment() const override { return plans_; }

private:
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<SymbolEnvironment> plans_;
};

// A spread level that only tells which session's plan it belongs to.
class TaggedLevel final : public ISpreadLevel {
public:
    explicit TaggedLevel(double tag) : tag_(tag) {}
    double bidShift() const override { return tag_; }
    double askShift() const override { return tag_; }
    SpreadMode spreadMode() const override { return SpreadMode::bidAsk; }
    SpreadMeasure spreadMeasure() const override { return SpreadMeasure::currency; }
    // Ignores the prices passed in and returns the tag, so an expected ask of 2.0 says directly
    // that the second session's plan was used.
    double askPrice(const SymbolInfo&, bool, double, double) const override { return tag_; }
    // The negative tag keeps a mix-up of bid and ask from passing unnoticed.
    double bidPrice(const SymbolInfo&, bool, double, double) const override { return -tag_; }

private:
    double tag_;
};

class TaggedLevels final : public SpreadLevelSource {
public:
    explicit TaggedLevels(double tag) : level_(std::make_shared<TaggedLevel>(tag)) {}
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&,
                                                    std::int64_t accountID) const override {
        // Account -1 has no level; any other account gets the same one, as only the session
        // matters here.
        return accountID == -1 ? nullptr : level_;
    }

private:
    std::shared_ptr<const ISpreadLevel> level_;
};

// Two sessions in one process: the symbols each one's store builds price
// their quotes under that session's spread plans, also once rebuilt, and
// follow the plans its next store set points them at.
TEST_F(SymbolBoxTest, TheSymbolsItBuildsReadTheirOwnSessionsPlans) {
    // Cache, plans and store of one session. The test makes two of them side by side with nothing
    // in common but the user record and the trade queue.
    struct Session {
        std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
        std::shared_ptr<SymbolEnvironment> plans = std::make_shared<SymbolEnvironment>();
        std::shared_ptr<SymbolBox> box;
    };
    Session sessions[2];
    // Both sessions get the same route, instrument and tradable ids on purpose. Plans looked up by
    // symbol id alone, across sessions, would then return the wrong session's price.
    for (Session& session : sessions) {
        session.cache->user.set(cache_->user.get());
        session.box = std::make_shared<SymbolBox>(
            session.cache, std::make_shared<PlannedContext>(session.cache, session.plans));
        session.box->processRouteMessage(routeMessage(1, "R1", 2, 1));
        session.box->processInstrumentMessage(
            instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1}), false);
        session.box->buildAllSymbols();
    }
    // Set only after the symbols have been built, so the prices below show that a symbol reads the
    // plans when asked and not when it is made.
    sessions[0].plans->setSpreadLevels(std::make_shared<TaggedLevels>(1.0));
    sessions[1].plans->setSpreadLevels(std::make_shared<TaggedLevels>(2.0));
    // Asks for account 7 with a real ask of 0.5. The tags 1, 2 and 3 are far from that, so the
    // result tells whether a plan applied and whose it was. A symbol that is not found gives -1,
    // which no check expects.
    const auto askOf = [](const Session& session) {
        const auto symbol = session.box->symbol(SymbolID(1, 1010));
        EXPECT_NE(symbol, nullptr);
        return symbol ? Quote(symbol).spreadAsk(7, 0.5, 0.4) : -1.0;
    };
    EXPECT_EQ(askOf(sessions[0]), 1.0);
    EXPECT_EQ(askOf(sessions[1]), 2.0);
    EXPECT_EQ(Quote(sessions[0].box->symbol(SymbolID(1, 1010))).spreadAsk(std::nullopt, 0.5, 0.4), 0.5)
        << "no account: the real ask";

    sessions[0].box->buildAllSymbols();
    EXPECT_EQ(askOf(sessions[0]), 1.0) << "a rebuilt symbol keeps its session's plans";
    sessions[1].plans->setSpreadLevels(std::make_shared<TaggedLevels>(3.0));
    EXPECT_EQ(askOf(sessions[1]), 3.0) << "read at every call";
    EXPECT_EQ(askOf(sessions[0]), 1.0);
    // Taking the levels away has to bring back the real ask of 0.5, not the price of the last
    // plan.
    sessions[1].plans->setSpreadLevels(nullptr);
    EXPECT_EQ(askOf(sessions[1]), 0.5) << "no plans: the real ask";

    // A store without a session's environment builds symbols without any plans.
    auto cache = std::make_shared<DataCache>();
    cache->user.set(cache_->user.get());
    // Leaves out the environment argument that boxOver() passes.
    const auto box = std::make_shared<SymbolBox>(
        cache, StoreContext::standalone(cache, test::storeTradeQueue(), NotificationCenter::defaultCenter()));
    box->processRouteMessage(routeMessage(1, "R1", 2, 1));
    box->processInstrumentMessage(instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1}), false);
    box->buildAllSymbols();
    const auto bare = box->symbol(SymbolID(1, 1010));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->fields().environment, nullptr);
    // With a null environment the question about risk plans still has to return an empty list.
    EXPECT_TRUE(bare->riskPlanEntries(7).empty());
}

// A whole build runs aside: "trade_queue" goes on while it runs (work posted
// there meanwhile, as a quote is, runs before the build ends), no index shows
// any of it until all take it in one step, what changes under the build is
// built over it, and the continuation runs after the publication.
TEST_F(SymbolBoxTest, AWholeBuildRunsAsideAndIsPublishedWhole) {
    // One change that arrives while the build is held up, and what has to be in the indexes at the
    // end.
    struct Case {
        const char* what;
        // Runs on "trade_queue" while the build waits.
        std::function<void(SymbolBox&)> meanwhile;
        // Counts the symbols of all instruments. EURUSD and the two strikes give 3, each on route
        // 2 only, as route 1 is quote-only. GBPUSD arriving in between adds a fourth.
        std::size_t symbols;
        std::string tradeRouteName;
    };
    const std::vector<Case> cases = {
        {"nothing changes meanwhile", [](SymbolBox&) {}, 3, "TRADE"},
        {"an instrument arrives meanwhile",
         [](SymbolBox& box) {
             box.processInstrumentMessage(
                 instrumentMessage(11, 1011, "GBPUSD", KXInstrumentType::forex, {1, 2}), false);
         },
         4, "TRADE"},
        {"a route changes meanwhile",
         [](SymbolBox& box) { box.processRouteMessage(routeMessage(2, "TRADE2", 2, 1)); }, 3, "TRADE2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache_ = std::make_shared<DataCache>();
        box_ = boxOver(cache_);
        SetUp();
        addRoutes({routeMessage(1, "QUOTES", 1, 1), routeMessage(2, "TRADE", 2, 1)});
        auto options = instrumentMessage(30, 3000, "OPT", KXInstrumentType::options, {1, 2});
        options.expirationGroups =
            std::vector<ExpirationDateGroup>{expiration(601, -1, "OPT H7", kMarch20At0, kMarch17At16)};
        options.optionContracts = std::vector<std::shared_ptr<OptionContractGroup>>{
            strike(601, 1, 7001, 100), strike(601, 2, 7002, 105)};
        box_->processInstrumentMessage(options, false);
        box_->processInstrumentMessage(instrumentMessage(10, 1010, "EURUSD", KXInstrumentType::forex, {1, 2}),
                                       false);

        // The build waits until the gate opens.
        std::promise<void> gate;
        // Occupies the build queue until the gate opens, so the build cannot get ahead of the
        // checks below. The future is shared because the block needs a copyable capture, and a
        // plain future can only be moved.
        SymbolBox::buildQueue().async([opened = gate.get_future().share()] { opened.wait(); });
        // What the continuation finds in the cache. The values are taken inside it, since a look
        // afterwards could not show whether the publication came before the continuation or after
        // it.
        struct Seen {
            std::size_t symbols = 0;
            std::size_t named = 0;
            std::size_t optionSymbols = 0;
            std::string routeName;
        };
        std::promise<Seen> finished;
        // The transfer is finished on the trade queue. The call returns while the build is still
        // waiting, which lets the next block run on the same queue.
        test::runOnTradeQueue([&] {
            box_->finishInstrumentTransfer([&] {
                Seen seen;
                seen.symbols = cache_->symbolsDictionary.get()->count();
                seen.named = cache_->symbolByName.read([](const auto& all) { return all.size(); });
                seen.optionSymbols = cache_->optionSymbolsByContractID.read([](const auto& all) {
                    const auto found = all.find(601);
                    return found == all.end() ? std::size_t{0} : found->second.size();
                });
                if (const auto symbol = SymbolBox::symbolNamed(*cache_, "EURUSD")) {
                    seen.routeName = symbol->fields().route->name;
                }
                finished.set_value(seen);
            });
        });
        auto done = finished.get_future();
        // Runs on the trade queue with the gate still closed. It makes the case's change and then
        // looks into the indexes by id, name, tradable id and session, which must all still be
        // empty.
        const bool nothingShows = test::runOnTradeQueue([&] {
            c.meanwhile(*box_);
            return cache_->symbolsDictionary.get()->isEmpty() && !SymbolBox::symbolNamed(*cache_, "EURUSD") &&
                   symbolsOf(1010).empty() && sessionSymbolCount() == 0;
        });
        EXPECT_TRUE(nothingShows);
        // Waiting for no time at all just asks for the state: a timeout means the continuation has
        // not run yet.
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

        // Only now can the build begin, after the change of the case has been made.
        gate.set_value();
        // The limit is only there to end a hanging test; a build that works finishes long before.
        // It has to stop here on failure, as get() would wait without end.
        ASSERT_EQ(done.wait_for(test::patience(std::chrono::seconds(30))), std::future_status::ready);
        const Seen seen = done.get();
        EXPECT_EQ(seen.symbols, c.symbols);
        // Each symbol under its short and its full name (one and the same here).
        EXPECT_EQ(seen.named, c.symbols);
        // Two strikes on one trading route. A strike built before the change and again over it
        // must not be listed twice.
        EXPECT_EQ(seen.optionSymbols, 2u);
        // In the last case "TRADE2" shows that the symbols were built with the route as changed in
        // between, not with the one known when the build was requested.
        EXPECT_EQ(seen.routeName, c.tradeRouteName);
        // All instruments here are in session 3, options included, so the session index has to
        // hold as many symbols as the index by id.
        EXPECT_EQ(sessionSymbolCount(), c.symbols);
        ASSERT_EQ(symbolsOf(7002).size(), 1u);
        EXPECT_EQ(SymbolBox::symbolNamed(*cache_, "C105"), symbolsOf(7002)[0]);
    }
}

} // namespace
} // namespace quantelo
