#include "theme/branding/QuoteInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<QuoteInfoData> kQuoteInfoDataRows[] = {
    {QuoteInfoData::empty, "EMPTY"},
    {QuoteInfoData::expirationDate, "EXPIRATION_DATE"},
    {QuoteInfoData::lastDate, "LAST_DATE"},
    {QuoteInfoData::lotSize, "LOT_SIZE"},
    {QuoteInfoData::symbol, "SYMBOL"},
    {QuoteInfoData::description, "DESCRIPTION"},
    {QuoteInfoData::symbolType, "SYMBOL_TYPE"},
    {QuoteInfoData::tradingExchange, "TRADING_EXCHANGE"},
    {QuoteInfoData::marketDataExchange, "MARKET_DATA_EXCHANGE"},
    {QuoteInfoData::askSize, "ASK_SIZE"},
    {QuoteInfoData::bidSize, "BID_SIZE"},
    {QuoteInfoData::lastSize, "LAST_SIZE"},
    {QuoteInfoData::askVenue, "ASK_VENUE"},
    {QuoteInfoData::bidVenue, "BID_VENUE"},
    {QuoteInfoData::lastVenue, "LAST_VENUE"},
    {QuoteInfoData::bid, "BID"},
    {QuoteInfoData::ask, "ASK"},
    {QuoteInfoData::change, "CHANGE"},
    {QuoteInfoData::changePercent, "CHANGE_PERCENT"},
    {QuoteInfoData::last, "LAST"},
    {QuoteInfoData::spread, "SPREAD"},
    {QuoteInfoData::volume, "VOLUME"},
    {QuoteInfoData::open, "OPEN"},
    {QuoteInfoData::high, "HIGH"},
    {QuoteInfoData::low, "LOW"},
    {QuoteInfoData::prevClose, "PREV_CLOSE"},
    {QuoteInfoData::ticks, "TICKS"},
    {QuoteInfoData::settlementPrice, "SETTLEMENT_PRICE"},
    {QuoteInfoData::prevSettlementPrice, "PREV_SETTLEMENT_PRICE"},
    {QuoteInfoData::indicativeAuctionPrice, "INDICATIVE_AUCTION_PRICE"},
    {QuoteInfoData::auctionEndTime, "AUCTION_END_TIME"},
    {QuoteInfoData::remainingQty, "REMAINING_QTY"},
    {QuoteInfoData::remainingQtySide, "REMAINING_QTY_SIDE"},
    {QuoteInfoData::totalBuyQty, "TOTAL_BUY_QTY"},
    {QuoteInfoData::totalSellQty, "TOTAL_SELL_QTY"},
    {QuoteInfoData::lastTradedTime, "LAST_TRADED_TIME"},
    {QuoteInfoData::lastUpdateTime, "LAST_UPDATE_TIME"},
    {QuoteInfoData::etbIndicator, "ETB_INDICATOR"},
    {QuoteInfoData::fiftyTwoWeekHighPrice, "FIFTY_TWO_WEEK_HIGH_PRICE"},
    {QuoteInfoData::fiftyTwoWeekLowPrice, "FIFTY_TWO_WEEK_LOW_PRICE"},
    {QuoteInfoData::dailyPriceRange, "DAILY_PRICE_RANGE"},
    {QuoteInfoData::averagePrice, "AVERAGE_PRICE"},
    {QuoteInfoData::code, "CODE"},
    {QuoteInfoData::openInterest, "OPEN_INTEREST"},
    {QuoteInfoData::dayHightOpenInterest, "DAY_HIGH_OPEN_INTEREST"},
    {QuoteInfoData::dayLowOpenInterest, "DAY_LOW_OPEN_INTEREST"},
    {QuoteInfoData::initiatorPrice, "INITIATOR_PRICE"},
    {QuoteInfoData::initiatorSize, "INITIATOR_SIZE"},
    {QuoteInfoData::initiatorType, "INITIATOR_TYPE"},
    {QuoteInfoData::currentSession, "CURRENT_SESSION"},
    {QuoteInfoData::symbolStatus, "SYMBOL_STATUS"},
    {QuoteInfoData::value, "VALUE"},
    {QuoteInfoData::auctionNumber, "AUCTION_NUMBER"},
    {QuoteInfoData::auctionStatus, "AUCTION_STATUS"},
    {QuoteInfoData::instrumentType, "INSTRUMENT_TYPE"},
    {QuoteInfoData::marketType, "MARKET_TYPE"},
    {QuoteInfoData::series, "SERIES"},
    {QuoteInfoData::symbolExtField, "SYMBOL_EXT_FIELD"},
    {QuoteInfoData::LPP, "LPP"},
    {QuoteInfoData::currentFundingRate, "CURRENT_FUNDING_RATE"},
    {QuoteInfoData::nextFundingSettlement, "NEXT_FUNDING_SETTLEMENT"},
    {QuoteInfoData::funding, "FUNDING"},
    {QuoteInfoData::countdown, "COUNTDOWN"},
};

constexpr auto kQuoteInfoDataRawValues = rawTextsInOrder(kQuoteInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<QuoteInfoData>::rawValues() noexcept {
    return kQuoteInfoDataRawValues;
}

} // namespace quantelo
