/*
 * Turns a scanner result into cell text: an instrument name, a two-decimal number or a price.
 * Prices, and names the result lacks, go through one symbol lookup in the data cache; both number
 * forms end in one shared formatter. No state is kept here between calls, so a symbol cached later
 * can change the next text.
 */
#include "info/scanners/ScannerCellTexts.h"

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

namespace quantelo::scannerCells {

std::shared_ptr<const SymbolInfo> cachedSymbol(const AlgorithmInfo& info,
                                               const ScannerCellServices& services) {
    // Calling an empty std::function throws, hence the test first; the local pointer keeps the
    // cache alive during the lookup.
    const auto cache = services.dataCache ? services.dataCache() : nullptr;
    return cache ? algorithmSymbol(info, *cache) : nullptr;
}

std::optional<std::string> instrumentName(const AlgorithmInfo& info, const ScannerCellServices& services) {
    if (!info.instrumentName.empty()) {
        return info.instrumentName;
    }
    if (const auto symbol = cachedSymbol(info, services)) {
        return symbol->fields().instrumentName;
    }
    return std::nullopt;
}

namespace {

std::string fixedDecimals(std::optional<double> value, int decimals, const ScannerCellServices& services) {
    // An unset member counts as regional formatting on.
    const bool plain =
        services.disableRegionalFormattingNumbers && services.disableRegionalFormattingNumbers();
    // Read for every cell: the user may switch the setting at any time.
    const std::string locale = plain ? std::string() : FormatType::currentLocale();
    return NumberFormatting::formatDouble(
        value, decimals, decimals, plain ? NumberFormatting::Locale() : NumberFormatting::Locale(locale));
}

} // namespace

std::string twoDecimals(std::optional<double> value, const ScannerCellServices& services) {
    return fixedDecimals(value, 2, services);
}

std::string priceDecimals(std::optional<double> value, const AlgorithmInfo& info,
                          const ScannerCellServices& services) {
    const auto symbol = cachedSymbol(info, services);
    // The band comes from the last price, not from the value printed: a change of 0.05 at a last
    // price of 250 gets the decimals of 250. Without a last price it is two, even with the symbol
    // cached.
    const int decimals = symbol && info.lastPrice ? symbol->pricePrecision(*info.lastPrice) : 2;
    return fixedDecimals(value, decimals, services);
}

} // namespace quantelo::scannerCells
