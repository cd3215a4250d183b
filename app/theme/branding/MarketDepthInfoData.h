#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The level 2 columns of the market depth table, by which the branding hides
// them ("forbidden_marketDepth_columns").
enum class MarketDepthInfoData : std::uint8_t {
    time,              // "TIME"
    price,             // "PRICE"
    size,              // "SIZE"
    source,            // "SOURCE"
    mpid,              // "MPID"
    totalSize,         // "TOTAL_SIZE"
    vwap,              // "VWAP"
    counterValue,      // "COUNTER_VALUE"
    counterTotalValue, // "COUNTER_TOTAL_VALUE"
    numberOfOrders,    // "NUMBER_OF_ORDERS"
};

template <>
struct RawTextEnumTraits<MarketDepthInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
