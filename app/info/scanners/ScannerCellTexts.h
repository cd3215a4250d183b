#pragma once

#include "info/scanners/ScannerCellServices.h"
#include "instruments/AlgorithmInfo.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// What the two scanner tables' info makers share.
namespace scannerCells {

// The cached symbol of the result, or null.
std::shared_ptr<const SymbolInfo> cachedSymbol(const AlgorithmInfo& info,
                                               const ScannerCellServices& services);
// The result's name, else the cached symbol's instrument name; none without either.
std::optional<std::string> instrumentName(const AlgorithmInfo& info, const ScannerCellServices& services);
// Two decimals at least and at most: plain "." when regional formatting is
// off, else the user's locale; "-" without a number.
std::string twoDecimals(std::optional<double> value, const ScannerCellServices& services);
// A price of the result's instrument (or a change of it) with the decimals of
// the price's band of the cached symbol, as the instrument's other panels
// print it; two decimals without the symbol. Formatted as twoDecimals.
std::string priceDecimals(std::optional<double> value, const AlgorithmInfo& info,
                          const ScannerCellServices& services);

} // namespace scannerCells

} // namespace quantelo
