#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The caption key of the case, which is also the identifier of its column in
// the tape; empty for a value that is no case.
std::string_view captionKey(TimeSalesInfoData value) noexcept;
// The caption in the display language.
std::string description(TimeSalesInfoData value);

} // namespace quantelo
