#pragma once

// The enumerations of an instrument's trading session: day parts, periods, sub-periods and allowed
// operations.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The part of the trading day a session period belongs to.
enum class TradeSessionDayPeriodType : std::int64_t {
    null = -1,
    preOpen = 0,
    main = 1,
    postClose = 2,
    beforeMarket = 3,
    afterMarket = 4,
};
QUANTELO_PROTOCOL_ENUM(TradeSessionDayPeriodType)

// A session period. Its cases take every raw value from -1 to 17, but not in
// declaration order.
enum class TradeSessionPeriodType : std::int64_t {
    null = -1,
    beforeMarketContinuous = 15,
    auctionPreOpen = 0,
    preOpenContinuous = 3,
    preCloseAuction = 4,
    preMainOpenAuction = 5,
    openAuction = 6,
    mainContinuous1 = 1,
    inBetweenClearing = 7,
    mainContinuous2 = 2,
    mainCloseAuction = 8,
    mainClearing = 9,
    settlementClearing = 10,
    postOpenAuction = 12,
    postContinuous = 14,
    postCloseAuction = 13,
    finalSettlementClearing = 11,
    afterMarketContinuous1 = 16,
    afterMarketContinuous2 = 17,
};
QUANTELO_PROTOCOL_ENUM(TradeSessionPeriodType)

// True for `null`, the open auction, both main continuous periods, the clearing
// in between, the main close auction and the main clearing.
bool isMainSessionPeriod(TradeSessionPeriodType type);
// True for the continuous periods before and after the market.
bool isExtendedHours(TradeSessionPeriodType type);

enum class TradeSessionSubPeriodType : std::int64_t {
    null = -1,
    auctionPreCross = 0,
    auctionFreeze = 1,
    continuous = 2,
    inBetweenClearing = 3,
    settlementClearing = 4,
};
QUANTELO_PROTOCOL_ENUM(TradeSessionSubPeriodType)

// The operations that a session status allows.
enum class TradeSessionAllowedOperationType : std::int64_t {
    null = -1,
    orderEntry = 0,
    modify = 1,
    cancel = 2,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(TradeSessionAllowedOperationType)

} // namespace quantelo
