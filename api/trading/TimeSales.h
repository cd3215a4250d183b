#pragma once

#include "protocol/OrderEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// Whether a row of the time and sales tape is a quote or a trade.
enum class TimeSalesType : std::int64_t {
    quote = 0,
    trade = 1,
};

// Where a trade printed against the quote of the moment.
enum class TimeSalesTradePresentType : std::int64_t {
    none = 0,
    aboveAsk = 1,
    atAsk = 2,
    atBid = 3,
    belowBid = 4,
    betweenSpread = 5,
};

// How a quote row's bid (or ask) moved against the previous quote row.
enum class TimeSalesQuotePresentType : std::int64_t {
    none = 0,
    upTick = 1,
    downTick = 2,
    quote = 3,
};

// The case of a raw value; none for any other value.
std::optional<TimeSalesType> timeSalesTypeFromRaw(std::int64_t raw);
std::optional<TimeSalesTradePresentType> timeSalesTradePresentTypeFromRaw(std::int64_t raw);
std::optional<TimeSalesQuotePresentType> timeSalesQuotePresentTypeFromRaw(std::int64_t raw);

// One row of an instrument's time and sales tape: a trade printed on the
// market or a level 1 quote, with the marks that tell the tape how to colour
// it. The time and sales panel makes and fills the rows; a plain value.
class TimeSales {
public:
    std::shared_ptr<const SymbolInfo> symbol;
    std::string symbolName;
    std::optional<std::string> time;
    double price = 0;
    double size = 0;
    int sizePrecision = 0;
    std::string source;
    std::string buyer;
    std::string seller;
    TradeOperation side = TradeOperation::null;
    bool showInLots = true;
    double bid = 0;
    double ask = 0;
    double bidSize = 0;
    double askSize = 0;
    std::optional<std::string> bidsMPID;
    std::optional<std::string> asksMPID;
    std::optional<std::string> bidxAskName;
    TimeSalesType type = TimeSalesType::trade;
    TimeSalesTradePresentType tradePresentType = TimeSalesTradePresentType::none;
    TimeSalesQuotePresentType bidPresentType = TimeSalesQuotePresentType::none;
    TimeSalesQuotePresentType askPresentType = TimeSalesQuotePresentType::none;

    // The prices differ by less than 1e-9; false without another row.
    bool isSamePrice(const TimeSales* other) const;
    // "time: 10:15:02 price:12.5, buyer:B1 seller:S2 side:buy" ("--" without
    // a time).
    std::string description() const;

    // Same price (isSamePrice), exactly the same quote figures and the same
    // marks; the instrument, time, size, venue, buyer, seller, side, the
    // participant ids and showInLots take no part.
    friend bool operator==(const TimeSales& a, const TimeSales& b);
};

} // namespace quantelo
