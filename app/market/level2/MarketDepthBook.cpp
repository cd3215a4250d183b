#include "market/level2/MarketDepthBook.h"

#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/level2/MDObject.h"
#include "market/level2/MDOrderObject.h"
#include "trading/Order.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace quantelo {

namespace {

// Copies of levels at addresses that never move, in chunks small enough to
// come from the heap's free lists (one block of a thousand levels would be
// mapped and unmapped at every refresh).
class LevelChunks {
public:
    const MDObject* add(const MDObject& level) {
        if (chunks_.empty() || chunks_.back().size() == chunks_.back().capacity()) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunk);
        }
        // Within its reserved room: the chunk never moves its levels.
        chunks_.back().push_back(level);
        return &chunks_.back().back();
    }

private:
    static constexpr std::size_t kChunk = 64;
    std::vector<std::vector<MDObject>> chunks_;
};

// The aggregation and totals of one side, level by level in display order,
// and the copies of the levels that go out. Market levels are copied into
// chunks the copies share, own levels each on its own (they are of their
// own kind): a refresh allocates once per chunk of market levels, not once
// a level.
class SideWalk {
public:
    SideWalk(const MDBookPricing& pricing, std::size_t levels)
        : depthLimit_(pricing.depthLimit), aggregate_(pricing.aggregate),
          block_(std::make_shared<LevelChunks>()) {
        // The value of a quote in the counter currency: in lots the notional
        // itself, else scaled by the worth of a tick; none without a tick
        // group.
        if (pricing.symbol && pricing.symbol->isLotBased()) {
            counterScale_ = 1.0;
        } else if (pricing.symbol && pricing.symbol->defaultTickGroup() &&
                   pricing.symbol->defaultTickGroup()->tickSize() != 0) {
            counterScale_ = pricing.symbol->defaultTickGroup()->tickCost() /
                            pricing.symbol->defaultTickGroup()->tickSize();
        }
        out_.reserve(levels);
    }

    // The next level in display order, with its sort key (which holds its
    // grid price).
    void add(MDObject& level, const MDLevelOrder::Key& key) {
        // The pricing walk made the level's copy of its quote's values.
        const MDObject::QuoteValues& quote = level.quoteValues;
        const bool own = level.createdFromOrder;
        if (!own && depthLimit_ != -1 && kept_ >= depthLimit_) {
            return;
        }
        const std::optional<std::int64_t> grid =
            (key.group & 1) == 0 ? std::optional<std::int64_t>(key.price) : std::nullopt;
        const bool samePrice = grid && previousGrid_ && *grid == *previousGrid_;
        const bool auction = quote.type == MDQuoteType::indicativeAuctionPrice;
        if (!own && aggregate_ && current_ && !current_->createdFromOrder && samePrice &&
            auction == currentAuction_) {
            current_->size += quote.size;
            current_->date = std::max(current_->date, quote.date);
        } else {
            flush();
            current_ = &level;
            currentAuction_ = auction;
            level.size = quote.size;
            level.date = quote.date;
            level.totalSize = 0;
            level.vwap = 0;
            level.counterCcyValue = 0;
            level.counterCcyTotal = 0;
            if (!samePrice) {
                ++levelNumber_;
            }
            level.priceLevel = levelNumber_;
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
            if (counterScale_) {
                const double value = quote.size * quote.price * *counterScale_;
                cumulativeCounter_ += value;
                current_->counterCcyValue = value;
                current_->counterCcyTotal = cumulativeCounter_;
            }
        }
        ++kept_;
    }

    void finish(std::vector<std::shared_ptr<const MDObject>>& out, double& maxSize, std::int64_t& minTime,
                std::int64_t& maxTime) {
        flush();
        out = std::move(out_);
        maxSize = maxSize_;
        minTime = minTime_;
        maxTime = maxTime_;
    }

private:
    // The current level goes out once nothing more merges into it.
    void flush() {
        if (!current_) {
            return;
        }
        if (current_->createdFromOrder) {
            out_.push_back(current_->clone());
        } else {
            out_.emplace_back(block_, block_->add(*current_));
        }
        current_ = nullptr;
    }

    std::int64_t depthLimit_;
    bool aggregate_;
    std::optional<double> counterScale_;
    std::shared_ptr<LevelChunks> block_;
    std::vector<std::shared_ptr<const MDObject>> out_;
    std::int64_t kept_ = 0;
    std::optional<std::int64_t> previousGrid_;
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

MarketDepthBook::MarketDepthBook() = default;

MarketDepthBook::~MarketDepthBook() = default;

void MarketDepthBook::addLevel(const std::shared_ptr<MDObject>& level, bool bid) {
    auto& dictionary = bid ? bidDictionary : askDictionary;
    auto& array = bid ? bidArray : askArray;
    dictionary[level->quote->quoteID] = level;
    array.push_back(level);
}

bool MarketDepthBook::mergeLevel2Quote(const QuoteLevel2Ptr& quote, const std::optional<SymbolID>& selected) {
    if (!quote || !selected || quote->symbolID.tradableID() != selected->tradableID()) {
        return false;
    }
    const bool bid = quote->side == Level2QuoteSide::bid;
    auto& dictionary = bid ? bidDictionary : askDictionary;
    if (quote->isClosed) {
        if (const auto found = dictionary.find(quote->quoteID); found != dictionary.end()) {
            found->second->isDeleted = true;
            dictionary.erase(found);
        }
    } else if (const auto found = dictionary.find(quote->quoteID); found != dictionary.end()) {
        found->second->quote = quote;
        found->second->quoteValues.from = nullptr;
    } else {
        addLevel(std::make_shared<MDObject>(quote), bid);
    }
    needUpdate = true;
    return true;
}

bool MarketDepthBook::mergeLevel2Group(const QuoteLevel2Book& book, const std::optional<SymbolID>& selected) {
    if (!selected || !(book.symbolId == *selected)) {
        return false;
    }
    bidArray.clear();
    askArray.clear();
    bidDictionary.clear();
    askDictionary.clear();
    const auto fill = [this](const std::vector<QuoteLevel2Ptr>& records, bool bid) {
        auto& dictionary = bid ? bidDictionary : askDictionary;
        auto& array = bid ? bidArray : askArray;
        array.reserve(records.size() + ownOrders.size());
        for (const QuoteLevel2Ptr& record : records) {
            if (!record) {
                continue;
            }
            auto level = std::make_shared<MDObject>(record);
            auto [at, added] = dictionary.try_emplace(record->quoteID, level);
            if (!added) {
                // A repeated quote id: the later record stands for it.
                at->second->isDeleted = true;
                at->second = level;
            }
            array.push_back(std::move(level));
        }
    };
    fill(book.asks, false);
    fill(book.bids, true);
    for (const auto& [key, level] : ownOrders) {
        addLevel(level, level->quote->side == Level2QuoteSide::bid);
    }
    needUpdate = true;
    return true;
}

void MarketDepthBook::clearBook() {
    askArray.clear();
    askDictionary.clear();
    bidArray.clear();
    bidDictionary.clear();
    ownOrders.clear();
}

void MarketDepthBook::rebuildOwnOrders(const std::vector<std::shared_ptr<const Order>>& orders,
                                       const std::shared_ptr<const SymbolInfo>& symbol,
                                       std::optional<std::int64_t> accountID, bool show) {
    for (const auto& [key, level] : ownOrders) {
        level->isDeleted = true;
        // Only the level itself: a market record that happens to share the
        // id stays.
        for (auto* dictionary : {&bidDictionary, &askDictionary}) {
            if (const auto found = dictionary->find(key);
                found != dictionary->end() && found->second.get() == level.get()) {
                dictionary->erase(found);
            }
        }
    }
    ownOrders.clear();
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
            auto level = std::make_shared<MDOrderObject>(std::move(quote));
            level->orderType = order->orderType;
            addLevel(level, bid);
            ownOrders[level->quote->quoteID] = std::move(level);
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

void MarketDepthBook::refreshSide(std::vector<std::shared_ptr<MDObject>>& side, const MDBookPricing& pricing,
                                  bool bid, std::vector<std::shared_ptr<const MDObject>>& out,
                                  double& maxSize, std::int64_t& minTime, std::int64_t& maxTime) {
    const MDLevelOrder order(bid ? MDLevelOrder::Side::bid : MDLevelOrder::Side::ask, pricing.isSortedMd,
                             pricing.clientShowMode, pricing.position);
    // One walk prices the levels, drops the deleted ones and works out each
    // level's sort key once. The last refresh left the side in order and
    // most changes keep it so: the same walk aggregates, until a level out
    // of order shows the side needs its sort first.
    sortKeys_.clear();
    sortKeys_.reserve(side.size());
    std::optional<SideWalk> walk(std::in_place, pricing, side.size());
    std::size_t kept = 0;
    const std::size_t count = side.size();
    for (std::size_t i = 0; i < count; ++i) {
        MDObject& level = *side[i];
        if (level.isDeleted) {
            continue;
        }
        const MDObject::QuoteValues* values = level.refreshQuoteValues();
        const double quoted = values ? values->price : std::nan("");
        if (values && values->type == MDQuoteType::indicativeAuctionPrice) {
            level.price = pricing.auctionPrice;
        } else if (level.createdFromOrder) {
            level.price = quoted;
        } else {
            level.price = bid ? quoted - pricing.bidShift : quoted + pricing.askShift;
        }
        if (kept != i) {
            side[kept] = std::move(side[i]);
        }
        sortKeys_.push_back({order.keyOf(level), static_cast<std::uint32_t>(kept)});
        if (walk && kept > 0 && sortKeys_[kept].key < sortKeys_[kept - 1].key) {
            walk.reset();
        }
        if (walk) {
            walk->add(level, sortKeys_[kept].key);
        }
        ++kept;
    }
    side.resize(kept);
    if (!walk) {
        sortSide(side);
        walk.emplace(pricing, side.size());
        for (std::size_t i = 0; i < side.size(); ++i) {
            walk->add(*side[i], sortKeys_[i].key);
        }
    }
    walk->finish(out, maxSize, minTime, maxTime);
}

void MarketDepthBook::sortSide(std::vector<std::shared_ptr<MDObject>>& side) {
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
    sortScratch_.reserve(side.size());
    for (const SortKey& entry : sortKeys_) {
        sortScratch_.push_back(std::move(side[entry.at]));
    }
    side.swap(sortScratch_);
    sortScratch_.clear();
}

MDBookResult MarketDepthBook::computeBook(const MDBookPricing& pricing) {
    MDBookResult result;
    refreshSide(bidArray, pricing, true, result.bids, result.maxSizeBid, result.minTimeBid,
                result.maxTimeBid);
    refreshSide(askArray, pricing, false, result.asks, result.maxSizeAsk, result.minTimeAsk,
                result.maxTimeAsk);
    return result;
}

} // namespace quantelo
