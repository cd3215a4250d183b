#pragma once

#include <cstdint>

namespace quantelo {

// The leverage of short positions of a risk-plan entry.
struct MarginLeverage {
    MarginLeverage() = default;
    explicit MarginLeverage(std::int16_t value) : leverageShort(value) {}
    std::int16_t leverageShort = 0;
};

} // namespace quantelo
