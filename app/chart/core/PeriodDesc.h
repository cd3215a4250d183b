#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// A history range: `koef` times `period` (a bar period code), for example
// 5 × 1440, five days.
struct PeriodDesc {
    std::int64_t period = 1440;
    std::int64_t koef = 1;

    // The display text: the unit's text ("chart.periods.day", plural with a
    // koef of 2 or more) with koef in its one placeholder; "NOT AVAILABLE"
    // for a unit outside minute, hour, day, week, month and year.
    std::string title() const;

    friend bool operator==(const PeriodDesc&, const PeriodDesc&) = default;
};

} // namespace quantelo
