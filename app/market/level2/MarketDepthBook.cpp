#include "market/level2/MarketDepthBook.h"

#include "foundation/concurrency/Mutex.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/level2/MDOrderObject.h"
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

    // Back to the first level, nothing written.
    void restart() {
        out_.clear();
        kept_ = 0;
        hasPreviousGrid_ = false;
        previousGrid_ = 0;
        levelNumber_ = -1;
        cumulativeSize_ = cumulativeNotional_ = cumulativeCounter_ = maxSize_ = 0;
        minTime_ = std::numeric_limits<std::int64_t>::max();
        maxTime_ = 0;
        current_ = nullptr;
        currentAuction_ = false;
    }

    // The next level in display order, its quote's values and its sort key
    // (which holds its grid price). Inlined into the refresh's loops: called
    // for every level, its call and the reloads of the walk's running values
    // after it cost more than the work (a fifth of a refresh).
    [[gnu::always_inline]] void add(const MDObject& level, const MDLevelOrder::QuoteValues& quote,
                                    const MDLevelOrder::Key& key) {
        const bool own = level.createdFromOrder;
        if (!own && depthLimit_ != -1 && kept_ >= depthLimit_) {
            return;
        }
        const bool hasGrid = (key.group & 1) == 0;
        const bool samePrice = hasGrid && hasPreviousGrid_ && key.price == previousGrid_;
        const bool auction = quote.type == MDQuoteType::indicativeAuctionPrice;
        if (!own && aggregate_ && current_ && !current_->createdFromOrder && samePrice &&
            auction == currentAuction_) {
            current_->size += quote.size;
            current_->date = std::max(current_->date, quote.date);
        } else {
            // Within the room reserved for every level: the copies never move.
            current_ = &out_.emplace_back(level);
            currentAuction_ = auction;
            current_->size = quote.size;
            current_->date = quote.date;
            current_->totalSize = 0;
            current_->vwap = 0;
            current_->counterCcyValue = 0;
            current_->counterCcyTotal = 0;
            if (!samePrice) {
                ++levelNumber_;
            }
            current_->priceLevel = levelNumber_;
            hasPreviousGrid_ = hasGrid;
            previousGrid_ = key.price;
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
        for (Slot& slot : side->slots) {
            if (slot.owner) {
                quotes.push_back(std::move(slot.owner));
            }
        }
    }
    for (auto& [generation, quote] : retired_) {
        quotes.push_back(std::move(quote));
    }
    published_->adopt(std::move(quotes));
}

void MarketDepthBook::setQuote(Slot& slot, QuoteLevel2Ptr quote) {
    if (quote) {
        slot.values = {quote->price, quote->size, quote->date, quote->mdOrderId, quote->quoteType};
    } else {
        slot.values = {};
    }
    // Owning nothing: the level's copies never touch the quote's count.
    slot.level.quote = QuoteLevel2Ptr(QuoteLevel2Ptr(), quote.get());
    retire(std::exchange(slot.owner, std::move(quote)), slot.ownerFrom);
    slot.ownerFrom = generation_;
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
    for (Slot& slot : side.slots) {
        retire(std::move(slot.owner), slot.ownerFrom);
    }
    side.slots.clear();
    side.freeSlots.clear();
    side.array.clear();
    side.dictionary.clear();
}

std::uint32_t MarketDepthBook::addLevel(MDObject level, bool bid) {
    Side& side = bid ? bids_ : asks_;
    std::uint32_t at = 0;
    if (!side.freeSlots.empty()) {
        at = side.freeSlots.back();
        side.freeSlots.pop_back();
    } else {
        at = static_cast<std::uint32_t>(side.slots.size());
        side.slots.emplace_back();
    }
    Slot& slot = side.slots[at];
    QuoteLevel2Ptr quote = std::move(level.quote);
    slot.level = std::move(level);
    setQuote(slot, std::move(quote));
    side.dictionary[slot.level.quote->quoteID] = at;
    side.array.push_back(at);
    return at;
}

MarketDepthBook::Slot* MarketDepthBook::ownSlot(const std::string& key, const OwnLevel& where) {
    Side& side = where.bid ? bids_ : asks_;
    if (where.slot >= side.slots.size()) {
        return nullptr;
    }
    // A market record closed under the same id took the level out and its
    // slot may serve another level by now.
    Slot& slot = side.slots[where.slot];
    const MDObject& level = slot.level;
    return level.createdFromOrder && !level.isDeleted && level.quote && level.quote->quoteID == key ? &slot
                                                                                                    : nullptr;
}

const MDObject& MarketDepthBook::arrayLevel(bool bid, std::size_t index) const {
    const Side& side = bid ? bids_ : asks_;
    return side.slots[side.array.at(index)].level;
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
            side.slots[found->second].level.isDeleted = true;
            side.dictionary.erase(found);
        }
    } else if (const auto found = side.dictionary.find(quote->quoteID); found != side.dictionary.end()) {
        setQuote(side.slots[found->second], quote);
    } else {
        addLevel(MDObject(quote), bid);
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
    std::vector<std::pair<std::string, MDObject>> own;
    own.reserve(ownOrders_.size());
    for (const auto& [key, where] : ownOrders_) {
        if (const Slot* slot = ownSlot(key, where)) {
            MDObject level = slot->level;
            level.quote = slot->owner;
            own.emplace_back(key, std::move(level));
        }
    }
    ownOrders_.clear();
    const auto fill = [this, &own](const std::vector<QuoteLevel2Ptr>& records, bool bid) {
        Side& side = bid ? bids_ : asks_;
        clearSide(side);
        side.slots.reserve(records.size() + own.size());
        side.array.reserve(records.size() + own.size());
        side.dictionary.reserve(records.size() + own.size());
        for (const QuoteLevel2Ptr& record : records) {
            if (!record) {
                continue;
            }
            const auto known = side.dictionary.find(record->quoteID);
            const std::optional<std::uint32_t> previous =
                known != side.dictionary.end() ? std::optional<std::uint32_t>(known->second) : std::nullopt;
            addLevel(MDObject(record), bid);
            if (previous) {
                // A repeated quote id: the later record stands for it.
                side.slots[*previous].level.isDeleted = true;
            }
        }
    };
    fill(book.asks, false);
    fill(book.bids, true);
    for (auto& [key, level] : own) {
        const bool bid = level.quote->side == Level2QuoteSide::bid;
        ownOrders_[key] = {bid, addLevel(std::move(level), bid)};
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
        Slot* slot = ownSlot(key, where);
        if (!slot) {
            continue;
        }
        Side& side = where.bid ? bids_ : asks_;
        slot->level.isDeleted = true;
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
            const std::uint32_t at = addLevel(MDOrderObject(std::move(quote), order->orderType), bid);
            const auto [entry, added] = ownOrders_.try_emplace(std::move(key), OwnLevel{bid, at});
            if (!added) {
                // The same order twice: the later level stands for it.
                (entry->second.bid ? bids_ : asks_).slots[entry->second.slot].level.isDeleted = true;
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
    // One walk prices the levels and drops the deleted ones (their slots go
    // free). The last refresh left the side in order and most changes keep
    // it so: the same walk works out each level's sort key and aggregates,
    // until a level out of order shows the side needs its sort first (the
    // keys are then made for all and kept for the sort).
    std::vector<std::uint32_t>& array = side.array;
    SideWalk walk(pricing, array.size(), out);
    bool inOrder = true;
    MDLevelOrder::Key previous;
    std::size_t kept = 0;
    const std::size_t count = array.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t at = array[i];
        Slot& slot = side.slots[at];
        MDObject& level = slot.level;
        if (level.isDeleted) {
            level = MDObject();
            retire(std::move(slot.owner), slot.ownerFrom);
            side.freeSlots.push_back(at);
            continue;
        }
        const double quoted = level.quote ? slot.values.price : std::nan("");
        if (level.quote && slot.values.type == MDQuoteType::indicativeAuctionPrice) {
            level.price = pricing.auctionPrice;
        } else if (level.createdFromOrder) {
            level.price = quoted;
        } else {
            level.price = bid ? quoted - pricing.bidShift : quoted + pricing.askShift;
        }
        // A price that is not a number never equals the one kept: no grid.
        if (level.price != slot.gridOf && !std::isnan(level.price)) {
            slot.gridOf = level.price;
            slot.grid = MDLevelOrder::gridPrice(level.price);
        }
        array[kept] = at;
        ++kept;
        if (!inOrder) {
            continue;
        }
        const MDLevelOrder::Key key = order.keyOf(level, keyValues(slot), gridOf(slot));
        if (kept > 1 && key < previous) {
            inOrder = false;
            continue;
        }
        walk.add(level, slot.values, key);
        previous = key;
    }
    array.resize(kept);
    if (!inOrder) {
        sortKeys_.clear();
        sortKeys_.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            const Slot& slot = side.slots[array[i]];
            sortKeys_.push_back(
                {order.keyOf(slot.level, keyValues(slot), gridOf(slot)), static_cast<std::uint32_t>(i)});
        }
        sortSide(side);
        walk.restart();
        for (std::size_t i = 0; i < array.size(); ++i) {
            const Slot& slot = side.slots[array[i]];
            walk.add(slot.level, slot.values, sortKeys_[i].key);
        }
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
