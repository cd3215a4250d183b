#pragma once

#include "foundation/numbers/Decimal.h"

#include <optional>
#include <string>

namespace quantelo {

// A decimal of an event-log entry: "-" for no number; otherwise decimal style with
// the fraction digits, in the system's current locale with its grouping, or with
// "." and no grouping when regional formatting is switched off.
std::string formatEventLogDecimal(const std::optional<Decimal>& value, int minFractionDigits,
                                  int maxFractionDigits);

} // namespace quantelo
