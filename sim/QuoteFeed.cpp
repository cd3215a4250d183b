/*
 * Keeps one simulated bid and ask per configured instrument and turns them into wire messages for
 * the connections subscribed to them. Subscribe requests fill a table keyed by route, instrument
 * and subscription type; the stepping methods read that table, move the shared prices and return
 * pairs of connection and message for the caller to send. Level 2 books are derived from the same
 * prices, so a move in the walk reaches the book at its next step. Prices, sequence numbers,
 * books, snapshot counts and the subscriber table are reached under one mutex; methods that lock
 * it themselves are called before a caller takes it or after it lets go.
 */
#include "sim/QuoteFeed.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/TickWalk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quantelo::sim {

namespace {

// A day price the scenario names; none when it names none.
std::optional<double> namedPrice(double price) {
    // NaN stands for a price that was not given. It compares unequal even to itself, so isnan is
    // the test that finds it, and an empty optional later leaves the field out of the message.
    return std::isnan(price) ? std::nullopt : std::optional<double>(price);
}

// Codes put in the errorCode field of each answered subscription group. Success has a code of its
// own, so the field is written for accepted groups as well as refused ones.
constexpr int16_t kLevel1Denied = 3;
constexpr int16_t kLevel2Denied = 4;
constexpr int16_t kSubscriptionOk = -1;

// The numeric type goes in twice, to the Message constructor and through addMessageType, so every
// message built here starts from the same state before its own fields are set.
std::shared_ptr<Message> makeFeedMessage(MessageID type) {
    const auto raw = static_cast<int16_t>(rawValue(type));
    auto message = std::make_shared<Message>(raw);
    addMessageType(*message, raw);
    return message;
}

// Returns a reference so that callers can fill the new group in place.
Group& addGroup(FieldOwner& owner, GroupType type) {
    return *owner.addGroup(static_cast<int32_t>(rawValue(type)));
}

// Route and tradable id together identify an instrument; the tables of this class use the same
// pair as their key, so neither is enough alone.
void setInstrument(FieldOwner& owner, int32_t route, int64_t tradableId) {
    setInt32(owner, FieldID::routeId, route);
    setInt64(owner, FieldID::tradableInstrumentId, tradableId);
}

// Works on any FieldOwner, so the same code fills a message of its own in level2Entry and a price
// group inside a package in level2Package.
void fillEntry(FieldOwner& owner, const QuoteFeed::DepthEntry& entry) {
    setInt8(owner, FieldID::side, entry.side);
    setString(owner, FieldID::quoteId, entry.quoteId);
    // Optional values are written only when present. The closing entry that followWalk builds has
    // just side, quote id, date and the closed flag, so it goes out without price, size, source or
    // order count.
    if (entry.price)
        setDouble(owner, FieldID::price, *entry.price);
    if (entry.size)
        setDouble(owner, FieldID::volume, *entry.size);
    if (entry.date)
        setInt64(owner, FieldID::date, *entry.date);
    if (entry.closed)
        setBool(owner, FieldID::isClosed, true);
    if (entry.source)
        setString(owner, FieldID::source, *entry.source);
    if (entry.numberOfOrders)
        setInt32(owner, FieldID::numberOfOrders, *entry.numberOfOrders);
}

// The venue names of a book's sources: the venues the route's source list
// names, in their order, so the book, the prints and the source list agree;
// stand-in names on a route that names none.
std::string sourceName(const std::vector<QuoteSource>& sources, int32_t route, int32_t index) {
    // Counts only the sources of this route, because the list mixes routes. With sources X on
    // route 1, Y on route 2 and Z on route 1, index 1 on route 1 gives Z: X moves the count to 1
    // and Y is skipped before the count is touched.
    int32_t at = 0;
    for (const QuoteSource& source : sources) {
        if (source.route == route && at++ == index)
            return source.name;
    }
    // Also reached when a route names fewer venues than the index asks for: with two named venues,
    // index 2 gives EDGX. Beyond the table the name is numbered from one, so index 6 gives VENUE7.
    static const char* const names[] = {"ARCA", "BATS", "EDGX", "IEX", "NSDQ", "MEMX"};
    constexpr int32_t known = static_cast<int32_t>(std::size(names));
    return index < known ? names[index] : "VENUE" + std::to_string(index + 1);
}

// A price's place on the tick grid.
int64_t ticksOf(double price, double tick) { return std::llround(price / tick); }

// The middle tick of a spread, counted from the bid in whole ticks so that it
// is a price of the tick grid; the bid when no tick lies between.
double tickBetween(double bid, double ask, double tick) {
    // Written as a negated comparison so that a NaN tick is turned away along with zero and
    // negative ones, before ticksOf divides by it.
    if (!(tick > 0))
        return bid;
    const int64_t from = ticksOf(bid, tick);
    const int64_t to = ticksOf(ask, tick);
    // Bid 100.00 and ask 100.05 with tick 0.01 are ticks 10000 and 10005; the integer half of 5 is
    // 2, so the result is tick 10002, or 100.02. An odd spread therefore leans towards the bid.
    return to - from < 2 ? bid : static_cast<double>(from + (to - from) / 2) * tick;
}

} // namespace

// Both generators start from the same seed but advance separately. Draws for print details come
// from printRandom_, so they do not shift the sequence of moves and sizes taken from random_.
QuoteFeed::QuoteFeed(const QuoteSettings& settings, const HistorySettings& history)
    : settings_(settings), anchor_(history.anchorMilliseconds.value_or(0)), random_(settings.seed),
      printRandom_(settings.seed) {
    // These entries decide which instruments have a price at all: price and setPrice look a key up
    // here and fail when it is absent.
    for (const auto& instrument : settings_.instruments)
        walk_[{instrument.route, instrument.tradableId}] = {instrument.bid, instrument.ask};
    // Histories are kept only when the random walk is switched on. Without it histories_ stays
    // empty, and startAtHistory leaves the configured bid and ask as they are.
    if (settings_.randomWalkMilliseconds) {
        for (const auto& instrument : history.instruments) {
            // Only the route, id, seed, tick spacing and volatility are copied; the remaining
            // members keep their defaults.
            HistoryInstrument walkOnly;
            walkOnly.route = instrument.route;
            walkOnly.tradableId = instrument.tradableId;
            walkOnly.seed = instrument.seed;
            walkOnly.tickMilliseconds = instrument.tickMilliseconds;
            walkOnly.dailyVolatility = instrument.dailyVolatility;
            histories_[{instrument.route, instrument.tradableId}] = walkOnly;
        }
    }
}

// Moves an instrument's starting price to where its generated tick history stands at the given
// time, so live quotes continue from that history. Reads and writes shared tables without locking,
// so the caller must hold mutex_.
void QuoteFeed::startAtHistory(int32_t route, int64_t tradableId, int64_t now) {
    // The key is recorded before the other checks, so an instrument gets a single attempt, even
    // when that attempt changes nothing. Later subscribers join the price as it has moved since.
    if (!started_.insert({route, tradableId}).second)
        return;
    // The sequence number counts steps and setPrice calls, so zero means untouched. The test for a
    // spacing above zero also protects the division below.
    const auto history = histories_.find({route, tradableId});
    const QuoteInstrument* quoted = instrument(route, tradableId);
    // A price set or stepped before stays: only an untouched walk moves.
    if (history == histories_.end() || !quoted || sequences_[{route, tradableId}] != 0 ||
        history->second.tickMilliseconds <= 0)
        return;
    const int64_t spacing = history->second.tickMilliseconds;
    // Rounds down for times before zero too, where plain integer division would round towards
    // zero. With a spacing of 1000, time 1500 gives index 1 and time -1 gives -((1 + 999) / 1000),
    // which is -1 and not 0.
    const int64_t index = now >= 0 ? now / spacing : -((-now + spacing - 1) / spacing);
    const TickWalk::Tick tick = TickWalk::of(history->second, *quoted, anchor_)->at(index);
    walk_[{route, tradableId}] = {tick.bid, tick.ask};
}

// Handles subscribing and unsubscribing for all groups of a request. Subscribing returns one
// answer with a result per group, then day prices, then depth books; unsubscribing returns no
// replies. The time may be passed in, which makes the result repeatable; otherwise the system
// clock is read.
ScriptOutput QuoteFeed::handleSubscribe(uint64_t connection, const Message& request,
                                        std::optional<int64_t> nowMilliseconds) {
    const int64_t now = nowMilliseconds ? *nowMilliseconds
                                        : std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    ScriptOutput out;
    // A missing action counts as 0, which is subscribe; any other value unsubscribes.
    const bool subscribe = getInt8(request, FieldID::subscriptionAction).value_or(0) == 0;
    const auto* groups = request.groupsForType(GroupType::fieldSubscribe);
    // Stays null when unsubscribing. The code below tests it, or the subscribe flag that goes with
    // it, before using it.
    std::shared_ptr<Message> answer;
    // Day prices and books are collected apart from the answer because they are made while the
    // groups are still being read, yet must be sent after the finished answer.
    std::vector<std::shared_ptr<Message>> dayAnswers;
    std::vector<std::shared_ptr<Message>> depthAnswers;
    if (subscribe) {
        answer = makeFeedMessage(MessageID::subscribeResponse);
        setInt32(*answer, FieldID::requestId, getInt32(request, FieldID::requestId).value_or(0));
        setInt32(*answer, FieldID::delayPeriod, 0);
    }
    if (groups) {
        // Held over the whole loop, since startAtHistory, depthBook and bookEntries work on shared
        // state and do not lock.
        MutexLock lock(mutex_);
        for (const auto& group : *groups) {
            const int32_t type = getInt32(*group, FieldID::subscriptionType).value_or(0);
            const int32_t route = getInt32(*group, FieldID::routeId).value_or(0);
            const int64_t tradable = getInt64(*group, FieldID::tradableInstrumentId).value_or(0);
            const auto* quoted = instrument(route, tradable);
            // The delay is a field of the answer as a whole, not of a group, and replaces the 0
            // set above.
            if (answer && quoted && quoted->delayPeriod > 0)
                setInt32(*answer, FieldID::delayPeriod, quoted->delayPeriod);
            // Only level 1 is refused for an instrument quoted by snapshot; its other subscription
            // types are still accepted. Its prices are fetched through handleSnapshot instead.
            const bool snapshotOnly = type == kLevel1 && quoted && quoted->snapshotOnly;
            const bool denied = (type == kLevel2 && settings_.level2Denied) || snapshotOnly;
            if (subscribe) {
                if (!denied) {
                    startAtHistory(route, tradable, now);
                    // The starting price is settled before the connection is recorded. Subscribing
                    // twice has no further effect, because a connection is held once per key, and
                    // a refused subscription is not recorded, so the stepping methods send it
                    // nothing.
                    subscribers_[{route, tradable, type}].insert(connection);
                }
                Group& answered = addGroup(*answer, GroupType::fieldSubscribe);
                setInt32(answered, FieldID::subscriptionType, type);
                setInt16(answered, FieldID::errorCode,
                         snapshotOnly ? kLevel1Denied : (denied ? kLevel2Denied : kSubscriptionOk));
                if (snapshotOnly)
                    setBool(answered, FieldID::isSnapshot, true);
                // An instrument's level 2 book follows the answer whole.
                if (type == kLevel2 && !denied && quoted && quoted->depth) {
                    // A new book is built from the walk after startAtHistory has placed it, so its
                    // levels surround the current price. The package is marked as a snapshot to
                    // set it apart from the change packages of depthStep.
                    DepthBook& book = depthBook(*quoted);
                    depthAnswers.push_back(level2Package(route, tradable, true, bookEntries(book, now)));
                }
                // A scenario instrument's day prices follow the answer.
                if (type == kDayPrices && quoted && quoted->dayPrices) {
                    const auto& day = *quoted->dayPrices;
                    // No last price is known here, so NaN and a tick count of 0 are passed;
                    // dayPrices writes both fields regardless.
                    dayAnswers.push_back(dayPrices(route, tradable, day.barType, day.open, day.high, day.low,
                                                   std::numeric_limits<double>::quiet_NaN(), 0,
                                                   day.previousClose, namedPrice(day.settlement),
                                                   namedPrice(day.previousSettlement)));
                }
            } else if (auto found = subscribers_.find({route, tradable, type}); found != subscribers_.end()) {
                found->second.erase(connection);
                // Keys without connections are removed, so the table holds only keys with a
                // subscriber. Erasing the last one also ends the use of the found iterator.
                if (found->second.empty())
                    subscribers_.erase(found);
            }
        }
    }
    // The answer goes first so that a client learns its subscription was accepted before data for
    // it arrives.
    if (answer)
        out.replies.push_back(std::move(answer));
    for (auto& day : dayAnswers)
        out.replies.push_back(std::move(day));
    for (auto& depth : depthAnswers)
        out.replies.push_back(std::move(depth));
    return out;
}

// Returns the instrument's book, creating it on first use. The caller must hold mutex_ and must
// have checked that the instrument has depth settings, since they are dereferenced here.
QuoteFeed::DepthBook& QuoteFeed::depthBook(const QuoteInstrument& instrument) {
    const auto key = std::make_pair(instrument.route, instrument.tradableId);
    auto found = depthBooks_.find(key);
    if (found != depthBooks_.end())
        return found->second;
    DepthBook& book = depthBooks_[key];
    // Each book has its own generator with its own seed, so its ids and sizes do not depend on how
    // often other books are stepped.
    book.random.seed(instrument.depth->seed);
    // Filling an empty book reports every entry as a change. Those are dropped: a subscriber
    // receives the whole book from bookEntries instead.
    std::vector<DepthEntry> ignored;
    followWalk(instrument, book, 0, ignored);
    return book;
}

// Brings a book in line with the current bid and ask: entries outside the covered levels are
// closed, and missing levels are filled. With three levels and a tick of 1, a bid rising from 100
// to 101 closes the entries at 98, keeps 100 and 99, and adds 101. The differences are appended to
// changes; the caller holds mutex_.
void QuoteFeed::followWalk(const QuoteInstrument& instrument, DepthBook& book, int64_t now,
                           std::vector<DepthEntry>& changes) {
    const QuoteInstrument::Depth& depth = *instrument.depth;
    // Falls back to 1.0 when neither a tick size nor a step above zero is configured, because
    // every price below is divided by it.
    const double tick = instrument.tickSize.value_or(instrument.step) > 0
                            ? instrument.tickSize.value_or(instrument.step)
                            : 1.0;
    const auto [bid, ask] = walk_[{instrument.route, instrument.tradableId}];
    const double unit = instrument.sizeUnit.value_or(1.0);
    // Side 1 is the bids and side 2 the asks. Bids reach downwards from the best price and asks
    // upwards, so the distance is computed with opposite signs.
    for (const int8_t side : {int8_t{1}, int8_t{2}}) {
        auto& entries = side == 1 ? book.bids : book.asks;
        // Levels are compared as whole ticks, since two doubles meant as the same price can differ
        // in their last digits.
        const int64_t best = ticksOf(side == 1 ? bid : ask, tick);
        // The tick offsets a side covers: from its best price outwards.
        const auto inBook = [&](double price) {
            const int64_t away = side == 1 ? best - ticksOf(price, tick) : ticksOf(price, tick) - best;
            return away >= 0 && away < depth.levels;
        };
        // One entry per price is enough to mark a level as held: all sources of a level are added
        // together, share its price and so leave together.
        std::set<int64_t> held;
        for (auto it = entries.begin(); it != entries.end();) {
            if (inBook(it->price)) {
                held.insert(ticksOf(it->price, tick));
                ++it;
                continue;
            }
            DepthEntry closed;
            closed.side = side;
            closed.quoteId = it->quoteId;
            closed.date = now;
            closed.closed = true;
            changes.push_back(closed);
            // Erasing returns the next valid iterator, which is why the loop header does not
            // advance. The closing change is built first, while the entry's id can still be read.
            it = entries.erase(it);
        }
        for (int32_t level = 0; level < depth.levels; ++level) {
            const int64_t at = side == 1 ? best - level : best + level;
            if (held.count(at) != 0)
                continue;
            for (int32_t source = 0; source < depth.sources; ++source) {
                DepthBook::Entry entry;
                std::string quoteId(1, side == 1 ? 'B' : 'A');
                // The counter is shared by both sides and never goes back, so a closed id is not
                // used again in this book. A new book with two levels and one source gets B1, B2,
                // A3 and A4.
                quoteId += std::to_string(++book.nextId);
                entry.quoteId = std::move(quoteId);
                entry.price = static_cast<double>(at) * tick;
                // Sizes are 1 to 10 units and order counts 1 to 5. Both come from the book's
                // generator, so changing the order of these draws changes the whole sequence that
                // follows.
                entry.size = static_cast<double>(1 + book.random() % 10) * unit;
                entry.source = sourceName(settings_.sources, instrument.route, source);
                entry.orders = static_cast<int32_t>(1 + book.random() % 5);
                entries.push_back(entry);
                changes.push_back(DepthEntry{side, entry.quoteId, entry.price, entry.size, now, false,
                                             entry.source, entry.orders});
            }
        }
    }
}

// Lists the book as it stands, bids before asks, without first following the walk. Every entry
// carries the time passed in, not the time at which it was created.
std::vector<QuoteFeed::DepthEntry> QuoteFeed::bookEntries(const DepthBook& book, int64_t now) {
    std::vector<DepthEntry> entries;
    for (const int8_t side : {int8_t{1}, int8_t{2}}) {
        for (const auto& entry : side == 1 ? book.bids : book.asks)
            entries.push_back(DepthEntry{side, entry.quoteId, entry.price, entry.size, now, false,
                                         entry.source, entry.orders});
    }
    return entries;
}

// Advances the book of each instrument with level 2 subscribers and sends the differences as one
// package per instrument. A book without subscribers is left alone and catches up with the price
// at the first step after someone subscribes.
std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> QuoteFeed::depthStep(int64_t nowMilliseconds) {
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> out;
    for (const auto& instrument : settings_.instruments) {
        if (!instrument.depth)
            continue;
        // Fetched before the lock below is taken, since subscribers locks mutex_ itself.
        const auto connections = subscribers(instrument.route, instrument.tradableId, kLevel2);
        if (connections.empty())
            continue;
        std::vector<DepthEntry> changes;
        {
            MutexLock lock(mutex_);
            DepthBook& book = depthBook(instrument);
            // Must run before the total is taken, because it adds and removes entries and the
            // random picks index into the result.
            followWalk(instrument, book, nowMilliseconds, changes);
            const double unit = instrument.sizeUnit.value_or(1.0);
            const size_t total = book.bids.size() + book.asks.size();
            for (int32_t i = 0; i < instrument.depth->entriesPerStep && total > 0; ++i) {
                // One draw covers both sides, with the asks counted after the bids: with 3 bids
                // and 3 asks, 4 means asks[1]. The same entry can be picked more than once in a
                // step; each pick adds a change and the last size stands.
                const size_t at = book.random() % total;
                const int8_t side = at < book.bids.size() ? 1 : 2;
                auto& entry = side == 1 ? book.bids[at] : book.asks[at - book.bids.size()];
                entry.size = static_cast<double>(1 + book.random() % 10) * unit;
                changes.push_back(DepthEntry{side, entry.quoteId, entry.price, entry.size, nowMilliseconds,
                                             false, entry.source, entry.orders});
            }
        }
        if (changes.empty())
            continue;
        const auto package = level2Package(instrument.route, instrument.tradableId, false, changes);
        // The connections share one message object, so it must not be altered for a single
        // receiver.
        for (const uint64_t connection : connections)
            out.emplace_back(connection, package);
    }
    return out;
}

std::vector<std::pair<uint64_t, std::shared_ptr<Message>>>
QuoteFeed::depthBurst(int32_t route, int64_t tradableId, int count, int64_t nowMilliseconds) {
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> out;
    const QuoteInstrument* quoted = instrument(route, tradableId);
    if (!quoted || !quoted->depth)
        return out;
    const auto connections = subscribers(route, tradableId, kLevel2);
    if (connections.empty())
        return out;
    std::vector<DepthEntry> changes;
    {
        // Covers only the changes to the book; the messages are built afterwards from the copied
        // entries.
        MutexLock lock(mutex_);
        DepthBook& book = depthBook(*quoted);
        const double unit = quoted->sizeUnit.value_or(1.0);
        const size_t total = book.bids.size() + book.asks.size();
        for (int i = 0; i < count && total > 0; ++i) {
            const size_t at = book.random() % total;
            const int8_t side = at < book.bids.size() ? 1 : 2;
            auto& entry = side == 1 ? book.bids[at] : book.asks[at - book.bids.size()];
            entry.size = static_cast<double>(1 + book.random() % 10) * unit;
            changes.push_back(DepthEntry{side, entry.quoteId, entry.price, entry.size, nowMilliseconds, false,
                                         entry.source, entry.orders});
        }
    }
    for (const DepthEntry& change : changes) {
        const auto message = level2Entry(route, tradableId, change);
        for (const uint64_t connection : connections)
            out.emplace_back(connection, message);
    }
    return out;
}

// Searches the settings in order and returns the first match, or null for an unknown instrument.
// The pointer leads into settings_ and is not owned by the caller.
const QuoteInstrument* QuoteFeed::instrument(int32_t route, int64_t tradableId) const {
    for (const auto& instrument : settings_.instruments) {
        if (instrument.route == route && instrument.tradableId == tradableId)
            return &instrument;
    }
    return nullptr;
}

// Reads the counts without locking, so mutex_ must be held. The result is -1 without a limit and
// otherwise at least 0, which keeps an exhausted limit distinct from having none: a limit of 5
// with 2 taken gives 3.
int32_t QuoteFeed::snapshotsLeft(const std::string& login) const {
    if (!settings_.snapshotLimit)
        return -1;
    const auto taken = snapshotsTaken_.find(login);
    return std::max(0, *settings_.snapshotLimit - (taken == snapshotsTaken_.end() ? 0 : taken->second));
}

std::shared_ptr<Message> QuoteFeed::snapshotAllowance(const std::string& login) const {
    // Without a limit a platform that quotes by snapshot still says how many
    // requests are left: -1, no limit. A terminal told nothing counts none.
    const bool snapshotQuoted =
        std::any_of(settings_.instruments.begin(), settings_.instruments.end(),
                    [](const QuoteInstrument& instrument) { return instrument.snapshotOnly; });
    if (!settings_.snapshotLimit && !snapshotQuoted)
        return nullptr;
    // The lock ends with this block, before the message is built. A caller must not hold it
    // already, which is why handleSnapshot calls this method after leaving its own locked block.
    int32_t left = 0;
    {
        MutexLock lock(mutex_);
        left = snapshotsLeft(login);
    }
    auto property = makeFeedMessage(MessageID::property);
    setString(*property, FieldID::name, kSnapshotAllowanceProperty);
    setString(*property, FieldID::value, std::to_string(left));
    return property;
}

// Answers one request for a single quote, followed by the number of requests left. The instrument
// is checked before the limit, so a request for the wrong instrument is refused without using one
// up.
ScriptOutput QuoteFeed::handleSnapshot(const ConnectionState& connection, const Message& request) {
    ScriptOutput out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const int32_t route = getInt32(request, FieldID::routeId).value_or(0);
    const int64_t tradable = getInt64(request, FieldID::tradableInstrumentId).value_or(0);
    // Puts the reject in the output and returns that output, so a check can refuse in one
    // statement. The request id is repeated only when the client sent one.
    auto refuse = [&](const std::string& comment) {
        auto reject = makeFeedMessage(MessageID::businessReject);
        setInt16(*reject, FieldID::errorCode, 0);
        setString(*reject, FieldID::comment, comment);
        if (requestId)
            setInt32(*reject, FieldID::requestId, *requestId);
        out.replies.push_back(std::move(reject));
        return out;
    };
    const auto* quoted = instrument(route, tradable);
    if (!quoted || !quoted->snapshotOnly)
        return refuse("The instrument is not quoted by snapshot");
    std::pair<double, double> prices;
    {
        MutexLock lock(mutex_);
        // The test and the count share one lock, so two requests at the same time cannot both take
        // the last one. Comparing with 0 lets the -1 of an absent limit through.
        if (snapshotsLeft(connection.login) == 0)
            return refuse("The snapshot request limit is reached");
        if (settings_.snapshotLimit)
            ++snapshotsTaken_[connection.login];
        prices = walk_[{route, tradable}];
    }
    auto answer = makeFeedMessage(MessageID::snapshotResponse);
    setInstrument(*answer, route, tradable);
    if (requestId)
        setInt32(*answer, FieldID::requestId, *requestId);
    setDouble(*answer, FieldID::bid, prices.first);
    setDouble(*answer, FieldID::ask, prices.second);
    setDouble(*answer, FieldID::bidVolume, 1);
    setDouble(*answer, FieldID::askVolume, 1);
    setDouble(*answer, FieldID::lastPrice, prices.first);
    setDouble(*answer, FieldID::lastSize, 1);
    out.replies.push_back(std::move(answer));
    if (auto allowance = snapshotAllowance(connection.login))
        out.replies.push_back(std::move(allowance));
    return out;
}

// Removes the connection from every subscription it holds. Keys left empty are erased in the same
// pass, using the iterator that erase returns.
void QuoteFeed::connectionEnded(uint64_t connection) {
    MutexLock lock(mutex_);
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
        it->second.erase(connection);
        it = it->second.empty() ? subscribers_.erase(it) : std::next(it);
    }
}

// Returns a copy, so callers can go through it after the lock is released while others subscribe
// or leave.
std::vector<uint64_t> QuoteFeed::subscribers(int32_t route, int64_t tradableId, int32_t type) const {
    MutexLock lock(mutex_);
    auto found = subscribers_.find({route, tradableId, type});
    if (found == subscribers_.end())
        return {};
    return {found->second.begin(), found->second.end()};
}

std::vector<uint64_t> QuoteFeed::subscribedConnections() const {
    MutexLock lock(mutex_);
    // A connection can appear under many keys; the set reduces it to one entry.
    std::set<uint64_t> all;
    for (const auto& [key, connections] : subscribers_)
        all.insert(connections.begin(), connections.end());
    return {all.begin(), all.end()};
}

// Moves each subscribed instrument by one step down, none or one step up, and returns its level 1
// quotes and prints. An instrument with neither kind of subscriber is skipped: its price stands
// still and it uses no random draws.
std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> QuoteFeed::randomWalk(int64_t nowMilliseconds) {
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> out;
    std::uniform_int_distribution<int> move(-1, 1);
    for (const auto& instrument : settings_.instruments) {
        const auto connections = subscribers(instrument.route, instrument.tradableId, kLevel1);
        const auto traders = instrument.trades ? subscribers(instrument.route, instrument.tradableId, kTrades)
                                               : std::vector<uint64_t>{};
        if (connections.empty() && traders.empty())
            continue;
        const int moved = move(random_);
        const double change = moved * instrument.step;
        double bid = 0;
        double ask = 0;
        {
            MutexLock lock(mutex_);
            auto& walked = walk_[{instrument.route, instrument.tradableId}];
            // Refuses a move that would take the bid to zero or below. Bid and ask shift by the
            // same amount, so the spread keeps its width: 1.00 and 1.02 with a step of 0.01 become
            // 1.01 and 1.03.
            if (walked.first + change > 0) {
                walked.first += change;
                walked.second += change;
            }
            // Counts the step even when the price did not change, so the sequence number tells
            // steps apart, not prices.
            ++sequences_[{instrument.route, instrument.tradableId}];
            std::tie(bid, ask) = walked;
        }
        // Sizes of 1 to 10 units where the scenario gives a unit, else 1.
        const auto size = [&] {
            return instrument.sizeUnit ? static_cast<double>(1 + random_() % 10) * *instrument.sizeUnit : 1.0;
        };
        const double bidSize = size();
        const double askSize = size();
        // Drawn even when nobody follows the trades, so that a trade subscriber joining a level 1
        // subscriber does not change the later draws of random_.
        const double tradeSize = size();
        for (const uint64_t connection : connections)
            out.emplace_back(connection, level1Quote(instrument.route, instrument.tradableId, bid, ask,
                                                     bidSize, askSize, nowMilliseconds));
        if (traders.empty())
            continue;
        // On a route with venues a print has a side, a venue and two
        // counterparties, and lands at the bid, the ask, between them or a
        // step outside; elsewhere it is at the ask after a step up, else at
        // the bid. A print between them is on a tick of the instrument (the
        // middle tick, the bid when the spread is one tick wide): positions
        // are valued at the last print, in whole ticks.
        double printed = moved > 0 ? ask : bid;
        PrintDetails details;
        std::vector<const QuoteSource*> venues;
        for (const QuoteSource& source : settings_.sources)
            if (source.route == instrument.route)
                venues.push_back(&source);
        if (!venues.empty()) {
            const auto draw = [this](size_t count) { return static_cast<size_t>(printRandom_() % count); };
            switch (draw(5)) {
            case 0: printed = bid; break;
            case 1: printed = ask; break;
            case 2: printed = tickBetween(bid, ask, instrument.tickSize.value_or(instrument.step)); break;
            case 3: printed = bid - instrument.step; break;
            default: printed = ask + instrument.step; break;
            }
            details.side = static_cast<int8_t>(draw(2));
            details.venue = venues[draw(venues.size())]->id;
            const size_t buyer = draw(venues.size());
            details.buyer = venues[buyer]->id;
            // Skips ahead from the buyer by 1 to n - 1 places, so with several venues the seller
            // is a different one. With three venues and buyer 2, draws 0 and 1 give (2 + 1 + 0) %
            // 3 = 0 and (2 + 1 + 1) % 3 = 1. A single venue is both buyer and seller.
            details.seller =
                venues[venues.size() > 1 ? (buyer + 1 + draw(venues.size() - 1)) % venues.size() : buyer]->id;
        }
        for (const uint64_t connection : traders)
            out.emplace_back(connection, trade(instrument.route, instrument.tradableId, printed, tradeSize,
                                               nowMilliseconds, details));
    }
    return out;
}

// Produces up to count quotes, one instrument per turn, each sent to all its level 1 subscribers.
// Position turn_ outlives the call, so the next call continues where this one stopped.
std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> QuoteFeed::roundRobin(int64_t nowMilliseconds,
                                                                                 size_t count) {
    std::vector<std::pair<uint64_t, std::shared_ptr<Message>>> out;
    const size_t instruments = settings_.instruments.size();
    std::uniform_int_distribution<int> move(-1, 1);
    // A turn that finds no subscriber in a whole round ends the call.
    size_t idle = 0;
    // With three instruments of which only the second is subscribed, and a count of 2 from turn 0,
    // the turns go 0 idle, 1 quoted, 2 idle, 0 idle, 1 quoted. With no subscriber at all, idle
    // reaches 3 and the loop ends instead of spinning.
    while (count > 0 && instruments > 0 && idle < instruments) {
        size_t at = 0;
        {
            // Released again before subscribers is called, which takes the same mutex.
            MutexLock lock(mutex_);
            at = turn_;
            turn_ = (turn_ + 1) % instruments;
        }
        const QuoteInstrument& instrument = settings_.instruments[at];
        const auto connections = subscribers(instrument.route, instrument.tradableId, kLevel1);
        if (connections.empty()) {
            ++idle;
            continue;
        }
        idle = 0;
        --count;
        double bid = 0;
        double ask = 0;
        uint64_t sequence = 0;
        {
            MutexLock lock(mutex_);
            const double change = move(random_) * instrument.step;
            auto& walked = walk_[{instrument.route, instrument.tradableId}];
            if (walked.first + change > 0) {
                walked.first += change;
                walked.second += change;
            }
            // Incremented before it is read, so the first quote of an untouched instrument carries
            // 1.
            sequence = ++sequences_[{instrument.route, instrument.tradableId}];
            std::tie(bid, ask) = walked;
        }
        // The bid size carries the sequence number, so a client can tell
        // which quote it shows.
        for (const uint64_t connection : connections)
            out.emplace_back(connection, level1Quote(instrument.route, instrument.tradableId, bid, ask,
                                                     static_cast<double>(sequence), 1, nowMilliseconds));
    }
    return out;
}

// Reads bid, ask and sequence number under one lock, so the three belong together. It uses find
// instead of the index operator because a const method cannot insert; an instrument that was never
// stepped reports sequence 0.
std::optional<QuoteFeed::Price> QuoteFeed::price(int32_t route, int64_t tradableId) const {
    MutexLock lock(mutex_);
    auto found = walk_.find({route, tradableId});
    if (found == walk_.end())
        return std::nullopt;
    const auto sequence = sequences_.find({route, tradableId});
    return Price{found->second.first, found->second.second,
                 sequence == sequences_.end() ? 0 : sequence->second};
}

// Replaces the current price; the random walk goes on from there. Returns false for an instrument
// without a walk entry and leaves the state as it was.
bool QuoteFeed::setPrice(int32_t route, int64_t tradableId, double bid, double ask) {
    MutexLock lock(mutex_);
    auto found = walk_.find({route, tradableId});
    if (found == walk_.end())
        return false;
    found->second = {bid, ask};
    // Marks the price as touched, which keeps startAtHistory from overwriting it when the first
    // subscriber arrives later.
    ++sequences_[{route, tradableId}];
    return true;
}

// The step serves as tick size when none is configured. No value comes back for an unknown
// instrument.
std::optional<double> QuoteFeed::tickSize(int32_t route, int64_t tradableId) const {
    for (const auto& instrument : settings_.instruments) {
        if (instrument.route == route && instrument.tradableId == tradableId)
            return instrument.tickSize.value_or(instrument.step);
    }
    return std::nullopt;
}

std::shared_ptr<Message> QuoteFeed::level1Quote(int32_t route, int64_t tradableId, double bid, double ask,
                                                double bidSize, double askSize, int64_t date) {
    auto message = makeFeedMessage(MessageID::level1Quote);
    setInstrument(*message, route, tradableId);
    setDouble(*message, FieldID::bid, bid);
    setDouble(*message, FieldID::ask, ask);
    setDouble(*message, FieldID::bidVolume, bidSize);
    setDouble(*message, FieldID::askVolume, askSize);
    setInt64(*message, FieldID::date, date);
    return message;
}

// Builds a print. The details are optional: without them the message has only instrument, price,
// size and date, as on a route without venues.
std::shared_ptr<Message> QuoteFeed::trade(int32_t route, int64_t tradableId, double price, double size,
                                          int64_t date, const PrintDetails& details) {
    auto message = makeFeedMessage(MessageID::level3Quote);
    setInstrument(*message, route, tradableId);
    setDouble(*message, FieldID::price, price);
    setDouble(*message, FieldID::volume, size);
    setInt64(*message, FieldID::date, date);
    if (details.side)
        setInt8(*message, FieldID::type, *details.side);
    if (details.buyer || details.seller) {
        // Buyer in the high half, seller in the low one; 0xFFFF: none.
        const auto half = [](std::optional<int16_t> id) {
            // The cast through uint16_t stops sign extension: id -2 becomes 0xFFFE, where a direct
            // cast to 32 bits would also set the upper half and spoil the buyer's part.
            return id ? static_cast<uint32_t>(static_cast<uint16_t>(*id)) : 0xFFFFu;
        };
        // Buyer 1 and seller 2 give 0x00010002, which is 65538; buyer 1 without a seller gives
        // 0x0001FFFF. The shift is done on an unsigned value, and the same bits are then stored as
        // a signed field.
        setInt32(*message, FieldID::sourceBuyerSellerId,
                 static_cast<int32_t>((half(details.buyer) << 16) | half(details.seller)));
    }
    if (details.venue)
        setInt16(*message, FieldID::venue, *details.venue);
    return message;
}

// Keeps the order of the settings, which is also the order sourceName counts in. A route without
// sources gives a message with no source groups.
std::shared_ptr<Message> QuoteFeed::sourceList(int32_t route, const std::vector<QuoteSource>& sources) {
    auto message = makeFeedMessage(MessageID::sourceList);
    setInt32(*message, FieldID::routeId, route);
    for (const QuoteSource& source : sources) {
        if (source.route != route)
            continue;
        Group& group = addGroup(*message, GroupType::source);
        setString(group, FieldID::source, source.name);
        setInt16(group, FieldID::sourceId, source.id);
        setString(group, FieldID::sourceExtId, source.extId);
    }
    return message;
}

std::vector<std::shared_ptr<Message>> QuoteFeed::sourceLists() const {
    // The set gives one list per route, in ascending route order, however many sources a route
    // has.
    std::set<int32_t> routes;
    for (const QuoteSource& source : settings_.sources)
        routes.insert(source.route);
    std::vector<std::shared_ptr<Message>> lists;
    for (const int32_t route : routes)
        lists.push_back(sourceList(route, settings_.sources));
    return lists;
}

// Writes the entry's fields directly on the message, for a change sent on its own.
std::shared_ptr<Message> QuoteFeed::level2Entry(int32_t route, int64_t tradableId, const DepthEntry& entry) {
    auto message = makeFeedMessage(MessageID::level2Quote);
    setInstrument(*message, route, tradableId);
    fillEntry(*message, entry);
    return message;
}

// Names the instrument once on the message and puts each entry in a price group. Type 1 marks a
// whole book and 0 a set of changes; the entries keep their order, so a later size for the same
// quote id follows the earlier one.
std::shared_ptr<Message> QuoteFeed::level2Package(int32_t route, int64_t tradableId, bool snapshot,
                                                  const std::vector<DepthEntry>& entries) {
    auto message = makeFeedMessage(MessageID::level2QuoteAggregated);
    setInstrument(*message, route, tradableId);
    setInt8(*message, FieldID::type, snapshot ? 1 : 0);
    for (const auto& entry : entries)
        fillEntry(addGroup(*message, GroupType::price), entry);
    return message;
}

// Open, high, low, last price and tick count are written in every case. The closing and settlement
// prices are left out when absent, so the receiver can tell a missing price from a price of zero.
std::shared_ptr<Message> QuoteFeed::dayPrices(int32_t route, int64_t tradableId, int8_t barType, double open,
                                              double high, double low, double lastPrice, int64_t ticks,
                                              std::optional<double> previousClose,
                                              std::optional<double> settlement,
                                              std::optional<double> previousSettlement) {
    auto message = makeFeedMessage(MessageID::instrumentDayPrices);
    setInstrument(*message, route, tradableId);
    setInt8(*message, FieldID::instrumentBarType, barType);
    setDouble(*message, FieldID::open, open);
    setDouble(*message, FieldID::high, high);
    setDouble(*message, FieldID::low, low);
    setDouble(*message, FieldID::lastPrice, lastPrice);
    setInt64(*message, FieldID::ticks, ticks);
    if (previousClose)
        setDouble(*message, FieldID::previousClosePrice, *previousClose);
    if (settlement)
        setDouble(*message, FieldID::settlementPrice, *settlement);
    if (previousSettlement)
        setDouble(*message, FieldID::prevSettlementPrice, *previousSettlement);
    return message;
}

// Each rate becomes a group with its price and the two asset ids, in the order given; an empty
// list yields a message without groups.
std::shared_ptr<Message> QuoteFeed::crossRates(const std::vector<CrossRate>& rates) {
    auto message = makeFeedMessage(MessageID::crossRatesMessage);
    for (const auto& rate : rates) {
        Group& group = addGroup(*message, GroupType::crossRate);
        setDouble(group, FieldID::price, rate.price);
        setInt32(group, FieldID::assetId, rate.asset1);
        setInt32(group, FieldID::assetID2, rate.asset2);
    }
    return message;
}

} // namespace quantelo::sim
