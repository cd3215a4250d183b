#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// What the label of a Fibonacci level shows; the raw values are the items of
// the format pop-up and the stored value.
enum class FibonacciDataFormat : int { none = 0, price = 1, percent = 2, pricePercent = 3 };

// The format stored as this number; none for a number outside 0 to 3.
inline std::optional<FibonacciDataFormat> fibonacciDataFormatFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<FibonacciDataFormat>(raw);
}

} // namespace quantelo
