#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// Which price of a bar a calculation reads; close is every calculator's
// default.
enum class EPriceType : std::int64_t {
    open = 0,
    close = 1,
    high = 2,
    low = 3,
    median = 4,
    typical = 5,
    weight = 6,
};

// open, close, high, low, median, typical, weight.
inline constexpr std::array<EPriceType, 7> allPriceTypes{
    EPriceType::open,   EPriceType::close,   EPriceType::high,  EPriceType::low,
    EPriceType::median, EPriceType::typical, EPriceType::weight};

// The price type of a raw value; none outside 0 to 6.
std::optional<EPriceType> priceTypeFromRaw(std::int64_t raw);
// The localization key of the name and of the description.
const char* localizationKey(EPriceType type);
const char* descriptionKey(EPriceType type);
// The texts of those keys in the current language; a missing key shows itself.
std::string localizedName(EPriceType type);
std::string localizedDescription(EPriceType type);

} // namespace quantelo
