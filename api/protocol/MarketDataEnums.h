#pragma once

// The enumerations of market data: level 2 price kinds, price change direction, subscription periodicity,
// kinds and answers, and the high/low scanner's events.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The kind of a depth-of-market price.
enum class MDQuoteType : std::int8_t {
    none = 0,
    indicativeAuctionPrice = 1,
    forbiddenPrice = 2,
};
QUANTELO_PROTOCOL_ENUM(MDQuoteType)

// The direction of the last price change.
enum class QuoteGrowthType : std::int64_t {
    undefined = 0,
    equal = 1,
    up = 2,
    down = 3,
};
QUANTELO_PROTOCOL_ENUM(QuoteGrowthType)

enum class SubscriptionPeriodicity : std::int64_t {
    incremental = 0,
    snapshot = 1,
};
QUANTELO_PROTOCOL_ENUM(SubscriptionPeriodicity)

// The kind of a quote subscription. The values are single bits, but each value
// names exactly one kind: a combination of bits is no case.
enum class KXSubscriptionType : std::uint32_t {
    none = 0,
    quoteLevel1 = 1,
    quoteLevel2 = 2,
    quoteLevel3 = 4,
    price = 16,
    idbm = 32,
};
QUANTELO_PROTOCOL_ENUM(KXSubscriptionType)

// The server's answer for one kind of a market-data subscription.
enum class KXSubscriptionStatus : std::int16_t {
    ok = -1,
    denied = 0,
    noSuchRoute = 1,
    noMuchPermission = 2,
    level1Denied = 3,
    level2Denied = 4,
    tradesDenied = 5,
    optionsDenied = 6,
};
QUANTELO_PROTOCOL_ENUM(KXSubscriptionStatus)

// The price event that put an instrument on the high/low scanner's list.
enum class HighLowType : std::int32_t {
    none = 0,
    touchHigh = 1,
    touchLow = 2,
    breakingHigh = 3,
    breakingLow = 4,
};
QUANTELO_PROTOCOL_ENUM(HighLowType)

} // namespace quantelo
