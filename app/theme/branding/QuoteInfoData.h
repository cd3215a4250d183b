#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// Every quote and instrument field the terminal can show for one instrument:
// the watchlist columns and the quote information items, by which the branding
// hides columns ("forbidden_watchlist_columns") and items ("forbidden_quote_info").
enum class QuoteInfoData : std::uint8_t {
    empty,                  // "EMPTY"
    expirationDate,         // "EXPIRATION_DATE"
    lastDate,               // "LAST_DATE"
    lotSize,                // "LOT_SIZE"
    symbol,                 // "SYMBOL"
    description,            // "DESCRIPTION"
    symbolType,             // "SYMBOL_TYPE"
    tradingExchange,        // "TRADING_EXCHANGE"
    marketDataExchange,     // "MARKET_DATA_EXCHANGE"
    askSize,                // "ASK_SIZE"
    bidSize,                // "BID_SIZE"
    lastSize,               // "LAST_SIZE"
    askVenue,               // "ASK_VENUE"
    bidVenue,               // "BID_VENUE"
    lastVenue,              // "LAST_VENUE"
    bid,                    // "BID"
    ask,                    // "ASK"
    change,                 // "CHANGE"
    changePercent,          // "CHANGE_PERCENT"
    last,                   // "LAST"
    spread,                 // "SPREAD"
    volume,                 // "VOLUME"
    open,                   // "OPEN"
    high,                   // "HIGH"
    low,                    // "LOW"
    prevClose,              // "PREV_CLOSE"
    ticks,                  // "TICKS"
    settlementPrice,        // "SETTLEMENT_PRICE"
    prevSettlementPrice,    // "PREV_SETTLEMENT_PRICE"
    indicativeAuctionPrice, // "INDICATIVE_AUCTION_PRICE"
    auctionEndTime,         // "AUCTION_END_TIME"
    remainingQty,           // "REMAINING_QTY"
    remainingQtySide,       // "REMAINING_QTY_SIDE"
    totalBuyQty,            // "TOTAL_BUY_QTY"
    totalSellQty,           // "TOTAL_SELL_QTY"
    lastTradedTime,         // "LAST_TRADED_TIME"
    lastUpdateTime,         // "LAST_UPDATE_TIME"
    etbIndicator,           // "ETB_INDICATOR"
    fiftyTwoWeekHighPrice,  // "FIFTY_TWO_WEEK_HIGH_PRICE"
    fiftyTwoWeekLowPrice,   // "FIFTY_TWO_WEEK_LOW_PRICE"
    dailyPriceRange,        // "DAILY_PRICE_RANGE"
    averagePrice,           // "AVERAGE_PRICE"
    code,                   // "CODE"
    openInterest,           // "OPEN_INTEREST"
    dayHightOpenInterest,   // "DAY_HIGH_OPEN_INTEREST"
    dayLowOpenInterest,     // "DAY_LOW_OPEN_INTEREST"
    initiatorPrice,         // "INITIATOR_PRICE"
    initiatorSize,          // "INITIATOR_SIZE"
    initiatorType,          // "INITIATOR_TYPE"
    currentSession,         // "CURRENT_SESSION"
    symbolStatus,           // "SYMBOL_STATUS"
    value,                  // "VALUE"
    auctionNumber,          // "AUCTION_NUMBER"
    auctionStatus,          // "AUCTION_STATUS"
    instrumentType,         // "INSTRUMENT_TYPE"
    marketType,             // "MARKET_TYPE"
    series,                 // "SERIES"
    symbolExtField,         // "SYMBOL_EXT_FIELD"
    LPP,                    // "LPP"
    currentFundingRate,     // "CURRENT_FUNDING_RATE"
    nextFundingSettlement,  // "NEXT_FUNDING_SETTLEMENT"
    funding,                // "FUNDING"
    countdown,              // "COUNTDOWN"
};

template <>
struct RawTextEnumTraits<QuoteInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

// The caption key of the case (its column header and item label); empty for a
// value that is no case.
std::string_view localizedKey(QuoteInfoData value) noexcept;
// The caption in the display language; a key without a translation shows as
// the key itself.
std::string description(QuoteInfoData value);

} // namespace quantelo
