#include "info/scanners/ScannerCellTexts.h"

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

namespace quantelo::scannerCells {

std::shared_ptr<const SymbolInfo> cachedSymbol(const AlgorithmInfo& info,
                                               const ScannerCellServices& services) {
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

std::string twoDecimals(std::optional<double> value, const ScannerCellServices& services) {
    const bool plain =
        services.disableRegionalFormattingNumbers && services.disableRegionalFormattingNumbers();
    // Read for every cell: the user may switch the setting at any time.
    const std::string locale = plain ? std::string() : FormatType::currentLocale();
    return NumberFormatting::formatDouble(
        value, 2, 2, plain ? NumberFormatting::Locale() : NumberFormatting::Locale(locale));
}

} // namespace quantelo::scannerCells
