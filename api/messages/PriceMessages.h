#pragma once

// The rest of a quote connection's market data: the day prices of an
// instrument with its day bar, the further live figures of an instrument
// (auction, traded totals, execution bands, funding), the answer to a quote
// subscription, the cross rates between assets and the answer to a snapshot
// request. Prices and sizes are as received; times from the wire are
// milliseconds since 1970 (UTC). An absent optional means the message did not
// carry the field.

#include "foundation/dates/DateUtils.h"
#include "messages/CommissionGroups.h"
#include "messages/IMessage.h"
#include "messages/QuoteGroups.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The day's prices of one instrument on one route.
class InstrumentDayPricesMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    std::optional<double> open;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> todayClosePrice;
    std::optional<double> previousClosePrice;
    // Number of ticks of the day.
    std::optional<std::int64_t> ticks;
    std::optional<double> volume;
    std::optional<std::int64_t> openInterest;
    std::optional<double> settlementPrice;
    std::optional<double> prevSettlementPrice;
    std::optional<double> lastPrice;
    std::optional<double> lastSize;
    std::optional<std::int64_t> lastTradeDate;
    // The venue of the last trade.
    std::optional<std::int16_t> lastVenue;
    // The price series the instrument's bars are built from.
    std::optional<QuoteBarType> instrumentBarType;
    // The day bar sent with the message.
    std::optional<QuoteBarGroup> quoteBarMessage;
    std::optional<double> fiftyTwoWeekHighPrice;
    std::optional<double> fiftyTwoWeekLowPrice;
    std::optional<double> referencePrice;
};

// Further live figures of one instrument on one route.
class InstrumentPricesMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    // Time of the figures; a decoded message always has one (0 when not sent).
    std::optional<std::int64_t> date;
    // The running auction's indicative price and volume.
    std::optional<double> indicativeAuctionPrice;
    std::optional<double> indicativeAccountVolume;
    std::optional<std::int64_t> lastTradedTime;
    std::optional<double> avgTradedPrice;
    std::optional<double> totalBuyQty;
    std::optional<double> totalSellQty;
    std::optional<std::int16_t> auctionNumber;
    std::optional<std::int16_t> auctionStatus;
    std::optional<std::int16_t> initiatorType;
    std::optional<double> initiatorPrice;
    std::optional<std::int64_t> initiatorQty;
    // The auction's end time as text; never an empty text.
    std::optional<std::string> auctionEndTime;
    std::optional<double> tradedValue;
    std::optional<double> offExchangeVolume;
    std::optional<double> offExchangeValue;
    std::optional<double> remainingQty;
    // The side of the remaining quantity.
    std::optional<MarketOperationType> remainingQtySide;
    std::optional<std::int64_t> dayHighOpenInterest;
    std::optional<std::int64_t> dayLowOpenInterest;
    // Upper and lower price limits of execution.
    std::optional<double> highExecBand;
    std::optional<double> lowExecBand;
    std::optional<double> fundingRate;
    std::optional<double> markPrice;
    std::optional<std::int64_t> nextFundingTime;
};

// The server's answer to one quote subscription request.
class SubscribeResponseMessage : public IMessage {
public:
    // Not sent by the server; left empty.
    std::optional<SymbolID> symbolID;
    // The number of the subscribe request answered.
    std::int64_t requestId = 0;
    // The delay of the quote data as the server gives it.
    std::int64_t quoteDelay = 0;
    bool isDataSource = false;
    // One result per subscribed kind of data, in the order received.
    std::vector<SubscribeResponseGroup> group;
    // The moment the answer was decoded.
    std::optional<Date> date;
};

// The current rates between pairs of assets.
class CrossRatesMessage : public IMessage {
public:
    std::vector<CrossRateGroup> crossRatesArray;
};

// One picture of an instrument's quote, in answer to a snapshot request. The
// instrument is kept as its two numbers.
class SnapshotMessage : public IMessage {
public:
    std::int64_t tradableInstrumentId = -1;
    std::int32_t routeID = -1;
    // The number of the snapshot request answered.
    std::int32_t requestID = -1;
    std::optional<double> realAsk;
    std::optional<double> realBid;
    std::optional<double> bidSize;
    std::optional<double> askSize;
    std::optional<double> lastSize;
    std::optional<double> lastPrice;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> volume;
    std::optional<double> prevClosePrice;
    // The moment the snapshot was decoded.
    std::optional<Date> date;
};

} // namespace quantelo
