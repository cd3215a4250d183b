/*
 * Rounds and formats amounts of an asset and resolves the symbols it is priced and traded by.
 * Formatting relies on the precision that setType derives from minChange, so minChange has to be
 * in place before that call. Symbol look-ups build on each other: symbol asks pricingSymbol, then
 * tradeSymbols, which itself uses pricingSymbol. Results are kept once found, while misses are
 * tried again.
 */
#include "accounts/AssetType.h"

#include "accounts/AccountLookups.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

constexpr double kNudge = 1e-10;

AssetType::SymbolPtr symbolFor(const AccountLookups& cache, const SymbolID& id) {
    return cache.symbolWithID(id);
}

// Returns a reference, so the fallback string is static and outlives the call.
const std::string& exchangeOf(const AssetType::SymbolPtr& symbol) {
    static const std::string none;
    return symbol && symbol->instrument() ? symbol->instrument()->tradingEx : none;
}

} // namespace

void AssetType::setType(KXAssetType type) {
    type_ = type;
    // With a minChange of 0 or less, precision and minChangeDN keep the values they had.
    if (minChange > 0) {
        precision = static_cast<std::int8_t>(Utils::decimalPlaces(minChange));
        minChangeDN = Decimal::fromDouble(minChange).rounded(10, Decimal::RoundingMode::plain);
    }
}

// Cuts toward zero rather than to the nearest: at precision 2, 1.239 gives 1.23 and -1.239 gives
// -1.23. The nudge makes up for binary storage: 0.29 * 100 comes out just under 29 and would
// otherwise be cut to 0.28.
double AssetType::roundToPrecision(double value) const {
    const double nudge = value >= 0 ? kNudge : -kNudge;
    const double factor = std::pow(10.0, precision);
    return std::trunc((value + nudge) * factor) / factor;
}

std::pair<std::optional<double>, std::string> AssetType::formatValue(std::optional<double> value,
                                                                     CurrencySymbolFormat format,
                                                                     bool roundToPrecisionFlag) const {
    if (!value || std::isnan(*value)) {
        return {std::nullopt, localized("nothing")};
    }
    double rounded = *value;
    if (roundToPrecisionFlag) {
        rounded = roundToPrecision(rounded);
    } else if (minChange > 0) {
        // Goes to the nearest multiple of minChange: 1.237 with a step of 0.05 is 24.74 steps, so
        // 25 steps, or 1.25.
        rounded = std::round(rounded / minChange) * minChange;
    }
    // Moves the value away from zero by the nudge and leaves 0 exact. The number returned beside
    // the text is this nudged one, so don't compare it for equality with the input.
    const double nudged = rounded > 0 ? rounded + kNudge : (rounded < 0 ? rounded - kNudge : 0.0);
    const std::string amount = NumberFormatting::formatFixed(nudged, precision);
    return {nudged, NumberFormatting::formatWithCurrency(name, format, amount)};
}

std::string AssetType::formattedText(std::optional<double> value, CurrencySymbolFormat format,
                                     bool roundToPrecisionFlag) const {
    return formatValue(value, format, roundToPrecisionFlag).second;
}

AssetType::SymbolPtr AssetType::pricingSymbol(const AccountLookups& cache) const {
    if (auto kept = pricingSymbol_.get()) {
        return kept;
    }
    if (!pricingSymbolID) {
        return nullptr;
    }
    SymbolPtr found = symbolFor(cache, *pricingSymbolID);
    if (!found) {
        // When the id itself finds nothing, the same tradable is tried on each route served by the
        // id's route, and the first hit wins. That hit is kept like a direct one, so the original
        // id is not tried again afterwards.
        const auto served = cache.routesServedBy(pricingSymbolID->routeID());
        for (const auto routeID : served) {
            const SymbolID candidate(routeID, pricingSymbolID->tradableID(), false, -1);
            if ((found = symbolFor(cache, candidate))) {
                break;
            }
        }
    }
    if (found) {
        pricingSymbol_.set(found);
    }
    return found;
}

std::optional<std::vector<AssetType::SymbolPtr>> AssetType::tradeSymbols(const AccountLookups& cache) const {
    if (auto kept = tradeSymbols_.get()) {
        return kept;
    }
    const auto pricing = pricingSymbol(cache);
    // Without a list of ids the pricing symbol stands in as the sole trade symbol. This answer is
    // not stored here, as pricingSymbol keeps its own result.
    if (!tradeSymbolsID) {
        if (!pricing) {
            return std::nullopt;
        }
        return std::vector<SymbolPtr>{pricing};
    }
    std::vector<SymbolPtr> symbols;
    // A symbol the cache does not hold yet (its instrument comes later) is
    // left out of this answer only: the list is kept once every one is there.
    bool complete = !pricingSymbolID || pricing;
    for (const auto& id : *tradeSymbolsID) {
        if (auto symbol = symbolFor(cache, id)) {
            symbols.push_back(std::move(symbol));
        } else {
            complete = false;
        }
    }
    // Compares pointers, not ids: the pricing symbol is added unless that very object is already
    // listed.
    if (pricing && std::find(symbols.begin(), symbols.end(), pricing) == symbols.end()) {
        symbols.push_back(pricing);
    }
    // Sorting comes before storing, so a kept list is already in order when later calls return it.
    sortByExchange(symbols);
    if (complete) {
        tradeSymbols_.set(symbols);
    }
    return symbols;
}

AssetType::SymbolPtr AssetType::symbol(const AccountLookups& cache) const {
    if (auto pricing = pricingSymbol(cache)) {
        return pricing;
    }
    const auto trade = tradeSymbols(cache);
    // The front is the symbol whose exchange comes first in text order, since tradeSymbols sorts
    // its list.
    return trade && !trade->empty() ? trade->front() : nullptr;
}

void AssetType::sortByExchange(std::vector<SymbolPtr>& symbols) {
    // Being stable, the sort leaves symbols of one exchange in the order of tradeSymbolsID, with
    // an added pricing symbol after them.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const SymbolPtr& a, const SymbolPtr& b) { return exchangeOf(a) < exchangeOf(b); });
}

} // namespace quantelo
