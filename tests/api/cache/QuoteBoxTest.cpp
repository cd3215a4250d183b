// The quote store: subscriptions and their requests, delivery with the 300 ms
// throttle, level 2 books, answers to subscriptions and cross rates.

#include "QuoteBoxFixture.h"

#include "accounts/AssetType.h"
#include "messages/CommissionGroups.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <cmath>
#include <limits>

namespace quantelo::test {
namespace {

using namespace std::chrono_literals;

// These numbers are compared with the `type` of a sent request. L1 also goes straight into a
// SubscriptionKey in the purge test, so it has to equal the value of
// KXSubscriptionType::quoteLevel1; with another value the zero count expected there would hold for
// the wrong key.
constexpr std::int32_t L1 = 1;
constexpr std::int32_t L2 = 2;
constexpr std::int32_t IDBM = 32;

// Builds the key under which the box counts listeners per server subscription. It carries the
// quote route by default and no data source, unlike the keys listeners subscribe with, which name
// a trading route such as 1 or 2.
SubscriptionKey marketDataKey(std::int64_t tradableID, KXSubscriptionType type,
                              std::int32_t route = kQuoteRoute) {
    return SubscriptionKey{SymbolID(route, tradableID), std::nullopt, static_cast<std::int32_t>(type)};
}

class QuoteBoxSubscriptions : public QuoteBoxFixture {};

// Requests follow the number of distinct listeners on the market-data key: going from none to one
// sends a subscribe, going from one to none sends an unsubscribe, and the steps in between send
// nothing.
TEST_F(QuoteBoxSubscriptions, TwoListenersMakeOneSubscribeAndOneUnsubscribe) {
    addSymbol(1, 500);
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    const SymbolID symbol(1, 500);
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, first, true);
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, second, true);
    // The same listener again adds nothing and asks nothing.
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, second, true);
    // The changes are handled asynchronously, so the list of requests is read only after settling.
    // Reading it earlier could see an empty list.
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_TRUE(sent()[0].subscribe);
    EXPECT_EQ(sent()[0].type, L1);
    // The request names the market-data symbol: the quote route, not the trading route.
    EXPECT_EQ(sent()[0].routeID, kQuoteRoute);
    EXPECT_EQ(sent()[0].tradableID, 500);
    // The count is 2 after three calls because the repeated listener is not counted again. The
    // bookkeeping is inspected on the trade queue, where the box also changes it.
    onTradeQueue(
        [&] { EXPECT_EQ(box_->marketDataCount(marketDataKey(500, KXSubscriptionType::quoteLevel1)), 2u); });

    box_->changeSubscription(symbol, std::nullopt, true, KXSubscriptionType::quoteLevel1, first, true);
    settle();
    // The second listener still holds the key, so the first one leaving must not end the server
    // subscription.
    EXPECT_EQ(sent().size(), 1u);
    // A listener that is not subscribed changes nothing.
    box_->changeSubscription(symbol, std::nullopt, true, KXSubscriptionType::quoteLevel1, first, true);
    box_->changeSubscription(symbol, std::nullopt, true, KXSubscriptionType::quoteLevel1, second, true);
    settle();
    // The repeated unsubscribe of the first listener must not lower the count. If it did, the key
    // would be dropped while the second listener was still there.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_FALSE(sent()[1].subscribe);
    EXPECT_EQ(sent()[1].type, L1);
    onTradeQueue(
        [&] { EXPECT_FALSE(box_->hasMarketDataKey(marketDataKey(500, KXSubscriptionType::quoteLevel1))); });
}

// Listeners on trading routes 1 and 2 both resolve to the same market-data key, quote route and
// tradable 500. They therefore share the request, while deliveries still go to each route symbol
// separately.
TEST_F(QuoteBoxSubscriptions, TwoTradingRoutesOnOneQuoteRouteShareOneServerSubscription) {
    addSymbol(1, 500);
    addSymbol(2, 500);
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, first,
                             true);
    box_->changeSubscription(SymbolID(2, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, second,
                             true);
    settle();
    EXPECT_EQ(sent().size(), 1u);
    onTradeQueue(
        [&] { EXPECT_EQ(box_->marketDataCount(marketDataKey(500, KXSubscriptionType::quoteLevel1)), 2u); });
    // Both route symbols receive the quote route's quotes.
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.1, 1.2)); });
    // The lists are read directly after onTradeQueue, without settling: new quotes are handed out
    // while the message is applied, not at a later tick.
    EXPECT_EQ(first->newQuotes.size(), 1u);
    EXPECT_EQ(second->newQuotes.size(), 1u);
    // Each copy points at its own route symbol.
    ASSERT_NE(first->newQuotes[0]->symbol(), nullptr);
    ASSERT_NE(second->newQuotes[0]->symbol(), nullptr);
    EXPECT_EQ(first->newQuotes[0]->symbol()->symbolID(), SymbolID(1, 500));
    EXPECT_EQ(second->newQuotes[0]->symbol()->symbolID(), SymbolID(2, 500));
}

// One listener names trading symbol 500 with tradable 900 as its data source, the other subscribes
// to tradable 900 itself. Both end on one market-data key, so a single request is sent.
TEST_F(QuoteBoxSubscriptions, ADataSourceKeyIsSharedWithTheDataSourceSymbolItself) {
    auto viaDataSource = std::make_shared<RecordingListener>();
    auto direct = std::make_shared<RecordingListener>();
    const SymbolID dataSource(kQuoteRoute, 900);
    box_->changeSubscription(SymbolID(1, 500), dataSource, false, KXSubscriptionType::quoteLevel1,
                             viaDataSource, true);
    box_->changeSubscription(dataSource, std::nullopt, false, KXSubscriptionType::quoteLevel1, direct, true);
    settle();
    EXPECT_EQ(sent().size(), 1u);
}

// One call to subscribeQuotes makes two subscriptions. Their order matters, since the request
// numbers are expected to rise in the order of sending.
TEST_F(QuoteBoxSubscriptions, SubscribeQuotesAsksForLevel1ThenDayPricesWithAHigherNumber) {
    auto listener = std::make_shared<RecordingListener>();
    box_->subscribeQuotes(SymbolID(1, 500), std::nullopt, listener);
    settle();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].type, L1);
    EXPECT_EQ(sent()[1].type, IDBM);
    EXPECT_LT(sent()[0].requestID, sent()[1].requestID);
    // Each subscribe request is remembered until its answer.
    EXPECT_EQ(env_->data->responceSymbolIDsDictionary.get()->count(), 2u);
}

// The box must not keep a listener alive: a subscriber that just disappears is found by the purge,
// and the server subscription is then ended as if it had unsubscribed.
TEST_F(QuoteBoxSubscriptions, AReleasedListenerIsPurgedAboutASecondAfterSchedulePurgeThenUnsubscribed) {
    auto kept = std::make_shared<RecordingListener>();
    auto released = std::make_shared<RecordingListener>();
    // The two listeners sit on different tradables, so the purge has to end the subscription of
    // 500 and leave that of 501 alone.
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, released,
                             true);
    box_->changeSubscription(SymbolID(1, 501), std::nullopt, false, KXSubscriptionType::quoteLevel1, kept,
                             true);
    settle();
    ASSERT_EQ(sent().size(), 2u);
    // Gives up the test's only strong reference. From here the listener is gone, but its entry
    // stays in the box until a purge runs.
    released.reset();
    // The clock is read before the purge is scheduled, so the measured time cannot come out
    // shorter than the real delay.
    const auto start = std::chrono::steady_clock::now();
    box_->schedulePurge();
    std::this_thread::sleep_for(500ms);
    // Not before the second has passed.
    EXPECT_EQ(sent().size(), 2u);
    ASSERT_TRUE(eventually([&] { return sent().size() == 3u; }));
    // The limit is 950 ms rather than a full second, which leaves 50 ms for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 950ms);
    EXPECT_FALSE(sent()[2].subscribe);
    EXPECT_EQ(sent()[2].tradableID, 500);
    // Both levels of bookkeeping are checked: the server key is gone and so is the entry under the
    // trading symbol, while the key of the kept listener still counts one.
    onTradeQueue([&] {
        EXPECT_FALSE(box_->hasMarketDataKey(marketDataKey(500, KXSubscriptionType::quoteLevel1)));
        EXPECT_EQ(box_->listenerCount(SubscriptionKey{SymbolID(1, 500), std::nullopt, L1}), 0u);
        EXPECT_EQ(box_->marketDataCount(marketDataKey(501, KXSubscriptionType::quoteLevel1)), 1u);
    });
}

// subscriberCount walks the kinds in the order given and answers with the count of the first one
// that has listeners. It does not add the kinds up.
TEST_F(QuoteBoxSubscriptions, SubscriberCountsAreReadFromAnyThreadByTheFirstKindWithListeners) {
    addSymbol(1, 500);
    const SymbolID symbol(1, 500);
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, first, true);
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, second, true);
    // The first listener is subscribed twice, under level 1 and level 3. The counts differ, 2 and
    // 1, so the cases below can tell which kind gave the answer.
    box_->changeSubscription(symbol, std::nullopt, false, KXSubscriptionType::quoteLevel3, first, true);
    settle();
    using Kind = KXSubscriptionType;
    struct Case {
        const char* name;
        SymbolID symbol;
        std::vector<Kind> kinds;
        std::size_t expected;
    };
    // In the second case level 2 has no listeners and is passed over, and level 3 answers 1. A sum
    // would give 3, and the largest count would give 2. An empty list of kinds and an unknown
    // symbol both give 0.
    const Case cases[] = {
        {"level 1", symbol, {Kind::quoteLevel1}, 2u},
        {"first kind with listeners", symbol, {Kind::quoteLevel2, Kind::quoteLevel3, Kind::quoteLevel1}, 1u},
        {"no listeners of the kind", symbol, {Kind::quoteLevel2, Kind::idbm}, 0u},
        {"no kinds", symbol, {}, 0u},
        {"unknown symbol", SymbolID(1, 999), {Kind::quoteLevel1}, 0u},
    };
    // The counts are read here on the test's own thread, not through onTradeQueue, as other
    // threads may do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box_->subscriberCount(c.symbol, c.kinds), c.expected);
    }

    // An unsubscribe and a released listener's purge are counted too.
    box_->changeSubscription(symbol, std::nullopt, true, KXSubscriptionType::quoteLevel1, second, true);
    settle();
    EXPECT_EQ(box_->subscriberCount(symbol, {Kind::quoteLevel1}), 1u);
    first.reset();
    // Runs the purge at once on the trade queue, without the delay that schedulePurge adds.
    onTradeQueue([&] { box_->purgeReleasedListeners(); });
    // The released listener was the last one of both kinds, so neither level 1 nor level 3 can
    // answer and the count is 0.
    EXPECT_EQ(box_->subscriberCount(symbol, {Kind::quoteLevel1, Kind::quoteLevel3}), 0u);
}

// A subscribe that finds the connection not ready is kept and sent later without a new call from
// the listener.
TEST_F(QuoteBoxSubscriptions, ASubscribeMadeBeforeTheConnectionFinishedItsTransferIsSentWhenItHas) {
    {
        // The flag is changed under the environment's mutex because the box may read it from
        // another thread at the same moment.
        std::lock_guard<std::mutex> lock(env_->mutex);
        env_->connectionReady = false;
    }
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    // Settling alone would only show that the first attempt sent nothing. The wait also gives
    // later attempts time to run and find the connection still not ready.
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(sent().empty());
    {
        std::lock_guard<std::mutex> lock(env_->mutex);
        env_->connectionReady = true;
    }
    // Nothing but the flag has changed since the subscribe, so the box itself has to notice that
    // the connection is ready.
    ASSERT_TRUE(eventually([&] { return sent().size() == 1u; }));
    EXPECT_TRUE(sent()[0].subscribe);
    // A second wait shows that sending ends the retries. If they went on, another request would
    // appear here.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(sent().size(), 1u);
}

// Listener bookkeeping does not depend on a server being there, so the subscription can still be
// asked for once one appears.
TEST_F(QuoteBoxSubscriptions, WithoutAQuoteServerTheBookkeepingIsDoneButNothingIsSent) {
    env_->servers.clear();
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    EXPECT_TRUE(sent().empty());
    // The request is remembered for its answer although it was not sent.
    EXPECT_EQ(env_->data->responceSymbolIDsDictionary.get()->count(), 1u);
    // The re-send after a transfer sends every key that has listeners.
    env_->servers = {kQuoteRoute};
    // Called without a filter, this goes through the keys that have listeners, so the subscription
    // made while there was no server now goes out.
    box_->sendSubscriptionsAsync();
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].tradableID, 500);
}

// With a filter, the re-send covers just the keys whose symbol passes it, and each such key gets
// an unsubscribe followed by a subscribe.
TEST_F(QuoteBoxSubscriptions, AProductChangeResubscribesTheKeysItAppliesTo) {
    // The filter is given a SymbolInfo, so both symbols are filed in the cache first.
    addSymbol(1, 500);
    addSymbol(1, 501);
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    box_->changeSubscription(SymbolID(1, 501), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    box_->sendSubscriptionsAsync(
        [](const SymbolInfo& symbol) { return symbol.symbolID().tradableID() == 501; });
    settle();
    const auto all = sent();
    // Two requests come from the first subscriptions and two from the re-send of 501. Tradable 500
    // fails the filter and adds none.
    ASSERT_EQ(all.size(), 4u);
    // The order counts: an unsubscribe sent after the subscribe would leave the key without a
    // server subscription.
    EXPECT_FALSE(all[2].subscribe);
    EXPECT_TRUE(all[3].subscribe);
    EXPECT_EQ(all[2].tradableID, 501);
    EXPECT_EQ(all[3].tradableID, 501);
    // The pair shares one request number, unlike two separate subscriptions, which get numbers of
    // their own.
    EXPECT_EQ(all[2].requestID, all[3].requestID);
}

// An answer carries only the request number. The box uses the number remembered at the subscribe
// to find the symbol, then files the answer for the trading routes that the quote route serves.
TEST_F(QuoteBoxSubscriptions, AnswersAreStoredPerRouteSymbolAndGiveTheQuoteDelay) {
    addSymbol(1, 500);
    addSymbol(2, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::idbm, listener, true);
    settle();
    ASSERT_EQ(sent().size(), 2u);
    // Builds an answer with a single group, applies it on the trade queue and returns the same
    // message, so that the test can see what the box wrote into it.
    auto answer = [&](std::int32_t requestID, KXSubscriptionType type, std::int64_t delay) {
        auto message = std::make_shared<SubscribeResponseMessage>();
        message->requestId = requestID;
        message->quoteDelay = delay;
        SubscribeResponseGroup group;
        group.subscriptionType = type;
        group.status = KXSubscriptionStatus::ok;
        message->group.push_back(group);
        onTradeQueue([&] { box_->applySubscribeResponse(message); });
        return message;
    };
    const auto first = answer(sent()[0].requestID, KXSubscriptionType::quoteLevel1, 0);
    answer(sent()[1].requestID, KXSubscriptionType::idbm, 15);
    // The test left symbolID unset. The box fills it in with the trading symbol that subscribed,
    // not with the quote route's symbol.
    EXPECT_EQ(first->symbolID, SymbolID(1, 500));
    EXPECT_EQ(env_->responsesPosted.load(), 2);
    // Both trading routes of the quote route hold the answers.
    for (const std::int32_t route : {1, 2}) {
        // Level 1 was answered with delay 0 and day prices with 15. Asking for both gives 15
        // although level 1 is named first, so a delayed kind is not hidden by one without delay.
        EXPECT_EQ(box_->quoteDelay(SymbolID(route, 500),
                                   {KXSubscriptionType::quoteLevel1, KXSubscriptionType::idbm}),
                  15);
    }
    // Only the kinds asked for count: the 15 of the day prices does not leak into a question about
    // level 1.
    EXPECT_EQ(box_->quoteDelay(SymbolID(1, 500), {KXSubscriptionType::quoteLevel1}), 0);
    // No answer is held for route 3, and a missing answer reads as delay 0.
    EXPECT_EQ(box_->quoteDelay(SymbolID(3, 500), {KXSubscriptionType::idbm}), 0);
    // Each answer takes its request number out of the dictionary, so nothing is left waiting after
    // two requests and two answers.
    EXPECT_EQ(env_->data->responceSymbolIDsDictionary.get()->count(), 0u);
    // An unknown request number is ignored, and nothing is posted.
    answer(987654, KXSubscriptionType::quoteLevel1, 30);
    EXPECT_EQ(env_->responsesPosted.load(), 2);
    // An answer with no group is stored under `none`.
    box_->changeSubscription(SymbolID(1, 502), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    auto empty = std::make_shared<SubscribeResponseMessage>();
    // The new subscription is the latest one sent, so the last request holds the number this
    // answer has to carry.
    empty->requestId = sent().back().requestID;
    empty->quoteDelay = 5;
    onTradeQueue([&] { box_->applySubscribeResponse(empty); });
    EXPECT_EQ(box_->quoteDelay(SymbolID(1, 502), {KXSubscriptionType::none}), 5);
}

class QuoteBoxDelivery : public QuoteBoxFixture {};

// There are two ways of delivery: newQuote is called for each message while it is applied, and the
// throttled update gives only the latest state once per tick.
TEST_F(QuoteBoxDelivery, TenMessagesInOneTickGiveTenNewQuotesAndOneThrottledUpdate) {
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    // Wait for a tick to pass, so that the ten messages fall into one tick.
    std::this_thread::sleep_for(350ms);
    onTradeQueue([&] {
        // The bids run from 1.0 for i = 0 to 10.0 for i = 9, so each copy, and the one throttled
        // update, can be told apart by its bid.
        for (int i = 0; i < 10; ++i) {
            box_->applyQuoteMessage(*quote(500, 1.0 + i, 2.0 + i));
        }
    });
    // No lock and no wait are needed for this list, as the ten calls were made inside the block
    // that has just run.
    ASSERT_EQ(listener->newQuotes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // Each copy holds the state after its own message, whatever came next.
        EXPECT_DOUBLE_EQ(listener->newQuotes[static_cast<std::size_t>(i)]->realBid(), 1.0 + i);
    }
    // Each message gives a quote object of its own. A shared object would show the last bid, 10.0,
    // in all ten places.
    EXPECT_EQ(listener->newQuotes[0].get() == listener->newQuotes[1].get(), false);
    // The wait of 700 ms covers two ticks of 300 ms. The first hands out the update, and the
    // second has nothing new and must stay silent.
    std::this_thread::sleep_for(700ms);
    std::lock_guard<std::mutex> lock(listener->mutex);
    ASSERT_EQ(listener->updated.size(), 1u);
    // The single update carries the bid of the last message, 1.0 + 9 = 10.0, and not that of the
    // message that started the tick.
    EXPECT_DOUBLE_EQ(listener->updated[0]->realBid(), 10.0);
    EXPECT_EQ(listener->updatedTypes[0], KXSubscriptionType::quoteLevel1);
}

// A snapshot handed to a listener may be kept as long as it likes: later messages go into the
// store's current quote and leave the held object as it was.
TEST_F(QuoteBoxDelivery, AThrottledSnapshotIsNotChangedByLaterMessages) {
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.5, 1.6)); });
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(listener->mutex);
        return !listener->updated.empty();
    }));
    QuoteSnapshot held;
    {
        std::lock_guard<std::mutex> lock(listener->mutex);
        // This copies the handle, not the quote, so the check below looks at the very object the
        // box handed out.
        held = listener->updated.front();
    }
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 7.0, 8.0)); });
    EXPECT_DOUBLE_EQ(held->realBid(), 1.5);
    // The second message did arrive, as the store now answers 7.0. The 1.5 in the held snapshot is
    // therefore not just a message that was lost.
    EXPECT_DOUBLE_EQ(box_->quote(SymbolID(1, 500))->realBid(), 7.0);
}

// The store keeps quotes current for symbols in the cache whether or not somebody listens, so a
// later reader finds the latest price.
TEST_F(QuoteBoxDelivery, QuotesOfSymbolsWithoutListenersUpdateTheQuoteAndCallNobody) {
    addSymbol(1, 500);
    auto other = std::make_shared<RecordingListener>();
    // The listener follows tradable 501 while the message below is for 500, so any call to it
    // would be a delivery to the wrong symbol.
    box_->changeSubscription(SymbolID(1, 501), std::nullopt, false, KXSubscriptionType::quoteLevel1, other,
                             true);
    settle();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 3.0, 4.0)); });
    EXPECT_DOUBLE_EQ(box_->quote(SymbolID(1, 500))->realAsk(), 4.0);
    // The wait is longer than one 300 ms tick, so a wrong throttled update would have had time to
    // arrive as well.
    std::this_thread::sleep_for(400ms);
    std::lock_guard<std::mutex> lock(other->mutex);
    EXPECT_TRUE(other->newQuotes.empty());
    EXPECT_TRUE(other->updated.empty());
}

// Messages name only the contract on the quote route. The box has to find the continuous symbol
// that stands for that contract and deliver to it too, for quotes and for trades.
TEST_F(QuoteBoxDelivery, AFuturesContractFeedsItsContinuousSymbolWhileItIsTheCurrentContract) {
    addSymbol(1, 500, QuoteBarType::trade, KXInstrumentType::futures, false, 77);
    // The continuous symbol of instrument 77 currently stands for contract 500.
    addSymbol(1, 500, QuoteBarType::trade, KXInstrumentType::futures, true, 77);
    auto listener = std::make_shared<RecordingListener>();
    // This id has the same route and tradable as the contract. Only the continuous flag and
    // instrument 77 keep the two apart.
    const SymbolID continuous(1, 500, true, 77);
    box_->changeSubscription(continuous, std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    // Trades are delivered to level 3 listeners. Without this second subscription newTrades would
    // stay empty.
    box_->changeSubscription(continuous, std::nullopt, false, KXSubscriptionType::quoteLevel3, listener,
                             true);
    settle();
    // Nobody listens to the contract symbol itself, so both deliveries below must have come
    // through the continuous symbol.
    onTradeQueue([&] {
        box_->applyQuoteMessage(*quote(500, 1.0, 2.0));
        Level3QuoteMessage trade;
        trade.symbolId = SymbolID(kQuoteRoute, 500);
        trade.price = 1.5;
        trade.size = 3;
        box_->applyTradeMessage(trade);
    });
    EXPECT_EQ(listener->newQuotes.size(), 1u);
    ASSERT_EQ(listener->newTrades.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->newTrades[0]->lastPrice(), 1.5);
}

// The store resolves a market-data symbol's targets once and keeps them while
// nothing they came from changes: each change of the cache or of the
// listeners between two messages shows in the second.
TEST_F(QuoteBoxDelivery, TheNextQuoteFollowsChangesOfTheCacheAndTheListeners) {
    const SymbolID first(1, 500);
    const SymbolID second(2, 500);
    auto listener = std::make_shared<RecordingListener>();
    // Reads the count under the listener's lock, since the throttled tick can use the same
    // listener from elsewhere while the test goes on.
    auto newQuotes = [&] {
        std::lock_guard<std::mutex> lock(listener->mutex);
        return listener->newQuotes.size();
    };
    // Both subscriptions are made before any symbol is in the cache. They have to survive that and
    // start delivering once the symbol appears.
    box_->changeSubscription(first, std::nullopt, false, KXSubscriptionType::quoteLevel1, listener, true);
    box_->changeSubscription(second, std::nullopt, false, KXSubscriptionType::quoteLevel1, listener, true);
    settle();
    // No symbol yet: the quote reaches nobody.
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.0, 2.0)); });
    EXPECT_EQ(newQuotes(), 0u);
    // Without a record in the cache the message does not even leave a quote behind for the symbol.
    EXPECT_FALSE(box_->quote(first));

    // A symbol filed in the cache.
    env_->data->routeByInfoRouteDictionary.modify([](auto& routes) { routes[kQuoteRoute] = {1}; });
    addSymbol(1, 500);
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.1, 2.0)); });
    EXPECT_EQ(newQuotes(), 1u);

    // A record replacing it: the next quote points at the new record.
    const auto republished = SymbolBuilder().id(first).shared();
    // The value comes first and the key second. The record is replaced under the same id, so
    // noticing only new ids would not be enough.
    env_->data->symbolsDictionary.get()->setValue(republished, first);
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.2, 2.0)); });
    EXPECT_EQ(newQuotes(), 2u);
    ASSERT_TRUE(box_->quote(first));
    // Compares the pointers, not the contents: a target kept from before the replacement would
    // still point at the old record.
    EXPECT_EQ(box_->quote(first)->symbol(), republished);

    // A symbol on a route the quote route does not serve, then it does.
    env_->data->routeByInfoRouteDictionary.modify([](auto& routes) { routes[kQuoteRoute] = {1}; });
    addSymbol(2, 500);
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.3, 2.0)); });
    // The count rises by one only. Symbol 2/500 is in the cache and has a listener, but the quote
    // route still serves route 1 alone.
    EXPECT_EQ(newQuotes(), 3u);
    EXPECT_FALSE(box_->quote(second));
    env_->data->routeByInfoRouteDictionary.modify([](auto& routes) { routes[kQuoteRoute] = {1, 2}; });
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.5, 2.0)); });
    // The route list now holds 1 and 2, and the same listener follows both symbols, so one message
    // calls it twice: 3 + 2 = 5.
    EXPECT_EQ(newQuotes(), 5u);
    ASSERT_TRUE(box_->quote(second));
    EXPECT_DOUBLE_EQ(box_->quote(second)->realBid(), 1.5);

    // A listener that comes and one that goes.
    auto late = std::make_shared<RecordingListener>();
    box_->changeSubscription(first, std::nullopt, false, KXSubscriptionType::quoteLevel1, late, true);
    // The old listener leaves only the symbol on route 2. It stays on route 1, so the next message
    // calls it once.
    box_->changeSubscription(second, std::nullopt, true, KXSubscriptionType::quoteLevel1, listener, true);
    settle();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 1.6, 2.0)); });
    // One call is added for route 1, giving 6. A target list kept from before the change would
    // have added two.
    EXPECT_EQ(newQuotes(), 6u);
    std::lock_guard<std::mutex> lock(late->mutex);
    // The late listener gets the quote sent after it joined and none of the earlier ones.
    ASSERT_EQ(late->newQuotes.size(), 1u);
    EXPECT_DOUBLE_EQ(late->newQuotes[0]->realBid(), 1.6);
}

// Every tick hands out the latest quote of a symbol that had messages since
// the tick before, however many ticks pass.
TEST_F(QuoteBoxDelivery, EachTickWithMessagesGivesOneThrottledUpdate) {
    // Each round gives the tick one fresh burst, which shows that a symbol handed out at one tick
    // is picked up again when new messages come.
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    for (int round = 1; round <= 3; ++round) {
        // Both messages go into one queue item. In round 1 the bids are 1.0 and 1.5, and the tick
        // hands out 1.5 only.
        onTradeQueue([&] {
            box_->applyQuoteMessage(*quote(500, round, 9.0));
            box_->applyQuoteMessage(*quote(500, round + 0.5, 9.0));
        });
        // Waits for the exact count, so a round that produced two updates would run past its
        // number and fail instead of passing unnoticed.
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::mutex> lock(listener->mutex);
            return listener->updated.size() == static_cast<std::size_t>(round);
        })) << "round "
            << round;
        std::lock_guard<std::mutex> lock(listener->mutex);
        EXPECT_DOUBLE_EQ(listener->updated.back()->realBid(), round + 0.5);
    }
}

// Keeps the bids it hears in a list that outlives it.
class BidLog final : public IQuoteListener {
public:
    // The listener shares ownership of the list, so the test can still read the bids after the
    // listener itself has been destroyed.
    explicit BidLog(std::shared_ptr<std::vector<double>> bids) : bids_(std::move(bids)) {}
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType) override {
        bids_->push_back(quote->realBid());
    }

private:
    std::shared_ptr<std::vector<double>> bids_;
};

// Listeners shared by several symbols, within one item of "trade_queue":
// each hears exactly its own symbols, a listener added between two messages
// hears the second, and one whose owner lets go hears nothing more and is
// not kept once the item ends.
TEST_F(QuoteBoxDelivery, ListenersSharedBySymbolsHearTheirOwnQuotesWithinOneItem) {
    for (const std::int64_t id : {500, 501, 502}) {
        addSymbol(1, id);
    }
    // Each tradable has two or three followers, and most listeners follow two tradables. "late"
    // starts with none and joins in the middle of the item.
    const std::map<std::string, std::vector<std::int64_t>> follows{
        {"a", {500, 501}}, {"b", {501, 502}}, {"c", {500, 502}}, {"d", {502}}, {"late", {}}};
    std::map<std::string, std::shared_ptr<std::vector<double>>> heard;
    std::map<std::string, std::shared_ptr<IQuoteListener>> listeners;
    for (const auto& [name, ids] : follows) {
        heard[name] = std::make_shared<std::vector<double>>();
        listeners[name] = std::make_shared<BidLog>(heard[name]);
        for (const std::int64_t id : ids) {
            box_->changeSubscription(SymbolID(1, id), std::nullopt, false, KXSubscriptionType::quoteLevel1,
                                     listeners[name], true);
        }
    }
    settle();
    // Watches the listener without keeping it alive, so the last check can tell whether the box
    // still holds it.
    const std::weak_ptr<IQuoteListener> released = listeners["c"];
    onTradeQueue([&] {
        box_->applyQuoteMessage(*quote(500, 1.0, 9.0));
        box_->applyQuoteMessage(*quote(501, 2.0, 9.0));
        box_->applyQuoteMessage(*quote(502, 3.0, 9.0));
        // The map held the last reference outside the box. The next quote for 500 has to skip "c",
        // although it was a target of the message for 500 just before.
        listeners["c"].reset();
        box_->applyQuoteMessage(*quote(500, 4.0, 9.0));
        // The change is made directly because this code already runs on the trade queue. It takes
        // effect before the next message, whereas a queued change would wait until this item had
        // ended.
        box_->performSubscriptionChange(SymbolID(1, 502), std::nullopt, false,
                                        KXSubscriptionType::quoteLevel1, listeners["late"], false);
        box_->applyQuoteMessage(*quote(502, 5.0, 9.0));
        box_->applyQuoteMessage(*quote(501, 6.0, 9.0));
    });
    // "c" follows 500 and 502 and hears 1.0 and 3.0, then misses 4.0 and 5.0 after its release.
    // "late" joins 502 after 3.0 and hears only 5.0. "a" follows 500 and 501 and hears 1.0, 2.0,
    // 4.0 and 6.0.
    const std::map<std::string, std::vector<double>> expected{{"a", {1.0, 2.0, 4.0, 6.0}},
                                                              {"b", {2.0, 3.0, 5.0, 6.0}},
                                                              {"c", {1.0, 3.0}},
                                                              {"d", {3.0, 5.0}},
                                                              {"late", {5.0}}};
    for (const auto& [name, bids] : expected) {
        EXPECT_EQ(*heard[name], bids) << name;
    }
    // The box may hold listeners while it delivers, but not beyond the item. A reference left over
    // would keep this one alive.
    EXPECT_TRUE(released.expired());
}

// A quote of the data source reaches the symbols it feeds by the throttled way alone: nothing is
// called when the message is applied, and the tick then delivers it.
TEST_F(QuoteBoxDelivery, ADataSourceQuoteReachesItsListenersAtTheTickOnly) {
    auto fed = addSymbol(1, 500);
    (void)fed;
    // Symbol 500 takes its market data from tradable 900 of the quote route.
    const SymbolID dataSource(kQuoteRoute, 900);
    // This dictionary leads from the data source to the set of symbols it feeds, which is the
    // direction a message for tradable 900 has to be followed in.
    env_->data->dataSourceSymbolIDsDictionary.get()->setValue(std::unordered_set<SymbolID>{SymbolID(1, 500)},
                                                              dataSource);
    // The link is also needed the other way: the symbol's instrument names tradable 900 and the
    // quote route as its source.
    auto instrument = std::make_shared<Instrument>();
    instrument->dataSourceTrInstrId = 900;
    instrument->dataSourceRouteId = kQuoteRoute;
    // Replaces the record filed at the start of the test with one that carries the instrument.
    env_->data->symbolsDictionary.get()->setValue(
        SymbolBuilder().id(SymbolID(1, 500)).instrument(instrument).shared(), SymbolID(1, 500));
    auto listener = std::make_shared<RecordingListener>();
    box_->changeSubscription(SymbolID(1, 500), dataSource, false, KXSubscriptionType::quoteLevel1, listener,
                             true);
    settle();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(900, 5.0, 6.0)); });
    EXPECT_TRUE(listener->newQuotes.empty());
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(listener->mutex);
        return !listener->dataSourceUpdated.empty();
    }));
    std::lock_guard<std::mutex> lock(listener->mutex);
    // The same tick also gives the ordinary throttled update once, next to the data source one.
    ASSERT_EQ(listener->updated.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->dataSourceUpdated[0]->realBid(), 5.0);
}

class QuoteBoxLevel2 : public QuoteBoxFixture {
protected:
    // Makes a complete depth entry that counts as an addition or a change. Tests turn it into a
    // removal by closing it or by taking fields away.
    static Level2QuoteMessage depth(std::int64_t tradableID, Level2QuoteSide side, const std::string& id,
                                    std::optional<double> price, std::optional<double> size = 1.0) {
        Level2QuoteMessage entry;
        entry.symbolId = SymbolID(kQuoteRoute, tradableID);
        entry.side = side;
        entry.quoteId = id;
        entry.price = price;
        entry.size = size;
        // The date has to be set, because an entry without one is treated as a removal.
        entry.date = 1'700'000'000'000;
        return entry;
    }
};

// As long as no real depth has come, the box fills the book from level 1 prices, one entry per
// side. The first real entry ends this, and level 1 no longer touches the book.
TEST_F(QuoteBoxLevel2, ABookBuiltFromLevel1BecomesARealBookOnTheFirstDepthEntry) {
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    // The quote is applied before the subscription, so that there is a current level 1 quote to
    // build the first book from.
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 10.0, 11.0)); });
    box_->subscribeLevel2(SymbolID(1, 500), listener);
    settle();
    settle();
    // The listener is handed the book made from the current level 1 quote.
    ASSERT_EQ(listener->refreshed.size(), 1u);
    EXPECT_TRUE(listener->refreshed[0]->isFromQuote1);
    ASSERT_EQ(listener->refreshed[0]->bids.size(), 1u);
    ASSERT_EQ(listener->refreshed[0]->asks.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->refreshed[0]->bids[0]->price, 10.0);
    EXPECT_DOUBLE_EQ(listener->refreshed[0]->asks[0]->price, 11.0);
    // Level 2 then day prices were asked for.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].type, L2);
    EXPECT_EQ(sent()[1].type, IDBM);

    // A new ask replaces the old one; a quote without bid closes the bid entry.
    listener->changes.clear();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, std::nullopt, 12.0)); });
    auto book = box_->level2Book(SymbolID(1, 500));
    // One ask and not two: the level 1 price of a side replaces its former entry, so 11 gives way
    // to 12.
    ASSERT_EQ(book->asks.size(), 1u);
    EXPECT_DOUBLE_EQ(book->asks[0]->price, 12.0);
    // The book the listener was handed first is a snapshot and keeps 11.
    EXPECT_DOUBLE_EQ(listener->refreshed[0]->asks[0]->price, 11.0);
    // The first real entry turns the book into a real one for good.
    onTradeQueue([&] { box_->applyLevel2Message(depth(500, Level2QuoteSide::bid, "srv-1", 9.5), false); });
    book = box_->level2Book(SymbolID(1, 500));
    EXPECT_FALSE(book->isFromQuote1);
    // The count is taken after the real entry, so any increase from here on can only come from the
    // level 1 quote that follows.
    const std::size_t before = listener->changes.size();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 20.0, 21.0)); });
    EXPECT_EQ(listener->changes.size(), before);
    // The ask of 12 came from level 1 before the change and stays in the book as it was. The new
    // level 1 ask of 21 does not replace it.
    EXPECT_DOUBLE_EQ(box_->level2Book(SymbolID(1, 500))->asks[0]->price, 12.0);
}

// The closing entry is made by level2Message and applied by hand here, so each of the two steps
// can be checked on its own.
TEST_F(QuoteBoxLevel2, LosingTheBidClosesTheBidEntryBuiltFromLevel1) {
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->subscribeLevel2(SymbolID(1, 500), listener);
    settle();
    onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 10.0, 11.0)); });
    // A level 1 quote that has lost its bid gives a closing bid entry.
    const auto symbol = env_->data->symbolsDictionary.get()->valueForKey(SymbolID(1, 500)).value_or(nullptr);
    // Only the ask and the date are set, so the bid side counts as lost.
    Quote noBid(symbol);
    noBid.setRealAsk(11.0);
    noBid.date = dateFromMilliseconds(1'700'000'000'000);
    // A quote without its symbol builds no entry.
    EXPECT_FALSE(QuoteBox::level2Message(Level2QuoteSide::bid, Quote(), SymbolID(kQuoteRoute, 500)));
    const auto entry = QuoteBox::level2Message(Level2QuoteSide::bid, noBid, SymbolID(kQuoteRoute, 500));
    ASSERT_TRUE(entry);
    // The quote holds a date while the entry holds milliseconds, so the conversion there and back
    // must keep the value unchanged.
    EXPECT_EQ(entry->date, 1'700'000'000'000);
    EXPECT_EQ(entry->isClosed, true);
    listener->changes.clear();
    // The second argument is true for an entry built from level 1; real depth entries pass false.
    // With false, this entry would turn the book into a real one.
    onTradeQueue([&] { box_->applyLevel2Message(*entry, true); });
    ASSERT_EQ(listener->changes.size(), 1u);
    EXPECT_TRUE(listener->changes[0]->isClosed);
    EXPECT_EQ(listener->changes[0]->side, Level2QuoteSide::bid);
    EXPECT_TRUE(box_->level2Book(SymbolID(1, 500))->bids.empty());
    // Closing the bid leaves the other side alone: the ask of 11 is still in the book.
    EXPECT_EQ(box_->level2Book(SymbolID(1, 500))->asks.size(), 1u);
}

// On a route with positional depth the level 1 price of a side stays the
// side's one record at the top, however many quotes come.
TEST_F(QuoteBoxLevel2, APositionalBookBuiltFromLevel1KeepsOneRecordPerSide) {
    // The route is filed again with its last flag set. The book of a symbol on it is then kept as
    // a sorted, positional one, which isSorted confirms below.
    addRoute(kQuoteRoute, kQuoteRoute, false, true);
    addSymbol(1, 500);
    auto listener = std::make_shared<RecordingListener>();
    box_->subscribeLevel2(SymbolID(1, 500), listener);
    settle();
    settle();
    // Three quotes with different asks are sent one after another. If each were inserted at the
    // top, the ask side would end with three records instead of one.
    for (const double ask : {11.0, 12.0, 13.0}) {
        onTradeQueue([&] { box_->applyQuoteMessage(*quote(500, 10.0, ask)); });
    }
    auto book = box_->level2Book(SymbolID(1, 500));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isSorted);
    EXPECT_TRUE(book->isFromQuote1);
    ASSERT_EQ(book->asks.size(), 1u);
    EXPECT_DOUBLE_EQ(book->asks[0]->price, 13.0);
    // The record stays at position 0, and the next quote replaces it there.
    EXPECT_EQ(book->asks[0]->mdOrderId, 0);
    ASSERT_EQ(book->bids.size(), 1u);
    // A quote that loses its bid closes the bid record.
    onTradeQueue(
        [&] { box_->applyQuoteMessage(*quote(500, std::numeric_limits<double>::quiet_NaN(), 13.0)); });
    book = box_->level2Book(SymbolID(1, 500));
    // A bid that is not a number counts as no bid, just as the empty one in the earlier test does,
    // so its record is closed.
    EXPECT_TRUE(book->bids.empty());
    EXPECT_EQ(book->asks.size(), 1u);
}

// The parts of this test build on one book and one pair of listeners, so their order matters: the
// counts at each step depend on what was added or cleared before.
TEST_F(QuoteBoxLevel2, RemovalsPackagesAndContinuousSymbols) {
    addSymbol(1, 500, QuoteBarType::trade, KXInstrumentType::futures, false, 77);
    addSymbol(1, 500, QuoteBarType::trade, KXInstrumentType::futures, true, 77);
    auto listener = std::make_shared<RecordingListener>();
    auto continuousListener = std::make_shared<RecordingListener>();
    // Two listeners follow the same depth, one through the contract and one through the continuous
    // symbol that stands for it.
    box_->changeSubscription(SymbolID(1, 500), std::nullopt, false, KXSubscriptionType::quoteLevel2, listener,
                             true);
    box_->changeSubscription(SymbolID(1, 500, true, 77), std::nullopt, false, KXSubscriptionType::quoteLevel2,
                             continuousListener, true);
    settle();
    onTradeQueue([&] {
        box_->applyLevel2Message(depth(500, Level2QuoteSide::bid, "a", 9.0), false);
        // A removal of an entry the book does not hold calls nobody.
        auto unknown = depth(500, Level2QuoteSide::bid, "zz", 9.0);
        // A closed entry with an id that was never added must neither change the book nor reach
        // the listeners.
        unknown.isClosed = true;
        box_->applyLevel2Message(unknown, false);
        // Nor does one that names the other side of a held quote id.
        auto otherSide = depth(500, Level2QuoteSide::ask, "a", 9.0);
        // An id alone is not enough to remove an entry; the side has to match too. The id "a"
        // belongs to a bid, so this closing ask leaves it in place.
        otherSide.isClosed = true;
        box_->applyLevel2Message(otherSide, false);
    });
    // Three messages were applied, but only the addition of "a" counts as a change.
    EXPECT_EQ(listener->changes.size(), 1u);
    EXPECT_EQ(box_->level2Book(SymbolID(1, 500))->bids.size(), 1u);
    // Depth of the contract also reaches the continuous symbol.
    EXPECT_EQ(continuousListener->changes.size(), 1u);

    // Removal forms: closed, neither price nor size, no date.
    for (int form = 0; form < 3; ++form) {
        onTradeQueue([&] { box_->applyLevel2Message(depth(500, Level2QuoteSide::ask, "r", 10.0), false); });
        auto removal = depth(500, Level2QuoteSide::ask, "r", 10.0);
        if (form == 0) {
            removal.isClosed = true;
        } else if (form == 1) {
            // Price and size are both taken away here. The test says nothing about an entry that
            // lacks just one of them.
            removal.price.reset();
            removal.size.reset();
        } else {
            removal.date.reset();
        }
        // Drops the call made for the addition, so that the single change expected below is the
        // removal.
        listener->changes.clear();
        onTradeQueue([&] { box_->applyLevel2Message(removal, false); });
        ASSERT_EQ(listener->changes.size(), 1u) << form;
        // Whatever form the removal came in, the listener sees it as a closed entry and need not
        // know the three forms.
        EXPECT_TRUE(listener->changes[0]->isClosed) << form;
        EXPECT_TRUE(box_->level2Book(SymbolID(1, 500))->asks.empty()) << form;
    }

    // An incremental package: bids first, then asks, one call each.
    Level2QuotePackageMessage incremental;
    incremental.type = Level2GroupType::incremental;
    incremental.symbolId = SymbolID(kQuoteRoute, 500);
    incremental.bids = {depth(500, Level2QuoteSide::bid, "b1", 8.0),
                        depth(500, Level2QuoteSide::bid, "b2", 7.0)};
    incremental.asks = {depth(500, Level2QuoteSide::ask, "a1", 11.0)};
    listener->changes.clear();
    onTradeQueue([&] { box_->applyLevel2Package(incremental); });
    // Two bids and one ask make three separate calls, in the order of the package. The entry "a"
    // from before stays in the book, as an incremental package only adds to it.
    ASSERT_EQ(listener->changes.size(), 3u);
    EXPECT_EQ(listener->changes[0]->quoteID, "b1");
    EXPECT_EQ(listener->changes[1]->quoteID, "b2");
    EXPECT_EQ(listener->changes[2]->quoteID, "a1");

    // A snapshot replaces the book whole and refreshes each listener once.
    Level2QuotePackageMessage snapshot;
    snapshot.type = Level2GroupType::snapshot;
    snapshot.symbolId = SymbolID(kQuoteRoute, 500);
    // The snapshot has no bids at all, which means an empty bid side and not an unchanged one.
    snapshot.asks = {depth(500, Level2QuoteSide::ask, "s1", 12.0)};
    onTradeQueue([&] { box_->applyLevel2Package(snapshot); });
    // The count of one covers the whole test, so it also shows that the single entries and the
    // incremental package caused no refresh.
    ASSERT_EQ(listener->refreshed.size(), 1u);
    EXPECT_EQ(continuousListener->refreshed.size(), 1u);
    EXPECT_TRUE(listener->refreshed[0]->bids.empty());
    // Only "s1" is left. The ask "a1" from the incremental package has gone with the old book, and
    // so have the bids "a", "b1" and "b2".
    EXPECT_EQ(box_->level2Book(SymbolID(1, 500))->asks.size(), 1u);
}

// Unlike level 1 quotes, depth is not stored for symbols without listeners: no book is created, so
// asking for one gives a null pointer.
TEST_F(QuoteBoxLevel2, DepthOfASymbolNobodyWatchesIsDropped) {
    addSymbol(1, 500);
    onTradeQueue([&] { box_->applyLevel2Message(depth(500, Level2QuoteSide::bid, "a", 9.0), false); });
    EXPECT_EQ(box_->level2Book(SymbolID(1, 500)), nullptr);
}

// Uses a plain TEST with its own environment and box, since cross rates need only the asset names
// and no symbols or listeners.
TEST(QuoteBoxCrossRates, RatesFromTheServerAndTheirInverse) {
    auto env = std::make_shared<FakeQuoteEnvironment>();
    AssetType eur;
    eur.name = "EUR";
    AssetType usd;
    usd.name = "USD";
    // The value comes first and the key second: the server's rates name assets by these numbers,
    // while crossRate is asked by name.
    env->data->assetTypeDictionary.setValue(eur, 1);
    env->data->assetTypeDictionary.setValue(usd, 2);
    QuoteBox box(env, test::storeTradeQueue());
    CrossRatesMessage message;
    // A group with an unknown asset (either side, before or after a known
    // one) is skipped; the others are stored.
    message.crossRatesArray = {CrossRateGroup{3.0, 99, 2}, CrossRateGroup{1.1, 1, 2},
                               CrossRateGroup{2.0, 1, 99}};
    onTradeQueue([&] { box.applyCrossRates(message); });
    // The group {1.1, 1, 2} reads as rate, from and to, so one EUR is 1.1 USD.
    EXPECT_DOUBLE_EQ(box.crossRate("EUR", "USD"), 1.1);
    // Only the EUR to USD rate is stored. The opposite question is answered with its inverse, 1 /
    // 1.1, about 0.909.
    EXPECT_DOUBLE_EQ(box.crossRate("USD", "EUR"), 1.0 / 1.1);
    // An asset against itself gives 1.0 without a stored rate.
    EXPECT_DOUBLE_EQ(box.crossRate("USD", "USD"), 1.0);
    // A missing rate or a missing name gives a value that is not a number, so callers have to test
    // for it before they calculate. A 0 or 1 here would pass for a real rate.
    EXPECT_TRUE(std::isnan(box.crossRate("EUR", "JPY")));
    EXPECT_TRUE(std::isnan(box.crossRate(std::nullopt, "USD")));
    // With both directions stored, each answers its own.
    message.crossRatesArray = {CrossRateGroup{0.95, 2, 1}};
    onTradeQueue([&] { box.applyCrossRates(message); });
    // This question was answered by the inverse, about 0.909, until now. The rate stored for its
    // own direction takes precedence as soon as there is one.
    EXPECT_DOUBLE_EQ(box.crossRate("USD", "EUR"), 0.95);
    // The second message did not name this direction, and its rate is still 1.1: a message adds to
    // the stored rates and does not replace them all.
    EXPECT_DOUBLE_EQ(box.crossRate("EUR", "USD"), 1.1);
}

} // namespace
} // namespace quantelo::test
