#pragma once

#include <cstdint>

namespace quantelo {

// A history range: `koef` times `period` (a bar period code), for example
// 5 × 1440, five days.
struct PeriodDesc {
    std::int64_t period = 1440;
    std::int64_t koef = 1;

    friend bool operator==(const PeriodDesc&, const PeriodDesc&) = default;
};

} // namespace quantelo
