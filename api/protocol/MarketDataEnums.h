#pragma once

// The enumerations of market data: level 2 price kinds, price change direction, subscription periodicity and
// kinds.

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

} // namespace quantelo
