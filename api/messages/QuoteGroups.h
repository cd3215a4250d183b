#pragma once

// Market-data details inside server messages: the day bar of an instrument,
// the answer to one kind of subscription, quote sources, supported history
// aggregations and the bar summary of a quote. Each record is created with
// these defaults, then filled by its group decoder.

#include "protocol/MarketDataEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// The day bar of an instrument. Every field absent until sent, which is not
// the same as a price of 0.
struct QuoteBarGroup {
    // Milliseconds since 1970 (UTC).
    std::optional<std::int64_t> timestamp;
    std::optional<double> open;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<double> prevClose;
    std::optional<double> ask;
    std::optional<double> bid;
    std::optional<double> price;
    std::optional<double> size;
    std::optional<double> askSize;
    std::optional<double> bidSize;
    // Raw number of the protocol's bar types.
    std::optional<std::int8_t> barsType;
    std::optional<std::int32_t> sessionType;
    std::optional<std::int64_t> ticks;
    // History answers: traded volume and the volumes of both sides.
    std::optional<double> volume;
    std::optional<double> bidVolume;
    std::optional<double> askVolume;
    // Raw trade operation type of a trade tick.
    std::optional<std::int8_t> tradeType;
    // Raw session period type; a negative value counts by its absolute value.
    std::optional<std::int8_t> sessionPeriodType;
    std::optional<std::int64_t> openInterest;
    // Buyer id in the high 16 bits, seller id in the low 16 bits.
    std::optional<std::int32_t> sourceBuyerSellerId;
    // Quote sequence number and time of the newest data.
    std::optional<std::uint16_t> subID;
    std::optional<std::int64_t> subIDDate;
};

// The bar summary of a quote. Declared by the protocol; nothing fills it yet.
struct QuoteInfo {
    double open = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    std::int64_t volume = 0;
    std::int64_t ticksPostMarket = 0;
    double settlementPrice = 0;
    double openPreMarket = 0;
    double closePostMarket = 0;
    std::int8_t sessionPeriodType = 0;
    double highGeneral = 0;
    double lowGeneral = 0;
    std::int8_t barsType = 0;
    std::int64_t ticks = 0;
    std::int64_t ticksPreMarket = 0;
};

// The server's answer for one kind of market-data subscription.
struct SubscribeResponseGroup {
    std::int64_t groupId = 0;
    KXSubscriptionStatus status = KXSubscriptionStatus::ok;
    KXSubscriptionType subscriptionType = KXSubscriptionType::none;
    bool enableSnapshot = false;
};

// One quote source of a route.
struct SourceGroup {
    std::string source;
    std::int16_t sourceID = 0;
    std::string extSourceID;
};

// One history aggregation that a cluster node supports; raw numbers.
struct SupportedAggregationsGroup {
    std::optional<std::int8_t> aggregationType;
    std::optional<std::int8_t> period;
    std::optional<std::int32_t> value;
    std::optional<std::int16_t> historyPeriodType;
};

} // namespace quantelo
