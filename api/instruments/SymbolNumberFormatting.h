#pragma once

#include "foundation/numbers/Decimal.h"

#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;
enum class OffsetType : int;
enum class OffsetSuffixFormatType;

// The number formats that need a symbol's tick groups, lot size and instrument.
namespace NumberFormatting {

// An offset of t ticks: in points (t times the default tick group's tick size,
// with its precision, then "" / " <points word>" / "p"), or as whole ticks (then
// "" / " <pips word>" / "t"). No value, not-a-number, a negative offset while
// hideNegative, or points for a symbol without a default tick group give "".
std::string formatPipsOrPoints(const std::optional<Decimal>& ticks, const SymbolInfo& symbol,
                               OffsetType offsetType, OffsetSuffixFormatType suffix, bool hideNegative);
std::string formatPipsOrPointsFromDouble(std::optional<double> ticks, const SymbolInfo& symbol,
                                         OffsetType offsetType, OffsetSuffixFormatType suffix,
                                         bool hideNegative);
// A volume of the ladder or market depth: in lots when the settings show lots and
// the instrument counts in lots; short ("1.2K") or with the lot-step decimals.
std::string formatDomQuantity(const SymbolInfo& symbol, bool isShort, double value);

} // namespace NumberFormatting

} // namespace quantelo
