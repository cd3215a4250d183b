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

namespace quantelo {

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

void MarketDepthBook::priceSide(std::vector<std::shared_ptr<MDObject>>& side, const MDBookPricing& pricing,
                                bool bid) {
    for (const auto& level : side) {
        const double quoted = level->quote ? level->quote->price : std::nan("");
        if (level->isIndicativeAuctionPrice()) {
            level->price = pricing.auctionPrice;
        } else if (level->createdFromOrder) {
            level->price = quoted;
        } else {
            level->price = bid ? quoted - pricing.bidShift : quoted + pricing.askShift;
        }
    }
    side.erase(std::remove_if(side.begin(), side.end(), [](const auto& level) { return level->isDeleted; }),
               side.end());
    std::sort(side.begin(), side.end(),
              MDLevelOrder(bid ? MDLevelOrder::Side::bid : MDLevelOrder::Side::ask, pricing.isSortedMd,
                           pricing.clientShowMode, pricing.position));
}

void MarketDepthBook::aggregateSide(const std::vector<std::shared_ptr<MDObject>>& side,
                                    const MDBookPricing& pricing,
                                    std::vector<std::shared_ptr<const MDObject>>& out, double& maxSize,
                                    std::int64_t& minTime, std::int64_t& maxTime) const {
    // The value of a quote in the counter currency: in lots the notional
    // itself, else scaled by the worth of a tick; none without a tick group.
    std::optional<double> counterScale;
    if (pricing.symbol && pricing.symbol->isLotBased()) {
        counterScale = 1.0;
    } else if (pricing.symbol && pricing.symbol->defaultTickGroup() &&
               pricing.symbol->defaultTickGroup()->tickSize() != 0) {
        counterScale =
            pricing.symbol->defaultTickGroup()->tickCost() / pricing.symbol->defaultTickGroup()->tickSize();
    }
    out.clear();
    out.reserve(side.size());
    std::int64_t kept = 0;
    double previousPrice = std::nan("");
    std::int64_t levelNumber = -1;
    double cumulativeSize = 0;
    double cumulativeNotional = 0;
    double cumulativeCounter = 0;
    maxSize = 0;
    minTime = std::numeric_limits<std::int64_t>::max();
    maxTime = 0;
    std::shared_ptr<MDObject> current;
    const auto samePrice = [](double a, double b) {
        return !std::isnan(a) && !std::isnan(b) && MDLevelOrder::gridPrice(a) == MDLevelOrder::gridPrice(b);
    };
    // The current level goes out as a copy once nothing more merges into it.
    const auto flush = [&] {
        if (current) {
            out.push_back(current->clone());
        }
    };
    for (const auto& level : side) {
        const QuoteLevel2& quote = *level->quote;
        const bool own = level->createdFromOrder;
        if (!own && pricing.depthLimit != -1 && kept >= pricing.depthLimit) {
            continue;
        }
        if (!own && pricing.aggregate && current && !current->createdFromOrder &&
            samePrice(level->price, previousPrice) &&
            level->isIndicativeAuctionPrice() == current->isIndicativeAuctionPrice()) {
            current->size += quote.size;
            current->date = std::max(current->date, quote.date);
        } else {
            flush();
            current = level;
            current->size = quote.size;
            current->date = quote.date;
            current->totalSize = 0;
            current->vwap = 0;
            current->counterCcyValue = 0;
            current->counterCcyTotal = 0;
            if (!samePrice(current->price, previousPrice)) {
                ++levelNumber;
            }
            current->priceLevel = levelNumber;
            previousPrice = current->price;
        }
        if (!own) {
            maxTime = std::max(maxTime, quote.date);
            if (quote.date != -1 && quote.date < minTime) {
                minTime = quote.date;
            }
        }
        maxSize = std::max(maxSize, current->size);
        if (!own && !level->isIndicativeAuctionPrice() && !std::isnan(current->price)) {
            cumulativeSize += quote.size;
            cumulativeNotional += quote.size * quote.price;
            current->totalSize = cumulativeSize;
            current->vwap = cumulativeSize != 0 ? cumulativeNotional / cumulativeSize : 0;
            if (counterScale) {
                const double value = quote.size * quote.price * *counterScale;
                cumulativeCounter += value;
                current->counterCcyValue = value;
                current->counterCcyTotal = cumulativeCounter;
            }
        }
        ++kept;
    }
    flush();
}

MDBookResult MarketDepthBook::computeBook(const MDBookPricing& pricing) {
    priceSide(bidArray, pricing, true);
    priceSide(askArray, pricing, false);
    MDBookResult result;
    aggregateSide(bidArray, pricing, result.bids, result.maxSizeBid, result.minTimeBid, result.maxTimeBid);
    aggregateSide(askArray, pricing, result.asks, result.maxSizeAsk, result.minTimeAsk, result.maxTimeAsk);
    return result;
}

} // namespace quantelo
