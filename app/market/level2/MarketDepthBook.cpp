#include "market/level2/MarketDepthBook.h"

#include "foundation/concurrency/Mutex.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "trading/Order.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace quantelo {

namespace {

// The aggregation and totals of one side, level by level in display order,
// written straight into the side's published copies: a level that starts a
// row is copied once, a level merged into it only adds its size.
class SideWalk {
public:
    SideWalk(const MDBookPricing& pricing, std::size_t levels, std::vector<MDObject>& out)
        : depthLimit_(pricing.depthLimit), aggregate_(pricing.aggregate), out_(out) {
        // The value of a quote in the counter currency: in lots the notional
        // itself, else scaled by the worth of a tick; none without a tick
        // group.
        if (pricing.symbol && pricing.symbol->isLotBased()) {
            counterScale_ = 1.0;
            hasCounter_ = true;
        } else if (pricing.symbol && pricing.symbol->defaultTickGroup() &&
                   pricing.symbol->defaultTickGroup()->tickSize() != 0) {
            counterScale_ = pricing.symbol->defaultTickGroup()->tickCost() /
                            pricing.symbol->defaultTickGroup()->tickSize();
            hasCounter_ = true;
        }
        out_.clear();
        out_.reserve(levels);
    }

    // The next level in display order: its price, whether it is an
    // own-order level (and its order type), its quote, the quote's values
    // and the grid price of a priced level. Inlined into the refresh's
    // loop: called for every level, its call and the reloads of the walk's
    // running values after it cost more than the work.
    [[gnu::always_inline]] void add(double price, bool own, OrderType orderType,
                                    const QuoteLevel2* levelQuote, const MDLevelOrder::QuoteValues& quote,
                                    std::int64_t grid) {
        if (!own && depthLimit_ != -1 && kept_ >= depthLimit_) {
            return;
        }
        const bool hasGrid = !std::isnan(price);
        const bool samePrice = hasGrid && hasPreviousGrid_ && grid == previousGrid_;
        const bool auction = quote.type == MDQuoteType::indicativeAuctionPrice;
        if (!own && aggregate_ && current_ && !current_->createdFromOrder && samePrice &&
            auction == currentAuction_) {
            current_->size += quote.size;
            current_->date = std::max(current_->date, quote.date);
        } else {
            // The row is made whole in place of a local and moved into the
            // room reserved for every level (the copies never move, the
            // array never grows): its quote pointer, which refers to the
            // quote without owning it (the book keeps it while a result may
            // reach it), is then plainly known to own nothing, and the walk
            // makes no call that would have its running values spilled.
            MDObject row;
            row.price = price;
            row.quote = QuoteLevel2Ptr(QuoteLevel2Ptr(), levelQuote);
            row.createdFromOrder = own;
            row.orderType = orderType;
            row.size = quote.size;
            row.date = quote.date;
            if (!samePrice) {
                ++levelNumber_;
            }
            row.priceLevel = levelNumber_;
            if (out_.size() == out_.capacity()) {
                __builtin_unreachable();
            }
            current_ = &out_.emplace_back(std::move(row));
            currentAuction_ = auction;
            hasPreviousGrid_ = hasGrid;
            previousGrid_ = grid;
        }
        if (!own) {
            maxTime_ = std::max(maxTime_, quote.date);
            if (quote.date != -1 && quote.date < minTime_) {
                minTime_ = quote.date;
            }
        }
        maxSize_ = std::max(maxSize_, current_->size);
        if (!own && !auction && !std::isnan(current_->price)) {
            cumulativeSize_ += quote.size;
            cumulativeNotional_ += quote.size * quote.price;
            current_->totalSize = cumulativeSize_;
            current_->vwap = cumulativeSize_ != 0 ? cumulativeNotional_ / cumulativeSize_ : 0;
            if (hasCounter_) {
                const double value = quote.size * quote.price * counterScale_;
                cumulativeCounter_ += value;
                current_->counterCcyValue = value;
                current_->counterCcyTotal = cumulativeCounter_;
            }
        }
        ++kept_;
    }

    void finish(double& maxSize, std::int64_t& minTime, std::int64_t& maxTime) const {
        maxSize = maxSize_;
        minTime = minTime_;
        maxTime = maxTime_;
    }

private:
    std::int64_t depthLimit_;
    bool aggregate_;
    // The counter currency's worth of a unit of notional, when known
    // (plain fields: inlined, optionals read as possibly unset).
    bool hasCounter_ = false;
    double counterScale_ = 0;
    std::vector<MDObject>& out_;
    std::int64_t kept_ = 0;
    // The grid price of the row being made, when it has one.
    bool hasPreviousGrid_ = false;
    std::int64_t previousGrid_ = 0;
    std::int64_t levelNumber_ = -1;
    double cumulativeSize_ = 0;
    double cumulativeNotional_ = 0;
    double cumulativeCounter_ = 0;
    double maxSize_ = 0;
    std::int64_t minTime_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxTime_ = 0;
    MDObject* current_ = nullptr;
    bool currentAuction_ = false;
};

} // namespace

// What the results of a book share with it: the level arrays of results
// their readers let go, kept for the next refreshes (a side of a thousand
// levels is a block the heap would map afresh each time, and fault in page
// by page while the refresh writes it), and the numbers of the results
// still held, so the book knows which retired quotes a reader may still
// reach. Released on whichever thread drops a result, read on the book's
// queue; it outlives the book while a result is held, keeping the quotes
// the book left it.
class MarketDepthBook::Published {
public:
    std::vector<MDObject> take() {
        MutexLock lock(mutex_);
        if (free_.empty()) {
            return {};
        }
        std::vector<MDObject> levels = std::move(free_.back());
        free_.pop_back();
        return levels;
    }

    void hold(std::uint64_t generation) {
        MutexLock lock(mutex_);
        held_.insert(generation);
    }

    void release(std::uint64_t generation, std::vector<MDObject> bids, std::vector<MDObject> asks) {
        bids.clear();
        asks.clear();
        MutexLock lock(mutex_);
        held_.erase(generation);
        for (std::vector<MDObject>* levels : {&bids, &asks}) {
            if (free_.size() < kKept) {
                free_.push_back(std::move(*levels));
            }
        }
    }

    // The oldest result still held; none when no result is.
    std::optional<std::uint64_t> oldestHeld() {
        MutexLock lock(mutex_);
        if (held_.empty()) {
            return std::nullopt;
        }
        return *held_.begin();
    }

    // The quotes of a book that went while results are held.
    void adopt(std::vector<QuoteLevel2Ptr> quotes) {
        MutexLock lock(mutex_);
        orphans_ = std::move(quotes);
    }

private:
    // Both sides of the result being read, of the one before it and of the
    // one being made.
    static constexpr std::size_t kKept = 6;
    Mutex mutex_;
    std::vector<std::vector<MDObject>> free_ GUARDED_BY(mutex_);
    std::set<std::uint64_t> held_ GUARDED_BY(mutex_);
    std::vector<QuoteLevel2Ptr> orphans_ GUARDED_BY(mutex_);
};

MarketDepthBook::MarketDepthBook() : published_(std::make_shared<Published>()) {}

MarketDepthBook::~MarketDepthBook() {
    // Results still held refer to the quotes of the slots and to those
    // retired: they go with the last result.
    if (!published_->oldestHeld()) {
        return;
    }
    std::vector<QuoteLevel2Ptr> quotes;
    for (Side* side : {&bids_, &asks_}) {
        for (Holding& holding : side->holdings) {
            if (holding.owner) {
                quotes.push_back(std::move(holding.owner));
            }
        }
    }
    for (auto& [generation, quote] : retired_) {
        quotes.push_back(std::move(quote));
    }
    published_->adopt(std::move(quotes));
}

void MarketDepthBook::setQuote(Side& side, std::uint32_t at, QuoteLevel2Ptr quote) {
    Slot& slot = side.slots[at];
    Holding& holding = side.holdings[at];
    if (quote) {
        slot.price = quote->price;
        slot.size = quote->size;
        slot.date = quote->date;
        slot.mdOrderId = quote->mdOrderId;
        slot.type = quote->quoteType;
    } else {
        const MDLevelOrder::QuoteValues none;
        slot.price = none.price;
        slot.size = none.size;
        slot.date = none.date;
        slot.mdOrderId = none.mdOrderId;
        slot.type = none.type;
    }
    slot.quote = quote.get();
    retire(std::exchange(holding.owner, std::move(quote)), holding.ownerFrom);
    holding.ownerFrom = generation_;
}

void MarketDepthBook::retire(QuoteLevel2Ptr quote, std::uint64_t from) {
    // No result made while the quote was a level's: none refers to it (a
    // book that is never refreshed keeps nothing).
    if (!quote || from == generation_) {
        return;
    }
    retired_.emplace_back(generation_, std::move(quote));
}

void MarketDepthBook::clearSide(Side& side) {
    for (Holding& holding : side.holdings) {
        retire(std::move(holding.owner), holding.ownerFrom);
    }
    side.slots.clear();
    side.holdings.clear();
    side.closed = 0;
    side.freeSlots.clear();
    side.array.clear();
    side.dictionary.clear();
}

void MarketDepthBook::close(Side& side, std::uint32_t at) {
    Slot& slot = side.slots[at];
    if (!slot.isDeleted) {
        slot.isDeleted = true;
        ++side.closed;
    }
}

void MarketDepthBook::dropClosed(Side& side) {
    std::vector<std::uint32_t>& array = side.array;
    std::size_t kept = 0;
    for (const std::uint32_t at : array) {
        Slot& slot = side.slots[at];
        if (!slot.isDeleted) {
            array[kept++] = at;
            continue;
        }
        slot = Slot();
        Holding& holding = side.holdings[at];
        retire(std::move(holding.owner), holding.ownerFrom);
        holding = Holding();
        side.freeSlots.push_back(at);
    }
    array.resize(kept);
    side.closed = 0;
}

std::uint32_t MarketDepthBook::addLevel(QuoteLevel2Ptr quote, bool bid, bool createdFromOrder,
                                        OrderType orderType) {
    Side& side = bid ? bids_ : asks_;
    std::uint32_t at = 0;
    if (!side.freeSlots.empty()) {
        at = side.freeSlots.back();
        side.freeSlots.pop_back();
    } else {
        at = static_cast<std::uint32_t>(side.slots.size());
        side.slots.emplace_back();
        side.holdings.emplace_back();
    }
    Slot& slot = side.slots[at];
    slot.isDeleted = false;
    slot.createdFromOrder = createdFromOrder;
    side.holdings[at].orderType = orderType;
    setQuote(side, at, std::move(quote));
    side.dictionary[slot.quote->quoteID] = at;
    side.array.push_back(at);
    return at;
}

bool MarketDepthBook::holdsOwnLevel(const std::string& key, const OwnLevel& where) const {
    const Side& side = where.bid ? bids_ : asks_;
    if (where.slot >= side.slots.size()) {
        return false;
    }
    // A market record closed under the same id took the level out and its
    // slot may serve another level by now.
    const Slot& slot = side.slots[where.slot];
    return slot.createdFromOrder && !slot.isDeleted && slot.quote && slot.quote->quoteID == key;
}

MDObject MarketDepthBook::arrayLevel(bool bid, std::size_t index) const {
    const Side& side = bid ? bids_ : asks_;
    const std::uint32_t at = side.array.at(index);
    const Slot& slot = side.slots[at];
    MDObject level(QuoteLevel2Ptr(QuoteLevel2Ptr(), slot.quote));
    level.isDeleted = slot.isDeleted;
    level.createdFromOrder = slot.createdFromOrder;
    level.orderType = side.holdings[at].orderType;
    return level;
}

bool MarketDepthBook::inDictionary(bool bid, const std::string& quoteID) const {
    return (bid ? bids_ : asks_).dictionary.contains(quoteID);
}

bool MarketDepthBook::mergeLevel2Quote(const QuoteLevel2Ptr& quote, const std::optional<SymbolID>& selected) {
    if (!quote || !selected || quote->symbolID.tradableID() != selected->tradableID()) {
        return false;
    }
    const bool bid = quote->side == Level2QuoteSide::bid;
    Side& side = bid ? bids_ : asks_;
    if (quote->isClosed) {
        if (const auto found = side.dictionary.find(quote->quoteID); found != side.dictionary.end()) {
            close(side, found->second);
            side.dictionary.erase(found);
        }
    } else if (const auto found = side.dictionary.find(quote->quoteID); found != side.dictionary.end()) {
        setQuote(side, found->second, quote);
    } else {
        addLevel(quote, bid);
    }
    needUpdate = true;
    return true;
}

bool MarketDepthBook::mergeLevel2Group(const QuoteLevel2Book& book, const std::optional<SymbolID>& selected) {
    if (!selected || !(book.symbolId == *selected)) {
        return false;
    }
    // The own levels outlive the market's: taken out before the sides are
    // emptied, put back after the new records.
    struct OwnCopy {
        std::string key;
        QuoteLevel2Ptr quote;
        OrderType orderType = OrderType::null;
    };
    std::vector<OwnCopy> own;
    own.reserve(ownOrders_.size());
    for (const auto& [key, where] : ownOrders_) {
        if (holdsOwnLevel(key, where)) {
            const Holding& holding = (where.bid ? bids_ : asks_).holdings[where.slot];
            own.push_back({key, holding.owner, holding.orderType});
        }
    }
    ownOrders_.clear();
    const auto fill = [this, &own](const std::vector<QuoteLevel2Ptr>& records, bool bid) {
        Side& side = bid ? bids_ : asks_;
        clearSide(side);
        side.slots.reserve(records.size() + own.size());
        side.holdings.reserve(records.size() + own.size());
        side.array.reserve(records.size() + own.size());
        side.dictionary.reserve(records.size() + own.size());
        for (const QuoteLevel2Ptr& record : records) {
            if (!record) {
                continue;
            }
            const auto known = side.dictionary.find(record->quoteID);
            const std::optional<std::uint32_t> previous =
                known != side.dictionary.end() ? std::optional<std::uint32_t>(known->second) : std::nullopt;
            addLevel(record, bid);
            if (previous) {
                // A repeated quote id: the later record stands for it.
                close(side, *previous);
            }
        }
    };
    fill(book.asks, false);
    fill(book.bids, true);
    for (OwnCopy& level : own) {
        const bool bid = level.quote->side == Level2QuoteSide::bid;
        ownOrders_[level.key] = {bid, addLevel(std::move(level.quote), bid, true, level.orderType)};
    }
    needUpdate = true;
    return true;
}

void MarketDepthBook::clearBook() {
    clearSide(asks_);
    clearSide(bids_);
    ownOrders_.clear();
}

void MarketDepthBook::rebuildOwnOrders(const std::vector<std::shared_ptr<const Order>>& orders,
                                       const std::shared_ptr<const SymbolInfo>& symbol,
                                       std::optional<std::int64_t> accountID, bool show) {
    for (const auto& [key, where] : ownOrders_) {
        if (!holdsOwnLevel(key, where)) {
            continue;
        }
        Side& side = where.bid ? bids_ : asks_;
        close(side, where.slot);
        // Only the level itself: a market record that happens to share the
        // id stays.
        if (const auto found = side.dictionary.find(key);
            found != side.dictionary.end() && found->second == where.slot) {
            side.dictionary.erase(found);
        }
    }
    ownOrders_.clear();
    if (!show) {
        return;
    }
    if (symbol && accountID) {
        const SymbolID& selected = symbol->symbolID();
        double lotSize = symbol->lotSizeDoubleValue();
        if (const auto& decimal = symbol->lotSize()) {
            lotSize = decimal->doubleValue();
        }
        for (const auto& order : orders) {
            if (!order || !order->symbolID || order->symbolID->routeID() != selected.routeID() ||
                order->symbolID->tradableID() != selected.tradableID() || order->accountID != *accountID) {
                continue;
            }
            const bool bid = order->isBuy();
            if (!bid && !order->isSell()) {
                continue;
            }
            auto quote = std::make_shared<QuoteLevel2>();
            quote->symbolID = *order->symbolID;
            quote->price = order->orderType == OrderType::stopLimit && order->price2Double() > 0
                               ? order->price2Double()
                               : order->priceDouble().value_or(std::nan(""));
            quote->date =
                std::chrono::duration_cast<std::chrono::milliseconds>(order->createdDate.time_since_epoch())
                    .count();
            if (const auto& amount = order->amountDouble(); amount && !std::isnan(*amount)) {
                quote->size = (*amount - order->filledAmountDouble()) * lotSize;
            }
            quote->source = "-";
            quote->isClosed = !order->isOpen;
            quote->quoteID = std::string(orderQuoteId) + std::to_string(order->orderID);
            quote->side = bid ? Level2QuoteSide::bid : Level2QuoteSide::ask;
            std::string key = quote->quoteID;
            const std::uint32_t at = addLevel(std::move(quote), bid, true, order->orderType);
            const auto [entry, added] = ownOrders_.try_emplace(std::move(key), OwnLevel{bid, at});
            if (!added) {
                // The same order twice: the later level stands for it.
                close(entry->second.bid ? bids_ : asks_, entry->second.slot);
                entry->second = {bid, at};
            }
        }
    }
    needUpdate = true;
}

bool MarketDepthBook::beginRefresh(double now) {
    if (now - lastUpdate < timeout || !needUpdate) {
        return false;
    }
    needUpdate = false;
    return true;
}

void MarketDepthBook::refreshSide(Side& side, const MDBookPricing& pricing, bool bid,
                                  std::vector<MDObject>& out, double& maxSize, std::int64_t& minTime,
                                  std::int64_t& maxTime) {
    const MDLevelOrder order(bid ? MDLevelOrder::Side::bid : MDLevelOrder::Side::ask, pricing.isSortedMd,
                             pricing.clientShowMode, pricing.position);
    // The price a level is shown at: an auction level's from the auction,
    // a market level's moved by the account's spread.
    const auto priceOf = [&pricing, bid](const Slot& slot) {
        const double quoted = slot.quote ? slot.price : std::nan("");
        if (slot.quote && slot.type == MDQuoteType::indicativeAuctionPrice) {
            return pricing.auctionPrice;
        }
        if (slot.createdFromOrder) {
            return quoted;
        }
        return bid ? quoted - pricing.bidShift : quoted + pricing.askShift;
    };
    const auto orderTypeOf = [&side](const Slot& slot, std::uint32_t at) {
        return slot.createdFromOrder ? side.holdings[at].orderType : OrderType::null;
    };
    // The closed levels go first (their slots go free). A walk then prices
    // the levels and checks their order. The last refresh left the side in
    // order and most changes keep it so: the check compares the head of two
    // neighbours' keys (rank and grid price) and makes their whole keys only
    // when the heads tie. A level out of order has the side sorted by whole
    // keys. A second walk aggregates and totals the levels into the copies.
    if (side.closed != 0) {
        dropClosed(side);
    }
    const std::vector<std::uint32_t>& array = side.array;
    const std::size_t count = array.size();
    const auto keyOf = [&order, &priceOf](const Slot& slot) {
        const MDLevelOrder::QuoteValues values = valuesOf(slot);
        return order.keyOf(priceOf(slot), slot.createdFromOrder, slot.quote, slot.quote ? &values : nullptr,
                           &slot.grid);
    };
    bool inOrder = true;
    std::uint32_t previousAt = 0;
    int previousGroup = 0;
    std::int64_t previousPrice = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t at = array[i];
        Slot& slot = side.slots[at];
        const double price = priceOf(slot);
        const bool priced = !std::isnan(price);
        // A price that is not a number never equals the one kept: no grid.
        if (price != slot.gridOf && priced) [[unlikely]] {
            slot.gridOf = price;
            slot.grid = MDLevelOrder::gridPrice(price);
        }
        if (!inOrder) {
            continue;
        }
        // The key's head as MDLevelOrder::keyOf makes it.
        const int rank = slot.type == MDQuoteType::indicativeAuctionPrice ? 0
                         : slot.type == MDQuoteType::forbiddenPrice       ? 3
                         : priced                                         ? 1
                                                                          : 2;
        const int group = rank * 2 + (priced ? 0 : 1);
        const std::int64_t onGrid = priced ? (bid ? ~slot.grid : slot.grid) : 0;
        if (i > 0) {
            if (group != previousGroup || onGrid != previousPrice) {
                inOrder = group > previousGroup || (group == previousGroup && onGrid > previousPrice);
            } else {
                inOrder = !(keyOf(slot) < keyOf(side.slots[previousAt]));
            }
        }
        previousAt = at;
        previousGroup = group;
        previousPrice = onGrid;
    }
    if (!inOrder) {
        sortKeys_.clear();
        sortKeys_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            sortKeys_.push_back({keyOf(side.slots[array[i]]), static_cast<std::uint32_t>(i)});
        }
        sortSide(side);
    }
    SideWalk walk(pricing, count, out);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t at = array[i];
        const Slot& slot = side.slots[at];
        walk.add(priceOf(slot), slot.createdFromOrder, orderTypeOf(slot, at), slot.quote, valuesOf(slot),
                 slot.grid);
    }
    walk.finish(maxSize, minTime, maxTime);
}

void MarketDepthBook::sortSide(Side& side) {
    // Equal keys keep their present order, so a refresh never reorders
    // levels the order cannot tell apart.
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.key < b.key) {
            return true;
        }
        if (b.key < a.key) {
            return false;
        }
        return a.at < b.at;
    });
    sortScratch_.clear();
    sortScratch_.reserve(side.array.size());
    for (const SortKey& entry : sortKeys_) {
        sortScratch_.push_back(side.array[entry.at]);
    }
    side.array.swap(sortScratch_);
}

std::shared_ptr<const MDBookResult> MarketDepthBook::computeBook(const MDBookPricing& pricing) {
    // The quotes retired before the oldest result still held was made are
    // out of every reader's reach.
    const std::optional<std::uint64_t> oldest = published_->oldestHeld();
    while (!retired_.empty() && (!oldest || retired_.front().first < *oldest)) {
        retired_.pop_front();
    }
    const std::uint64_t generation = ++generation_;
    // The result's level arrays go back to the book's keeping when its last
    // reader drops it.
    std::shared_ptr<MDBookResult> result(
        new MDBookResult, [published = published_, generation](MDBookResult* done) {
            published->release(generation, std::move(done->bids), std::move(done->asks));
            delete done;
        });
    published_->hold(generation);
    result->bids = published_->take();
    result->asks = published_->take();
    refreshSide(bids_, pricing, true, result->bids, result->maxSizeBid, result->minTimeBid,
                result->maxTimeBid);
    refreshSide(asks_, pricing, false, result->asks, result->maxSizeAsk, result->minTimeAsk,
                result->maxTimeAsk);
    return result;
}

} // namespace quantelo
