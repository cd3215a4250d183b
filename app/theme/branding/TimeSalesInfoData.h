#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>

namespace quantelo {

// The fields of the time and sales tape, by which the branding hides columns
// ("forbidden_timeSales_columns").
enum class TimeSalesInfoData : std::uint8_t {
    time,    // "TIME"
    price,   // "PRICE"
    size,    // "SIZE"
    source,  // "SOURCE"
    buyer,   // "BUYER"
    seller,  // "SELLER"
    side,    // "SIDE"
    bid,     // "BID"
    ask,     // "ASK"
    bidxAsk, // "BIDXASK"
    bidMPID, // "BIDMPID"
    askMPID, // "ASKMPID"
};

template <>
struct RawTextEnumTraits<TimeSalesInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

} // namespace quantelo
