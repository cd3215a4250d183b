#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quantelo {

class ISpreadLevel;
class SymbolInfo;

// The level 1 market data of one symbol: best bid and ask as received, the
// last trade, the day's statistics and the direction of the last change of
// bid, ask and last price.
//
// `realBid` and `realAsk` are the prices as the server sent them; the ask and
// bid shown to the user go through the account's spread level (see
// SpreadLevelSource) and are computed on demand. Unset numbers are NaN
// (doubles) or -1 (integers).
//
// A quote has no lock. The quote store writes its live quotes on the trade
// queue only and hands readers copies, published whole as
// shared_ptr<const Quote>; a published copy is never written again.
class Quote {
public:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    Quote();
    explicit Quote(std::weak_ptr<const SymbolInfo> symbol);

    // The owning symbol, held weakly.
    std::shared_ptr<const SymbolInfo> symbol() const { return symbol_.lock(); }
    void setSymbol(std::weak_ptr<const SymbolInfo> symbol) { symbol_ = std::move(symbol); }
    // Whether the quote's symbol is that record, without locking it.
    bool belongsTo(const std::shared_ptr<const SymbolInfo>& symbol) const {
        return !symbol_.owner_before(symbol) && !symbol.owner_before(symbol_);
    }

    // The three prices with a direction. Setting one runs the direction rule:
    // NaN clears the direction; after a NaN the direction stays as it is;
    // otherwise a rise gives +1, a fall -1 and an equal value keeps it.
    double realBid() const { return realBid_; }
    double realAsk() const { return realAsk_; }
    double lastPrice() const { return lastPrice_; }
    void setRealBid(double value) { assignWithDirection(realBid_, bidDirection_, value); }
    void setRealAsk(double value) { assignWithDirection(realAsk_, askDirection_, value); }
    void setLastPrice(double value) { assignWithDirection(lastPrice_, lastDirection_, value); }
    std::optional<int> bidDirection() const { return bidDirection_; }
    std::optional<int> askDirection() const { return askDirection_; }
    std::optional<int> lastDirection() const { return lastDirection_; }
    // Stored as given (the copy of a quote keeps them as they were).
    void setBidDirection(std::optional<int> value) { bidDirection_ = value; }
    void setAskDirection(std::optional<int> value) { askDirection_ = value; }
    void setLastDirection(std::optional<int> value) { lastDirection_ = value; }

    // --- Tick counters per bar type ---

    // The counter of the bar type, -1 when never counted.
    std::int64_t tickCount(QuoteBarType barType) const;
    // None removes the bar type.
    void setTickCount(std::optional<std::int64_t> count, QuoteBarType barType);
    // A missing or negative counter counts as 0.
    void incrementTickCount(QuoteBarType barType);
    // Whether the bar type has a counter.
    bool hasTickCount(QuoteBarType barType) const;

    // --- Prices under the account's spread level ---
    //
    // An absent account is looked up as -1. Without a symbol, an instrument or
    // a spread level the given ask (bid) comes back unchanged and unrounded;
    // with a level, the level's price rounded to the tick.
    double spreadAsk(std::optional<std::int64_t> accountID, double ask, double bid) const;
    double spreadBid(std::optional<std::int64_t> accountID, double ask, double bid) const;
    double askForAccount(std::optional<std::int64_t> accountID) const;
    double bidForAccount(std::optional<std::int64_t> accountID) const;
    // Both, with the symbol and its level looked up once: {bid, ask}.
    std::pair<double, double> bidAndAskForAccount(std::optional<std::int64_t> accountID) const;
    // The same with the level given (none: the real price).
    double askWithLevel(const ISpreadLevel* level) const;
    double bidWithLevel(const ISpreadLevel* level) const;
    double openAskWithLevel(const ISpreadLevel* level) const;
    double openBidWithLevel(const ISpreadLevel* level) const;
    double highAskWithLevel(const ISpreadLevel* level) const;
    double highBidWithLevel(const ISpreadLevel* level) const;
    double lowAskWithLevel(const ISpreadLevel* level) const;
    double lowBidWithLevel(const ISpreadLevel* level) const;

    // --- The price the instrument's bar type selects ---
    //
    // bid: the spread bid; ask: the spread ask; trade: the trade value;
    // askBid: the middle of spread ask and bid (the ask alone while the bid is
    // NaN); null, no symbol or no instrument: NaN.
    double barTypePrice(std::optional<std::int64_t> accountID, double ask, double bid, double trade) const;
    // The same for a given bar type from the current prices; null and trade
    // need no symbol.
    double priceForBarType(QuoteBarType barType, std::optional<std::int64_t> accountID) const;
    double currentPrice(std::int64_t accountID) const;
    double openPrice(std::optional<std::int64_t> accountID) const;
    double highPrice(std::optional<std::int64_t> accountID) const;
    double lowPrice(std::optional<std::int64_t> accountID) const;
    double prevClosePrice(std::optional<std::int64_t> accountID) const;
    // lastPrice - prevClosePrice; none while either is NaN.
    std::optional<double> change(std::optional<std::int64_t> accountID) const;
    // The change in per cent of the previous close; 0 for a previous close of 0.
    std::optional<double> changePercent(std::optional<std::int64_t> accountID) const;
    // The direction of the price the bar type selects; none without a symbol.
    std::optional<int> barDirection() const;
    // Ticks between the shown ask and bid; 0 without a symbol.
    double spreadInTicks(std::optional<std::int64_t> accountID) const;
    // ticks(to) - ticks(from); 0 without a symbol.
    double ticksBetween(double fromPrice, double toPrice) const;

    // --- Plain stored fields ---
    std::optional<double> highExecBand;
    std::optional<double> lowExecBand;
    double remainingQty = kNaN;
    std::string auctionEndTime;
    MarketOperationType remainingQtySide = MarketOperationType::null;
    double tradedValue = kNaN;
    double offExchangeVolume = kNaN;
    double offExchangeValue = kNaN;
    double totalBuyQty = kNaN;
    double totalSellQty = kNaN;
    std::int64_t lastTradedTime = -1;
    std::int16_t auctionNumber = -1;
    std::int16_t auctionStatus = -1;
    std::int16_t initiatorType = -1;
    double initiatorPrice = kNaN;
    std::int64_t initiatorQty = -1;
    std::int64_t openInterest = -1;
    std::int64_t dayHighOpenInterest = -1;
    std::int64_t dayLowOpenInterest = -1;
    std::optional<std::uint16_t> tradeSubID;
    std::optional<std::uint16_t> subID;
    std::int64_t tradeDate = -1;
    double tradeSize = kNaN;
    double tradePrice = kNaN;
    double bidSize = kNaN;
    double askSize = kNaN;
    // The time of the last quote message; the moment of creation at first.
    Date date;
    std::optional<Date> lastUpdate;
    std::optional<Date> lastDate;
    std::optional<double> time;
    double lastSize = kNaN;
    double volumeTotal = kNaN;
    double openBid = kNaN;
    double highBid = kNaN;
    double lowBid = kNaN;
    double prevCloseBid = kNaN;
    double openAsk = kNaN;
    double highAsk = kNaN;
    double lowAsk = kNaN;
    double prevCloseAsk = kNaN;
    double openTrade = kNaN;
    double highTrade = kNaN;
    double lowTrade = kNaN;
    double prevCloseTrade = kNaN;
    double crossPrice = kNaN;
    double prevSettlementPrice = kNaN;
    double settlementPrice = kNaN;
    double indicativeAuctionPrice = kNaN;
    double fiftyTwoWeekHighPrice = kNaN;
    double fiftyTwoWeekLowPrice = kNaN;
    double avgTradedPrice = kNaN;
    double referencePrice = kNaN;
    bool correctLastPrice = false;
    bool correctLastSize = false;
    std::optional<double> fundingRate;
    std::optional<double> markPrice;
    std::optional<std::int64_t> nextFundingTime;
    std::int16_t bidVenue = -1;
    std::int16_t askVenue = -1;
    std::int16_t lastVenue = -1;

private:
    static void assignWithDirection(double& field, std::optional<int>& direction, double value);
    double levelAsk(const ISpreadLevel* level, double ask, double bid) const;
    double levelBid(const ISpreadLevel* level, double ask, double bid) const;

    std::weak_ptr<const SymbolInfo> symbol_;
    double realBid_ = kNaN;
    double realAsk_ = kNaN;
    double lastPrice_ = kNaN;
    std::optional<int> bidDirection_;
    std::optional<int> askDirection_;
    std::optional<int> lastDirection_;
    // The counters of the bar types null … askBid in place, so that copying a
    // quote (once per market-data message) allocates nothing; a bar type out
    // of that range goes to the map.
    static constexpr std::size_t kBarTypeSlots = 5;
    std::array<std::int64_t, kBarTypeSlots> ticks_{};
    std::uint8_t ticksPresent_ = 0;
    std::map<QuoteBarType, std::int64_t> otherTicks_;
    static std::optional<std::size_t> tickSlot(QuoteBarType barType);
};

// A quote as readers on other threads receive it.
using QuoteSnapshot = std::shared_ptr<const Quote>;

} // namespace quantelo
