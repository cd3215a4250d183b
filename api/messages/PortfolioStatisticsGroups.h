#pragma once

// The entries of the portfolio investing statistics: returns by day, month and
// instrument, best and worst days, and the instrument weights of a portfolio
// model. Each record is created with these defaults, then filled by its group
// decoder. Dates are milliseconds since 1970 (UTC), as received.

#include "protocol/PortfolioEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>

namespace quantelo {

struct AbsoluteDayEntryGroup {
    double amount = 0.0;
    std::int64_t date = 0;
};

struct PercentDayEntryGroup {
    double percent = 0.0;
    std::int64_t date = 0;
};

struct PercentAbsoluteEntryGroup {
    double percent = 0.0;
    double amount = 0.0;
};

struct PercentAbsoluteDayEntryGroup {
    double percent = 0.0;
    double amount = 0.0;
    std::int64_t date = 0;
};

// A day's return in percent, marked as the best or the worst.
struct PercentDayTypeEntryGroup {
    std::optional<double> percent;
    std::optional<std::int64_t> date;
    std::optional<PortfolioStatisticType> type;
};

// A day's return as a percentage and an amount, marked as the best or the worst.
struct PercentAbsoluteDayTypeGroup {
    std::optional<double> percent;
    std::optional<double> amount;
    std::optional<std::int64_t> date;
    std::optional<PortfolioStatisticType> type;
};

// The return of one instrument on one route on one day; always names an
// instrument (the placeholder until set).
struct PercentInstrumentRouteDayEntryGroup {
    double percent = 0.0;
    std::int64_t date = 0;
    SymbolID symbolID;
};

// The statistics of one month.
struct PortfolioMonthlyStatisticGroup {
    std::optional<PercentAbsoluteEntryGroup> percentAbsoluteEntryGroup;
    std::optional<PercentAbsoluteDayTypeGroup> bestAbsoluteDayNameGroup;
    std::optional<PercentAbsoluteDayTypeGroup> worstAbsoluteDayNameGroup;
};

// The best and the worst day of one instrument.
struct PortfolioMonthlyInstrumentReturnStatisticEntryGroup {
    std::optional<SymbolID> symbolID;
    std::optional<PercentDayTypeEntryGroup> worstGroup;
    std::optional<PercentDayTypeEntryGroup> bestGroup;
};

// One instrument of a portfolio model and its weight in percent.
struct PortfolioModelInstrumentEntryGroup {
    std::optional<SymbolID> symbolID;
    std::optional<double> percent;
};

} // namespace quantelo
