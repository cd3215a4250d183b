#pragma once

// The market data of one instrument on one route as a quote connection
// delivers it: the level 1 quote, entries and packages of the market depth
// (level 2) and the trades of the time-and-sales tape (level 3). Prices and
// sizes are as received; times are milliseconds since 1970 (UTC). An absent
// optional means the message did not carry the field.

#include "messages/IMessage.h"
#include "protocol/EnumForm.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class BaseInterval;

// Best bid and best ask with their sizes.
class QuoteMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    std::optional<double> bid;
    std::optional<double> ask;
    std::optional<double> bidSize;
    std::optional<double> askSize;
    std::optional<std::int64_t> date;
    // 0 when the message has none.
    std::uint16_t subID = 0;
    std::optional<std::int16_t> bidVenue;
    std::optional<std::int16_t> askVenue;
};

// One entry of the market depth on one side of the book. The quote store also
// makes entries of its own from a level 1 quote.
class Level2QuoteMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    std::optional<double> price;
    std::optional<double> size;
    std::optional<Level2QuoteSide> side;
    std::optional<std::string> source;
    std::string quoteId;
    std::optional<std::int64_t> date;
    // True when the server reports the entry as closed.
    std::optional<bool> isClosed;
    std::optional<std::int16_t> sourceID;
    std::optional<std::int32_t> numberOfOrders;
    // 0 when not sent.
    std::int64_t mdOrderId = 0;
    // -1 when not sent.
    std::int64_t prevMDOrderID = -1;
    std::optional<MDQuoteType> quoteType;
};

// Whether a depth package is a full picture of the book or carries changes.
enum class Level2GroupType : std::int8_t {
    incremental = 0,
    snapshot = 1,
};
QUANTELO_PROTOCOL_ENUM(Level2GroupType)

// Depth entries of one instrument, split by side. Every entry names the
// package's own instrument.
class Level2QuotePackageMessage : public IMessage {
public:
    Level2GroupType type = Level2GroupType::snapshot;
    std::optional<SymbolID> symbolId;
    // In the order received.
    std::vector<Level2QuoteMessage> bids;
    std::vector<Level2QuoteMessage> asks;
};

// One trade of the instrument as the quote feed reports it.
class Level3QuoteMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    std::optional<double> price;
    std::optional<double> size;
    std::optional<std::int64_t> date;
    std::optional<std::string> exchange;
    std::optional<TradeOperation> side;
    std::optional<std::int16_t> buyerID;
    std::optional<std::int16_t> sellerID;
    std::optional<std::int16_t> sourceID;
    std::optional<std::uint16_t> subID;
    std::optional<std::int16_t> lastVenue;
    std::optional<std::int64_t> openInterest;
};

// Two slots for one bar of loaded history; the history loader fills one of them.
class QuoteHolder {
public:
    std::shared_ptr<BaseInterval> info;
    // A bar of the ask side.
    std::shared_ptr<BaseInterval> askInfo;
};

} // namespace quantelo
