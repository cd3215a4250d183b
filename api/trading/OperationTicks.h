#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// The instrument arithmetic the trading records use: prices and tick counts
// on the symbol's tick table, the quote's sides after a spread plan, the
// contract multiplier and the quantity text. One place, so the records read
// the instrument model through the same few calls.
namespace OperationTicks {

// A message double as the records keep it: a decimal rounded half away from
// zero to 10 places (NaN and infinities give NaN).
Decimal decimalFromMessage(double value);

// decimalFromMessage() with the double a record keeps beside it (the
// decimal's own double value). Made from one conversion: when rounding
// keeps the value, the decimal is the shortest text that reads back as the
// message's double, so that double is the decimal's double.
struct MessageNumber {
    Decimal decimal;
    double value = 0;
};
MessageNumber numberFromMessage(double value);

// The tick count of the price on the symbol's tick table; NaN stays NaN.
Decimal ticksOfPrice(const SymbolInfo& symbol, const Decimal& price);
// The price of a tick count; NaN stays NaN.
Decimal priceOfTicks(const SymbolInfo& symbol, const Decimal& ticks);
// The price `ticks` ticks away from the price.
Decimal shiftPriceByTicks(const SymbolInfo& symbol, const Decimal& price, const Decimal& ticks);

// The quote's ask and bid after the spread level of the account's spread
// plan (none: no account); NaN while the side has no price.
double askForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID);
double bidForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID);

// The quote's last price (NaN while unknown) and the tick directions of its
// bid, ask and last price.
double lastPrice(const SymbolInfo& symbol);
std::optional<std::int64_t> bidDirection(const SymbolInfo& symbol);
std::optional<std::int64_t> askDirection(const SymbolInfo& symbol);
std::optional<std::int64_t> lastDirection(const SymbolInfo& symbol);

// The money value of one price unit of one quantity unit: the symbol's lot
// size when it has one other than 0, else the unit cost of its default tick
// band (0 without one). Both are kept worked out: no division per call.
Decimal contractMultiplier(const SymbolInfo& symbol);
// The same as a double.
double contractMultiplierDouble(const SymbolInfo& symbol);

// The quantity as the symbol shows it, with "-" before a positive quantity
// of a sell unless `unsignedText`, in the locale (none: the number locale);
// none for no quantity.
std::optional<std::string> formatQuantity(const SymbolInfo& symbol, std::optional<double> quantity,
                                          MarketOperationType side, bool unsignedText,
                                          const std::optional<std::string>& locale);

// The text of a volume of the symbol: in lots when quantities are shown in
// lots and the symbol counts in lots, else in units (the symbol's quantity
// formatting, in the number locale); a negative volume (a delta) keeps its
// "-" unless `unsignedText`. Not a number gives "".
std::string formatVolumeText(const SymbolInfo& symbol, double volume, bool unsignedText);

} // namespace OperationTicks

} // namespace quantelo
