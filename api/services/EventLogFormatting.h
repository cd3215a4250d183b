#pragma once

#include "foundation/numbers/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// A decimal of an event-log entry: "-" for no number; otherwise decimal style with
// the fraction digits, in the system's current locale with its grouping, or with
// "." and no grouping when regional formatting is switched off.
std::string formatEventLogDecimal(const std::optional<Decimal>& value, int minFractionDigits,
                                  int maxFractionDigits);

// An id as an entry shows it: its decimal text, or nothing below 1.
std::optional<std::string> eventLogIDText(std::int64_t id);

// The decimals a price of the symbol is written with: those of the tick group
// the price falls in, else of the default group, else 0.
int eventLogPricePrecision(const SymbolInfo& symbol, const Decimal& price);

} // namespace quantelo
