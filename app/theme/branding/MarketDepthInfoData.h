#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The caption key of the case, which is also the identifier of its column
// items; empty for a value that is no case.
std::string_view captionKey(MarketDepthInfoData value) noexcept;
// The caption in the display language.
std::string description(MarketDepthInfoData value);
// The raw value of the case whose caption key is exactly `key`; empty for any
// other text.
std::string_view rawValueForCaptionKey(std::string_view key) noexcept;

} // namespace quantelo
