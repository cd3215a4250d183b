// Where the quote node's random walk starts and what it sends: an instrument
// with history starts at the history walk's price of its first subscription
// (so live bars continue the history), and one marked for trades sends a
// trade with each step.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "decoders/routes/RouteMessageDecoders.h"
#include "messages/QuoteMessages.h"
#include "messages/RouteMessages.h"
#include "sim/HistoryWalk.h"
#include "sim/QuoteFeed.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo::sim {
namespace {

// The instrument with history. quotes() lists a second one, 12, which history() leaves out, so the
// cases can tell the two apart.
constexpr int64_t kTradable = 11;
// Shared by history() and historyAt(): the expected prices match the feed's only while both walks
// run from one seed.
constexpr uint32_t kSeed = 5;
// Milliseconds from one history tick to the next, both in the feed's settings and in historyAt()'s
// division.
constexpr int64_t kSpacing = 1000;

// Builds a subscribe message with a single group on route 1, the route of the instruments in
// quotes(). Callers dereference the returned pointer inside the call, so the message lives until
// handleSubscribe has returned.
std::unique_ptr<Message> subscription(int32_t type, int64_t tradable = kTradable) {
    auto made = std::make_unique<Message>(static_cast<int16_t>(rawValue(MessageID::subscribe)));
    setInt8(*made, FieldID::subscriptionAction, 0);
    Group& group = *made->addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
    setInt32(group, FieldID::subscriptionType, type);
    setInt32(group, FieldID::routeId, 1);
    setInt64(group, FieldID::tradableInstrumentId, tradable);
    return made;
}

// Two instruments on route 1: 11 at 100 / 100.5 and 12 at 50 / 50.5, both on ticks of 0.25, so a
// spread is two ticks wide. The trades mark goes to the first alone.
QuoteSettings quotes(bool walking, bool trades = false) {
    QuoteSettings settings;
    QuoteInstrument instrument{1, kTradable, 100, 100.5, 0.25, std::nullopt};
    instrument.trades = trades;
    settings.instruments.push_back(instrument);
    settings.instruments.push_back(QuoteInstrument{1, 12, 50, 50.5, 0.25, std::nullopt});
    // Without a walk the interval keeps its default, which is how the "no walk" case gets a feed
    // whose prices stand still.
    if (walking) {
        settings.randomWalkMilliseconds = 250;
    }
    return settings;
}

// Gives history to kTradable alone. Seed and spacing have to agree with historyAt(), or the test
// would expect prices of another walk.
HistorySettings history() {
    HistorySettings settings;
    HistoryInstrument instrument;
    instrument.route = 1;
    instrument.tradableId = kTradable;
    instrument.seed = kSeed;
    instrument.tickMilliseconds = kSpacing;
    settings.instruments.push_back(instrument);
    return settings;
}

// The history node's tick at the instant.
HistoryWalk::Tick historyAt(int64_t milliseconds) {
    // The walk is addressed by tick number, not by time: 1'765'900'800'000 ms over 1000 is tick
    // 1'765'900'800, and an instant inside a tick falls back to its start. Start prices and tick
    // size repeat those in quotes().
    return HistoryWalk(kSeed, 100, 100.5, 0.25).at(milliseconds / kSpacing);
}

TEST(QuoteFeedWalkTest, TheWalkStartsAtTheHistorysPriceOfTheFirstSubscription) {
    // An instant whose history price is away from the scenario's.
    int64_t first = 1'765'900'800'000;
    // At a bid of 100 a feed that ignored its history would pass as well, so the search goes on
    // tick by tick until the two differ.
    while (historyAt(first).bid == 100) {
        first += kSpacing;
    }
    // 600 ticks of a second are ten minutes. The assertion below makes sure a walk restarted at
    // this instant would show another bid.
    const int64_t later = first + 600 * kSpacing;
    ASSERT_NE(historyAt(later).bid, historyAt(first).bid);
    struct Case {
        const char* name;
        bool walking;
        int64_t tradable;
        // A price given to the feed ahead of the first subscription; empty leaves the scenario's.
        std::optional<double> setBefore;
        double bid;
        double ask;
    };
    for (const Case& each : {
             // The history's price is expected just where a walk, a history and no earlier price
             // come together; each further case takes one of these away. A price set to 90 stays
             // 90 / 90.5.
             Case{"history and a walk", true, kTradable, std::nullopt, historyAt(first).bid,
                  historyAt(first).ask},
             Case{"no walk: prices stay", false, kTradable, std::nullopt, 100, 100.5},
             Case{"no history", true, 12, std::nullopt, 50, 50.5},
             Case{"a price set before", true, kTradable, 90, 90, 90.5},
         }) {
        SCOPED_TRACE(each.name);
        // A new feed for each case, since the start depends on which subscription comes first.
        QuoteFeed feed(quotes(each.walking), history());
        if (each.setBefore) {
            feed.setPrice(1, each.tradable, *each.setBefore, *each.setBefore + 0.5);
        }
        feed.handleSubscribe(7, *subscription(QuoteFeed::kLevel1, each.tradable), first);
        EXPECT_DOUBLE_EQ(feed.price(1, each.tradable)->bid, each.bid);
        EXPECT_DOUBLE_EQ(feed.price(1, each.tradable)->ask, each.ask);
        // Later subscriptions leave the walk where it is.
        feed.handleSubscribe(8, *subscription(QuoteFeed::kLevel1, each.tradable), later);
        // Had the second connection moved the start, the first case would now show the history's
        // bid at the later instant.
        EXPECT_DOUBLE_EQ(feed.price(1, each.tradable)->bid, each.bid);
    }
}

TEST(QuoteFeedWalkTest, AnInstrumentMarkedForTradesSendsATradeEachStep) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        // No history here, so the walk sets out from the scenario's 100 / 100.5.
        QuoteFeed feed(quotes(true, marked));
        // Level 1 and trades go to separate connections, 7 and 8, so a message sent to the wrong
        // subscriber is noticed.
        feed.handleSubscribe(7, *subscription(QuoteFeed::kLevel1));
        feed.handleSubscribe(8, *subscription(QuoteFeed::kTrades));
        for (int step = 0; step < 20; ++step) {
            int level1 = 0;
            int trades = 0;
            for (const auto& [connection, message] : feed.randomWalk(1000 + step)) {
                // randomWalk() has finished its step before the loop body runs, so this is the
                // price after the step, the one its messages must agree with.
                const QuoteFeed::Price price = *feed.price(1, kTradable);
                if (message->type() == static_cast<int16_t>(rawValue(MessageID::level1Quote))) {
                    EXPECT_EQ(connection, 7u);
                    ++level1;
                } else {
                    ASSERT_EQ(message->type(), static_cast<int16_t>(rawValue(MessageID::level3Quote)));
                    EXPECT_EQ(connection, 8u);
                    // A message without a price reads as 0, which matches neither side of a price
                    // near 100 and fails the next check.
                    const double traded = getDouble(*message, FieldID::price).value_or(0);
                    EXPECT_TRUE(traded == price.bid || traded == price.ask) << traded;
                    EXPECT_EQ(getInt64(*message, FieldID::date), 1000 + step);
                    ++trades;
                }
            }
            // Counted anew in each step: 20 trades in one step and none in the others would not
            // pass.
            EXPECT_EQ(level1, 1);
            EXPECT_EQ(trades, marked ? 1 : 0);
        }
    }
}

// On a route with venues the prints carry a side, a venue and two different
// counterparties, and land at the bid, the ask, between and outside, always
// on a tick (a one-tick spread has no price between; a print at its middle
// valued a position at half a tick); the route's venues are listed as the
// client reads them.
TEST(QuoteFeedWalkTest, PrintsOnARouteWithVenuesCarrySideVenueAndCounterparties) {
    QuoteSettings settings = quotes(true, true);
    // Route 2's venue has id 9, outside the 1 to 3 checked below, so a print that took its venue
    // from another route would fail.
    settings.sources = {
        {1, 1, "A", "ALPHA"}, {1, 2, "B", "BRAVO"}, {1, 3, "D", "DELTA"}, {2, 9, "X", "OTHER"}};
    struct Spread {
        const char* name;
        double ask;
        std::set<std::string> places;
    };
    // From 100 to 100.5 there is one tick between, 100.25; from 100 to 100.25 there is none, so
    // "between" is missing from the second set.
    for (const Spread& spread : {Spread{"two ticks", 100.5, {"above", "ask", "below", "between", "bid"}},
                                 Spread{"one tick", 100.25, {"above", "ask", "below", "bid"}}}) {
        SCOPED_TRACE(spread.name);
        QuoteSettings spreadSettings = settings;
        spreadSettings.instruments.front().ask = spread.ask;
        QuoteFeed feed(spreadSettings);
        feed.handleSubscribe(8, *subscription(QuoteFeed::kTrades));
        // Collected over all 200 steps and compared as whole sets, which catches a place that does
        // not occur as well as one that should not.
        std::set<std::string> places;
        std::set<TradeOperation> sides;
        for (int step = 0; step < 200; ++step) {
            for (const auto& [connection, message] : feed.randomWalk(1000 + step)) {
                const QuoteFeed::Price price = *feed.price(1, kTradable);
                const auto trade = Level3QuoteMessageDecoder::decode(*message);
                // The values are dereferenced below, so a missing one has to end the test here.
                ASSERT_TRUE(trade->price && trade->side && trade->buyerID && trade->sellerID &&
                            trade->lastVenue);
                sides.insert(*trade->side);
                EXPECT_NE(*trade->buyerID, *trade->sellerID);
                for (const std::int16_t id : {*trade->buyerID, *trade->sellerID, *trade->lastVenue}) {
                    EXPECT_TRUE(id >= 1 && id <= 3) << id;
                }
                const double at = *trade->price;
                // A price on a tick divides to a whole number: 100.25 / 0.25 is 401. A middle of
                // 100.125 gives 400.5, half away from its rounded value, and fails.
                EXPECT_NEAR(at / 0.25, std::round(at / 0.25), 1e-9)
                    << at << " between " << price.bid << " and " << price.ask;
                // Equality with bid and ask is asked first, so what reaches the last branch lies
                // strictly inside the spread.
                places.insert(at == price.bid   ? "bid"
                              : at == price.ask ? "ask"
                              : at < price.bid  ? "below"
                              : at > price.ask  ? "above"
                                                : "between");
            }
        }
        EXPECT_EQ(places, spread.places);
        EXPECT_EQ(sides, (std::set<TradeOperation>{TradeOperation::buy, TradeOperation::sell}));
    }

    // One list per route: the four sources make two, with route 1's three venues first and in the
    // order of the settings.
    QuoteFeed feed(settings);
    const auto lists = feed.sourceLists();
    ASSERT_EQ(lists.size(), 2u);
    const auto first = SourceListDecoder::decode(*lists.front());
    EXPECT_EQ(first->routeID, 1);
    ASSERT_EQ(first->sourceList.size(), 3u);
    EXPECT_EQ(first->sourceList[1].sourceID, 2);
    EXPECT_EQ(first->sourceList[1].source, "BRAVO");
    EXPECT_EQ(first->sourceList[1].extSourceID, "B");
}

} // namespace
} // namespace quantelo::sim
