/*
 * Finds the funding-rate markup for a symbol by going from the narrowest match to the widest:
 * instrument, instrument group, plan default. It also turns raw markup type numbers into enum
 * cases, with an empty result for numbers it does not know.
 */
#include "trading/FundingRateMarkupPlan.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

#include <limits>

namespace quantelo {

std::optional<EFundingRateMarkupType> fundingRateMarkupTypeFromRaw(std::int32_t raw) {
    switch (raw) {
    case 0: return EFundingRateMarkupType::fixedPercent;
    case 1: return EFundingRateMarkupType::percentFromFundingRate;
    default: return std::nullopt;
    }
}

std::optional<FundingRateMarkupEntry> FundingRateMarkupPlan::entryForSymbol(const SymbolInfo& symbol) const {
    if (const auto& instrument = symbol.instrument()) {
        if (const auto found = instrumentIdByMarkupDictionary.find(instrument->instrumentID);
            found != instrumentIdByMarkupDictionary.end()) {
            return found->second;
        }
        const auto group = instrument->instrumentGroupID;
        // The map has 32-bit keys, so a wider id must not be cast: 4294967301 would wrap to 5 and
        // pick the markup of group 5.
        if (group >= std::numeric_limits<std::int32_t>::min() &&
            group <= std::numeric_limits<std::int32_t>::max()) {
            if (const auto found = instrumentGroupIdByMarkupDictionary.find(static_cast<std::int32_t>(group));
                found != instrumentGroupIdByMarkupDictionary.end()) {
                return found->second;
            }
        }
    }
    // Also reached without an instrument; the result is empty when the plan has no default.
    return defaultEntry;
}

} // namespace quantelo
