#pragma once

#include "foundation/concurrency/Mutex.h"
#include "sim/PlatformScript.h"
#include "sim/Scenario.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// The quote node's market data: which connection subscribed to which
// instrument and kind of data, the answers to subscription requests, the
// messages of the feed, and the random walk of the scenario's instruments.
// handleSubscribe, connectionEnded and randomWalk run on the simulator's
// thread; the look-ups may come from any thread.
class QuoteFeed {
public:
    // The raw subscription types: 1 level 1, 2 level 2, 4 trades, 16 prices, 32 day prices.
    static constexpr int32_t kLevel1 = 1;
    static constexpr int32_t kLevel2 = 2;
    static constexpr int32_t kTrades = 4;
    static constexpr int32_t kDayPrices = 32;

    // The history's walks (seed and tick spacing per instrument) are where the
    // random walk of an instrument with history starts (see QuoteSettings).
    explicit QuoteFeed(const QuoteSettings& settings, const HistorySettings& history = {});

    // A subscription request (71): each of its groups subscribes or
    // unsubscribes one kind of data; a subscribe is answered with one
    // subscribe response carrying the request id and a group per kind.
    // Level 1 of a snapshot-only instrument is refused with snapshots allowed
    // (level1Denied, isSnapshot) and never streamed; the answer tells the
    // delay of a delayed instrument (delayPeriod). A data-source group
    // (isDataSource) subscribes the source instrument it names.
    // `nowMilliseconds` (the system clock when absent) places a walk's start
    // on its history.
    ScriptOutput handleSubscribe(uint64_t connection, const Message& request,
                                 std::optional<int64_t> nowMilliseconds = std::nullopt);
    void connectionEnded(uint64_t connection);

    // A snapshot request (489) of a logged-on connection: a snapshot-only
    // instrument is answered (490) with the walk's current prices while the
    // login has requests left, followed by the number left; past the limit,
    // or for an instrument not quoted by snapshot, a business reject with the
    // request id.
    ScriptOutput handleSnapshot(const ConnectionState& connection, const Message& request);
    // The property that tells the login how many snapshot requests it has
    // left (-1: no limit, where the scenario sets none but quotes an
    // instrument by snapshot only); none when it neither limits nor quotes
    // by snapshot.
    std::shared_ptr<Message> snapshotAllowance(const std::string& login) const;
    static constexpr const char* kSnapshotAllowanceProperty = "AVAILABLE_NUMBER_OF_SNAPSHOT_REQUESTS";

    // The connections subscribed to the instrument's data of the type.
    std::vector<uint64_t> subscribers(int32_t route, int64_t tradableId, int32_t type) const;
    // Every connection with at least one subscription.
    std::vector<uint64_t> subscribedConnections() const;

    // One step of the random walk: a level 1 quote of every scenario
    // instrument that somebody subscribed to, for each of its subscribers,
    // and for an instrument marked for trades a trade for each of its trade
    // subscribers.
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> randomWalk(int64_t nowMilliseconds);

    // One step of the level 2 books: for every instrument with a book and
    // level 2 subscribers, an incremental package that follows the walk's
    // bid and ask (levels that fell out of the book closed, new ones at its
    // edge opened) and changes the sizes of the scenario's number of
    // entries; one package per subscriber.
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> depthStep(int64_t nowMilliseconds);
    // A burst of `count` single level 2 entries (size changes) of the
    // instrument's book for each of its level 2 subscribers; none for an
    // instrument without a book.
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> depthBurst(int32_t route, int64_t tradableId,
                                                                          int count, int64_t nowMilliseconds);

    // The round-robin feed: `count` level 1 quotes, each for the next
    // subscribed scenario instrument in turn (the turn carries over between
    // calls), whose walk steps once per quote. Each quote's bid size is the
    // instrument's new sequence number.
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> roundRobin(int64_t nowMilliseconds,
                                                                          size_t count);

    // ---- Prices of the scenario's instruments, as the feed last quoted them
    struct Price {
        double bid = 0;
        double ask = 0;
        // How many times the price was set (walk steps, quotes, setPrice).
        uint64_t sequence = 0;
    };
    // None for an instrument the scenario does not quote.
    std::optional<Price> price(int32_t route, int64_t tradableId) const;
    // The instrument's next prices, for the walk and for the trade node; false
    // (and nothing changed) for an instrument the scenario does not quote.
    bool setPrice(int32_t route, int64_t tradableId, double bid, double ask);
    // The price of one tick of a quoted instrument.
    std::optional<double> tickSize(int32_t route, int64_t tradableId) const;

    // ---- Messages of the feed
    static std::shared_ptr<Message> level1Quote(int32_t route, int64_t tradableId, double bid, double ask,
                                                double bidSize, double askSize, int64_t date);
    // What a trade print tells besides its price, size and time: its side
    // (0 buy, 1 sell), the venues of buyer and seller and the venue it
    // printed on; each only when given.
    struct PrintDetails {
        std::optional<int8_t> side;
        std::optional<int16_t> buyer;
        std::optional<int16_t> seller;
        std::optional<int16_t> venue;
    };
    static std::shared_ptr<Message> trade(int32_t route, int64_t tradableId, double price, double size,
                                          int64_t date, const PrintDetails& details = {});
    // The source list (venues) of one route.
    static std::shared_ptr<Message> sourceList(int32_t route, const std::vector<QuoteSource>& sources);
    // The scenario's source lists, one per route that has venues, in route order.
    std::vector<std::shared_ptr<Message>> sourceLists() const;
    struct DepthEntry {
        // 1 bid, 2 ask.
        int8_t side = 1;
        std::string quoteId;
        std::optional<double> price;
        std::optional<double> size;
        std::optional<int64_t> date;
        bool closed = false;
        std::optional<std::string> source;
        std::optional<int32_t> numberOfOrders;
    };
    static std::shared_ptr<Message> level2Entry(int32_t route, int64_t tradableId, const DepthEntry& entry);
    // An incremental (0) or snapshot (1) package.
    static std::shared_ptr<Message> level2Package(int32_t route, int64_t tradableId, bool snapshot,
                                                  const std::vector<DepthEntry>& entries);
    // The day's prices of one price side (0 bid, 1 trade, 2 ask, 3 ask-bid);
    // the previous close and the two settlement prices only when given.
    static std::shared_ptr<Message> dayPrices(int32_t route, int64_t tradableId, int8_t barType, double open,
                                              double high, double low, double lastPrice, int64_t ticks,
                                              std::optional<double> previousClose = std::nullopt,
                                              std::optional<double> settlement = std::nullopt,
                                              std::optional<double> previousSettlement = std::nullopt);
    using CrossRate = QuoteCrossRate;
    static std::shared_ptr<Message> crossRates(const std::vector<CrossRate>& rates);
    // The scenario's cross rates.
    const std::vector<QuoteCrossRate>& crossRates() const { return settings_.crossRates; }

private:
    using Key = std::tuple<int32_t, int64_t, int32_t>;

    const QuoteInstrument* instrument(int32_t route, int64_t tradableId) const;
    // The first subscription of an instrument with history moves a walk that
    // nothing moved yet to the history walk's prices at `now`.
    void startAtHistory(int32_t route, int64_t tradableId, int64_t now) REQUIRES(mutex_);
    int32_t snapshotsLeft(const std::string& login) const REQUIRES(mutex_);

    // The level 2 book of an instrument with a "depth" setting, made at its
    // first level 2 subscription around the walk's prices.
    struct DepthBook {
        struct Entry {
            std::string quoteId;
            double price = 0;
            double size = 0;
            std::string source;
            int32_t orders = 1;
        };
        std::vector<Entry> bids;
        std::vector<Entry> asks;
        uint64_t nextId = 0;
        std::mt19937 random;
    };
    DepthBook& depthBook(const QuoteInstrument& instrument) REQUIRES(mutex_);
    // Opens and closes levels so the book lies around the walk's prices;
    // the changes go into `changes`.
    void followWalk(const QuoteInstrument& instrument, DepthBook& book, int64_t now,
                    std::vector<DepthEntry>& changes) REQUIRES(mutex_);
    static std::vector<DepthEntry> bookEntries(const DepthBook& book, int64_t now);

    QuoteSettings settings_;
    // Where market walks pass through the quoted prices.
    int64_t anchor_;
    mutable Mutex mutex_;
    std::map<Key, std::set<uint64_t>> subscribers_ GUARDED_BY(mutex_);
    std::map<std::pair<int32_t, int64_t>, std::pair<double, double>> walk_ GUARDED_BY(mutex_);
    std::map<std::pair<int32_t, int64_t>, uint64_t> sequences_ GUARDED_BY(mutex_);
    // The history walks, and the instruments whose walk has been placed.
    std::map<std::pair<int32_t, int64_t>, HistoryInstrument> histories_;
    std::set<std::pair<int32_t, int64_t>> started_ GUARDED_BY(mutex_);
    // The scenario instrument the round-robin feed quotes next.
    size_t turn_ GUARDED_BY(mutex_) = 0;
    // Snapshot requests answered per login.
    std::map<std::string, int32_t> snapshotsTaken_ GUARDED_BY(mutex_);
    std::mt19937 random_;
    std::map<std::pair<int32_t, int64_t>, DepthBook> depthBooks_ GUARDED_BY(mutex_);
    // The prints' places, sides and venues draw on a sequence of their own,
    // so the walk's steps stay those of the seed.
    std::mt19937 printRandom_;
};

} // namespace quantelo::sim
