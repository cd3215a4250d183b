#include "cache/QuoteUpdateRules.h"

#include "messages/PriceMessages.h"
#include "messages/QuoteMessages.h"

#include <cmath>

namespace quantelo {

namespace {

template <typename T>
void merge(T& field, const std::optional<T>& value) {
    if (value) {
        field = *value;
    }
}

template <typename T>
void merge(std::optional<T>& field, const std::optional<T>& value) {
    if (value) {
        field = value;
    }
}

bool isNumber(double value) { return !std::isnan(value); }

void mergeDate(std::optional<Date>& field, const std::optional<std::int64_t>& milliseconds) {
    if (milliseconds) {
        field = dateFromMilliseconds(*milliseconds);
    }
}

void extendHigh(double& high, double value) {
    if (std::isnan(high)) {
        high = value;
    } else if (isNumber(value) && value > high) {
        high = value;
    }
}

void extendLow(double& low, double value) {
    if (std::isnan(low)) {
        low = value;
    } else if (isNumber(value) && value < low) {
        low = value;
    }
}

} // namespace

void QuoteUpdateRules::updateQuote(Quote& quote, const QuoteMessage& message, const Context& context) {
    if (!context.hasSymbol) {
        return;
    }
    quote.lastUpdate = dateFromMilliseconds(context.now);
    quote.subID = message.subID;
    if (message.bid) {
        quote.setRealBid(*message.bid);
    }
    merge(quote.bidSize, message.bidSize);
    if (message.ask) {
        quote.setRealAsk(*message.ask);
    }
    merge(quote.askSize, message.askSize);
    merge(quote.bidVenue, message.bidVenue);
    merge(quote.askVenue, message.askVenue);
    if (message.date) {
        quote.date = dateFromMilliseconds(*message.date);
    }
    if (std::isnan(quote.openAsk)) {
        quote.openAsk = quote.realAsk();
    }
    if (std::isnan(quote.openBid)) {
        quote.openBid = quote.realBid();
    }
    extendHigh(quote.highAsk, quote.realAsk());
    extendLow(quote.lowAsk, quote.realAsk());
    extendHigh(quote.highBid, quote.realBid());
    extendLow(quote.lowBid, quote.realBid());
    // A side counts a tick when the message carried it: a quote that only
    // moves the ask leaves the bid's count alone.
    if (message.ask && isNumber(quote.realAsk())) {
        quote.incrementTickCount(QuoteBarType::ask);
    }
    if (message.bid && isNumber(quote.realBid())) {
        quote.incrementTickCount(QuoteBarType::bid);
    }
    if (!message.symbolId || !context.dayBarUpdateMode) {
        return;
    }
    if (!(*context.dayBarUpdateMode && context.barType == QuoteBarType::trade)) {
        updateLastFromBidAsk(quote, context.barType);
    }
}

void QuoteUpdateRules::updateLastFromBidAsk(Quote& quote, std::optional<QuoteBarType> barType) {
    if (!barType) {
        return;
    }
    switch (*barType) {
    case QuoteBarType::bid:
        if (!quote.correctLastPrice) {
            quote.setLastPrice(quote.realBid());
        }
        if (isNumber(quote.realBid())) {
            quote.incrementTickCount(QuoteBarType::trade);
        }
        if (!quote.correctLastSize) {
            quote.lastSize = quote.bidSize;
        }
        break;
    case QuoteBarType::ask:
        if (!quote.correctLastPrice) {
            quote.setLastPrice(quote.realAsk());
        }
        if (isNumber(quote.realAsk())) {
            quote.incrementTickCount(QuoteBarType::trade);
        }
        if (!quote.correctLastSize) {
            quote.lastSize = quote.askSize;
        }
        break;
    case QuoteBarType::askBid:
        if (!quote.correctLastPrice) {
            quote.setLastPrice((quote.realBid() + quote.realAsk()) * 0.5);
        }
        if (isNumber(quote.realBid()) && isNumber(quote.realAsk())) {
            quote.incrementTickCount(QuoteBarType::trade);
        }
        if (!quote.correctLastSize) {
            quote.lastSize = (quote.bidSize + quote.askSize) * 0.5;
        }
        break;
    case QuoteBarType::trade:
    case QuoteBarType::null: break;
    }
}

void QuoteUpdateRules::updateQuote(Quote& quote, const Level3QuoteMessage& trade, const Context& context) {
    if (trade.symbolId && context.dayBarUpdateMode == false) {
        if (trade.size) {
            if (std::isnan(quote.volumeTotal)) {
                quote.volumeTotal = 0;
            }
            quote.volumeTotal += *trade.size;
        }
        if (trade.price) {
            if (std::isnan(quote.openTrade)) {
                quote.openTrade = *trade.price;
            }
            extendHigh(quote.highTrade, *trade.price);
            extendLow(quote.lowTrade, *trade.price);
        }
        mergeDate(quote.lastDate, trade.date);
        merge(quote.lastSize, trade.size);
        if (trade.price) {
            quote.setLastPrice(*trade.price);
        }
        merge(quote.lastVenue, trade.lastVenue);
        quote.correctLastPrice = true;
        quote.correctLastSize = true;
    }
    if (trade.price && isNumber(*trade.price)) {
        quote.incrementTickCount(QuoteBarType::trade);
    }
    merge(quote.openInterest, trade.openInterest);
    quote.tradeSubID = trade.subID;
    merge(quote.tradeSize, trade.size);
    merge(quote.tradePrice, trade.price);
    merge(quote.tradeDate, trade.date);
}

void QuoteUpdateRules::updateQuote(Quote& quote, const InstrumentPricesMessage& prices) {
    merge(quote.indicativeAuctionPrice, prices.indicativeAuctionPrice);
    merge(quote.tradedValue, prices.tradedValue);
    merge(quote.offExchangeValue, prices.offExchangeValue);
    merge(quote.offExchangeVolume, prices.offExchangeVolume);
    merge(quote.remainingQty, prices.remainingQty);
    merge(quote.remainingQtySide, prices.remainingQtySide);
    merge(quote.auctionEndTime, prices.auctionEndTime);
    merge(quote.totalBuyQty, prices.totalBuyQty);
    merge(quote.totalSellQty, prices.totalSellQty);
    merge(quote.lastTradedTime, prices.lastTradedTime);
    merge(quote.avgTradedPrice, prices.avgTradedPrice);
    merge(quote.auctionNumber, prices.auctionNumber);
    merge(quote.auctionStatus, prices.auctionStatus);
    merge(quote.initiatorType, prices.initiatorType);
    merge(quote.initiatorPrice, prices.initiatorPrice);
    merge(quote.initiatorQty, prices.initiatorQty);
    merge(quote.dayHighOpenInterest, prices.dayHighOpenInterest);
    merge(quote.dayLowOpenInterest, prices.dayLowOpenInterest);
    merge(quote.highExecBand, prices.highExecBand);
    merge(quote.lowExecBand, prices.lowExecBand);
    merge(quote.fundingRate, prices.fundingRate);
    merge(quote.markPrice, prices.markPrice);
    merge(quote.nextFundingTime, prices.nextFundingTime);
}

void QuoteUpdateRules::updateQuote(Quote& quote, const InstrumentDayPricesMessage& dayPrices,
                                   const Context& context) {
    if (!context.hasSymbol || !dayPrices.symbolId) {
        return;
    }
    const auto barType = dayPrices.instrumentBarType;
    const bool trade = barType == QuoteBarType::trade;
    if (trade) {
        merge(quote.volumeTotal, dayPrices.volume);
        merge(quote.fiftyTwoWeekHighPrice, dayPrices.fiftyTwoWeekHighPrice);
        merge(quote.fiftyTwoWeekLowPrice, dayPrices.fiftyTwoWeekLowPrice);
        merge(quote.openInterest, dayPrices.openInterest);
        merge(quote.settlementPrice, dayPrices.settlementPrice);
        merge(quote.lastVenue, dayPrices.lastVenue);
        merge(quote.referencePrice, dayPrices.referencePrice);
    }
    if (barType) {
        quote.setTickCount(dayPrices.ticks, *barType);
    }
    const bool ownBarType = barType && context.barType && *barType == *context.barType;
    if (dayPrices.prevSettlementPrice && ownBarType) {
        quote.prevSettlementPrice = *dayPrices.prevSettlementPrice;
    }
    // A non-trade day price derives the last price and size from bid and ask
    // once, even when it carries both (twice would count two trade ticks).
    const bool routeDerives = context.dayBarUpdateMode == false;
    bool derive = false;
    if (dayPrices.lastPrice) {
        if (trade) {
            if (isNumber(*dayPrices.lastPrice) || quote.correctLastPrice) {
                quote.correctLastPrice = true;
                quote.setLastPrice(*dayPrices.lastPrice);
            }
        } else if (!quote.correctLastPrice && routeDerives) {
            derive = true;
        }
    }
    if (dayPrices.lastSize) {
        if (trade) {
            if (isNumber(*dayPrices.lastSize) || quote.correctLastSize) {
                quote.correctLastSize = true;
                quote.lastSize = *dayPrices.lastSize;
            }
        } else if (!quote.correctLastSize && routeDerives) {
            derive = true;
        }
    }
    if (derive) {
        updateLastFromBidAsk(quote, context.barType);
    }
    if (barType == QuoteBarType::bid) {
        merge(quote.openBid, dayPrices.open);
        merge(quote.highBid, dayPrices.high);
        merge(quote.lowBid, dayPrices.low);
        merge(quote.prevCloseBid, dayPrices.previousClosePrice);
    } else if (trade) {
        merge(quote.openTrade, dayPrices.open);
        merge(quote.highTrade, dayPrices.high);
        merge(quote.lowTrade, dayPrices.low);
        merge(quote.prevCloseTrade, dayPrices.previousClosePrice);
    } else if (barType == QuoteBarType::ask) {
        merge(quote.openAsk, dayPrices.open);
        merge(quote.highAsk, dayPrices.high);
        merge(quote.lowAsk, dayPrices.low);
        merge(quote.prevCloseAsk, dayPrices.previousClosePrice);
    }
    if (ownBarType) {
        mergeDate(quote.lastDate, dayPrices.lastTradeDate);
    }
}

} // namespace quantelo
