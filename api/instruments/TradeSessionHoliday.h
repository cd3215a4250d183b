#pragma once

#include "instruments/TradeSessionPeriod.h"
#include "protocol/RouteEnums.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

// The calendar date of a holiday; a missing component is -1.
struct TradeSessionHolidayKey {
    int expDay = -1;
    int expMonth = -1;
    int expYear = -1;

    friend bool operator==(const TradeSessionHolidayKey&, const TradeSessionHolidayKey&) = default;
    std::size_t hash() const {
        std::size_t seed = std::hash<int>{}(expDay);
        seed ^= std::hash<int>{}(expMonth) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        seed ^= std::hash<int>{}(expYear) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// A day on which the regular schedule does not hold: closed, shortened, or
// traded with periods of its own.
struct TradeSessionHoliday {
    using PeriodPtr = std::shared_ptr<const TradeSessionPeriod>;

    std::string name;
    int expDay = 0;
    int expMonth = 0; // 1 to 12
    int expYear = 0;
    HolidaysDayType dayType = HolidaysDayType::notWorking;
    // Periods that replace the regular schedule on that day.
    std::vector<PeriodPtr> tradeSessionPeriods;
    PeriodPtr startTradingDaySessionPeriod;
    PeriodPtr endTradingDaySessionPeriod;
    PeriodPtr startMainSessionPeriod;
    PeriodPtr endMainSessionWithoutClearingPeriod;

    TradeSessionHolidayKey key() const { return {expDay, expMonth, expYear}; }
    // Later by year, then month, then day.
    bool isLaterThan(const TradeSessionHoliday& other) const {
        if (expYear != other.expYear) {
            return expYear > other.expYear;
        }
        if (expMonth != other.expMonth) {
            return expMonth > other.expMonth;
        }
        return expDay > other.expDay;
    }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::TradeSessionHolidayKey> {
    std::size_t operator()(const quantelo::TradeSessionHolidayKey& key) const noexcept { return key.hash(); }
};
