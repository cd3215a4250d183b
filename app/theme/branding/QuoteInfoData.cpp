/*
 * Gives the quote fields two fixed texts each: the raw text that names the field in data, and the
 * key its caption is looked up by. Both tables are checked and turned into arrays by position
 * while compiling, so at run time a lookup by case is one index into a constant array. The raw
 * texts reach the templates of RawTextEnum.h (rawValue, fromRawValue, allCases and std::hash)
 * through rawValues(), while the caption keys stay in this file behind localizedKey(), whose
 * result description() hands to the translation. Nothing here changes at run time, so the
 * functions need no set-up and no order of calls.
 */
#include "theme/branding/QuoteInfoData.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

// Row i must hold the case whose underlying value is i: empty is row 0, changePercent row 18,
// countdown row 62. To insert a case in the middle of the enumeration, insert its row at the same
// place here and in the caption table below. The texts are matched exactly by fromRawValue, so
// changing one makes data written with the old text name no case. "EMPTY" is an ordinary raw text
// and gives QuoteInfoData::empty, whereas a text without characters matches no row.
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

// The length of the array is the number of rows, 63, not a count taken from the enumeration. A
// case added at the end of the enumeration therefore needs its row as well: without one the build
// still passes, rawValue gives an empty text for the case and allCases leaves it out.
constexpr auto kQuoteInfoDataRawValues = rawTextsInOrder(kQuoteInfoDataRows);

// The caption keys, in the same order (checked like the raw texts).
constexpr RawTextRow<QuoteInfoData> kQuoteInfoDataCaptionRows[] = {
    {QuoteInfoData::empty, "panel.detail.Empty"},
    {QuoteInfoData::expirationDate, "panel.watchlist.ExpirationDate"},
    {QuoteInfoData::lastDate, "panel.watchlist.Date"},
    {QuoteInfoData::lotSize, "panel.watchlist.ContractSize"},
    {QuoteInfoData::symbol, "panel.watchlist.Instrument"},
    {QuoteInfoData::description, "panel.watchlist.Descr"},
    {QuoteInfoData::symbolType, "panel.watchlist.Type"},
    {QuoteInfoData::tradingExchange, "common.trading.exchange"},
    {QuoteInfoData::marketDataExchange, "common.marketDataExchange"},
    {QuoteInfoData::askSize, "panel.watchlist.AskSize"},
    {QuoteInfoData::bidSize, "panel.watchlist.BidSize"},
    {QuoteInfoData::lastSize, "panel.watchlist.LastSize"},
    {QuoteInfoData::askVenue, "panel.watchlist.AskVenue"},
    {QuoteInfoData::bidVenue, "panel.watchlist.BidVenue"},
    {QuoteInfoData::lastVenue, "panel.watchlist.LastVenue"},
    {QuoteInfoData::bid, "panel.watchlist.Bid"},
    {QuoteInfoData::ask, "panel.watchlist.Ask"},
    {QuoteInfoData::change, "panel.watchlist.Change"},
    {QuoteInfoData::changePercent, "panel.watchlist.ChangePr"},
    {QuoteInfoData::last, "panel.watchlist.Last"},
    {QuoteInfoData::spread, "panel.watchlist.Spread"},
    {QuoteInfoData::volume, "panel.watchlist.Volume"},
    {QuoteInfoData::open, "panel.watchlist.Open"},
    {QuoteInfoData::high, "panel.watchlist.High"},
    {QuoteInfoData::low, "panel.watchlist.Low"},
    {QuoteInfoData::prevClose, "panel.watchlist.PreviousClose"},
    {QuoteInfoData::ticks, "panel.watchlist.Ticks"},
    {QuoteInfoData::settlementPrice, "panel.watchlist.SettlementPrice"},
    {QuoteInfoData::prevSettlementPrice, "panel.watchlist.PrevSettlementPrice"},
    {QuoteInfoData::indicativeAuctionPrice, "panel.watchlist.IndicativeAuctionPrice"},
    {QuoteInfoData::auctionEndTime, "panel.detail.auctionEndTime"},
    {QuoteInfoData::remainingQty, "panel.watchlist.remainingQty"},
    {QuoteInfoData::remainingQtySide, "panel.watchlist.remainingQtySide"},
    {QuoteInfoData::totalBuyQty, "panel.watchlist.totalBuyQty"},
    {QuoteInfoData::totalSellQty, "panel.watchlist.totalSellQty"},
    {QuoteInfoData::lastTradedTime, "panel.watchlist.lastTradedTime"},
    {QuoteInfoData::lastUpdateTime, "panel.watchlist.lastUpdateTime"},
    {QuoteInfoData::etbIndicator, "panel.Level2.etb"},
    {QuoteInfoData::fiftyTwoWeekHighPrice, "panel.watchlist.fiftyTwoWeekHighPrice"},
    {QuoteInfoData::fiftyTwoWeekLowPrice, "panel.watchlist.fiftyTwoWeekLowPrice"},
    {QuoteInfoData::dailyPriceRange, "panel.watchlist.dailyPriceRange"},
    {QuoteInfoData::averagePrice, "panel.watchlist.averagePrice"},
    {QuoteInfoData::code, "panel.watchlist.code"},
    {QuoteInfoData::openInterest, "panel.watchlist.openInterest"},
    {QuoteInfoData::dayHightOpenInterest, "panel.watchlist.dayHightOpenInterest"},
    {QuoteInfoData::dayLowOpenInterest, "panel.watchlist.dayLowtOpenInterest"},
    {QuoteInfoData::initiatorPrice, "panel.watchlist.initiatorPrice"},
    {QuoteInfoData::initiatorSize, "panel.watchlist.initiatorSize"},
    {QuoteInfoData::initiatorType, "panel.watchlist.initiatorType"},
    {QuoteInfoData::currentSession, "panel.watchlist.CurrentSession"},
    {QuoteInfoData::symbolStatus, "panel.watchlist.SymbolStatus"},
    {QuoteInfoData::value, "panel.marketDepth.value"},
    {QuoteInfoData::auctionNumber, "panel.watchlist.auctionNumber"},
    {QuoteInfoData::auctionStatus, "panel.watchlist.auctionStatus"},
    {QuoteInfoData::instrumentType, "panel.watchlist.instrumentType"},
    {QuoteInfoData::marketType, "panel.watchlist.marketType"},
    {QuoteInfoData::series, "panel.watchlist.series"},
    {QuoteInfoData::symbolExtField, "panel.watchlist.SymbolExtField"},
    {QuoteInfoData::LPP, "panel.watchlist.LPP"},
    {QuoteInfoData::currentFundingRate, "panel.watchlist.currentFundingRate"},
    {QuoteInfoData::nextFundingSettlement, "panel.watchlist.nextFundingSettlement"},
    {QuoteInfoData::funding, "panel.quoteInfo.funding"},
    {QuoteInfoData::countdown, "panel.quoteInfo.countdown"},
};

// The check for repeated texts applies here too, so two fields cannot share one caption key, even
// where the same wording would suit both; each needs a key of its own. This array takes its length
// from its own rows, independently of the raw texts, so a row missing at the end leaves a case
// that has a raw text but no caption key.
constexpr auto kQuoteInfoDataCaptionKeys = rawTextsInOrder(kQuoteInfoDataCaptionRows);

} // namespace

// The one link between this table and the templates of RawTextEnum.h. The size of the span decides
// which values count as cases there, and the place of a text in it is the value that fromRawValue
// casts back to the enumeration.
std::span<const std::string_view> RawTextEnumTraits<QuoteInfoData>::rawValues() noexcept {
    // The span only points at the array. It stays valid for the whole run because the array is a
    // constant at namespace scope and its texts are string literals.
    return kQuoteInfoDataRawValues;
}

std::string_view localizedKey(QuoteInfoData value) noexcept {
    // The underlying type is std::uint8_t, so the position is never negative and the upper bound
    // is the only check needed. QuoteInfoData::changePercent gives 18 and so
    // "panel.watchlist.ChangePr"; a value of 200 cast to the enumeration is past the 63 rows and
    // gives an empty key instead of a read outside the array.
    const auto position = static_cast<std::size_t>(value);
    return position < kQuoteInfoDataCaptionKeys.size() ? kQuoteInfoDataCaptionKeys[position]
                                                       : std::string_view{};
}

// Looks the caption up anew at each call and keeps no copy here. For a value that is no case, the
// empty key is what is passed on to localized().
std::string description(QuoteInfoData value) { return localized(localizedKey(value)); }

} // namespace quantelo
