#pragma once

#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quantelo {

// A level 1 quote of a symbol. Prices are absent until the server sent them.
struct Quote {
    std::optional<double> ask;
    std::optional<double> bid;
    std::optional<double> last;
    double volume = 0;
    std::optional<double> dailyChange; // absent when unknown

    // ---- The live market data the quote store merges into the quote. Prices
    // and sizes are NaN while unknown; dates are milliseconds since 1970.
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    // Tick counts per price side (bid, trade, ask, askBid); absent until counted.
    struct TickCounts {
        std::array<std::optional<std::int64_t>, 4> counts{};
        std::optional<std::int64_t> get(QuoteBarType type) const {
            const auto index = slot(type);
            return index < counts.size() ? counts[index] : std::nullopt;
        }
        void set(QuoteBarType type, std::optional<std::int64_t> value) {
            if (const auto index = slot(type); index < counts.size()) {
                counts[index] = value;
            }
        }
        // One more tick: 1 when absent or negative.
        void count(QuoteBarType type) {
            const auto held = get(type);
            set(type, held && *held >= 0 ? *held + 1 : 1);
        }
        static std::size_t slot(QuoteBarType type) { return static_cast<std::size_t>(type); }
        friend bool operator==(const TickCounts&, const TickCounts&) = default;
    };

    // The symbol whose quote this is (in place of a reference to the symbol).
    SymbolID symbolID;
    double realBid = kNone;
    double bidSize = kNone;
    std::optional<std::int16_t> bidVenue;
    double openBid = kNone;
    double highBid = kNone;
    double lowBid = kNone;
    double prevCloseBid = kNone;
    double realAsk = kNone;
    double askSize = kNone;
    std::optional<std::int16_t> askVenue;
    double openAsk = kNone;
    double highAsk = kNone;
    double lowAsk = kNone;
    double prevCloseAsk = kNone;
    double lastPrice = kNone;
    double lastSize = kNone;
    std::optional<std::int16_t> lastVenue;
    std::optional<std::int64_t> lastDate;
    double tradePrice = kNone;
    double tradeSize = kNone;
    std::optional<std::int64_t> tradeDate;
    std::optional<std::uint16_t> tradeSubID;
    double openTrade = kNone;
    double highTrade = kNone;
    double lowTrade = kNone;
    double prevCloseTrade = kNone;
    double volumeTotal = kNone;
    std::optional<std::int64_t> openInterest;
    // True once a real trade (or a trade-based day price) set the last price
    // or size; until then they are derived from bid and ask.
    bool correctLastPrice = false;
    bool correctLastSize = false;
    TickCounts barTypeByTicks;
    std::optional<std::int64_t> date;
    // When the quote store last merged a level 1 quote (milliseconds since 1970).
    std::optional<std::int64_t> lastUpdate;
    std::uint16_t subID = 0;
    double settlementPrice = kNone;
    double prevSettlementPrice = kNone;
    double referencePrice = kNone;
    double fiftyTwoWeekHighPrice = kNone;
    double fiftyTwoWeekLowPrice = kNone;
    // Auction and statistics fields of the instrument price messages.
    std::optional<double> indicativeAuctionPrice;
    std::optional<double> tradedValue;
    std::optional<double> offExchangeValue;
    std::optional<double> offExchangeVolume;
    std::optional<double> remainingQty;
    std::optional<MarketOperationType> remainingQtySide;
    std::optional<std::string> auctionEndTime;
    std::optional<double> totalBuyQty;
    std::optional<double> totalSellQty;
    std::optional<std::int64_t> lastTradedTime;
    std::optional<double> avgTradedPrice;
    std::optional<std::int16_t> auctionNumber;
    std::optional<std::int16_t> auctionStatus;
    std::optional<std::int16_t> initiatorType;
    std::optional<double> initiatorPrice;
    std::optional<std::int64_t> initiatorQty;
    std::optional<std::int64_t> dayHighOpenInterest;
    std::optional<std::int64_t> dayLowOpenInterest;
    std::optional<double> highExecBand;
    std::optional<double> lowExecBand;
    std::optional<double> fundingRate;
    std::optional<double> markPrice;
    std::optional<std::int64_t> nextFundingTime;

    // The price at which a buy (ask) or a sell (bid) executes for an account of
    // the spread plan (-1 for none); NaN while the side has no price. Spread
    // levels are not applied yet: the plain side price is answered.
    double askPrice(std::int64_t spreadPlanID = -1) const {
        (void)spreadPlanID;
        return ask.value_or(std::numeric_limits<double>::quiet_NaN());
    }
    double bidPrice(std::int64_t spreadPlanID = -1) const {
        (void)spreadPlanID;
        return bid.value_or(std::numeric_limits<double>::quiet_NaN());
    }
};

} // namespace quantelo
