/*
 * Passes the valuation's questions about a symbol on to its SymbolInfo, and from there to the
 * instrument, the cache's assets or the account's risk plan. The symbol must not be null, since it
 * is read unchecked, while a missing instrument or cache leads to a fallback answer.
 */
#include "stores/ValuedSymbol.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "trading/RiskPlanEntry.h"

namespace quantelo {

ValuedSymbol::ValuedSymbol(std::shared_ptr<const SymbolInfo> symbol, std::shared_ptr<const DataCache> cache)
    : symbol_(std::move(symbol)), cache_(std::move(cache)) {}

std::string ValuedSymbol::currency() const {
    const auto& instrument = symbol_->instrument();
    return instrument ? instrument->exp2 : std::string();
}

std::optional<std::int64_t> ValuedSymbol::quoteAssetID() const {
    // The asset is found by the name currency() gives; without a cache or a matching asset there
    // is no id.
    const auto asset = cache_ ? cache_->assetTypeNamed(currency()) : nullptr;
    return asset ? std::optional<std::int64_t>(asset->assetID) : std::nullopt;
}

std::int64_t ValuedSymbol::instrumentGroupID() const {
    const auto& instrument = symbol_->instrument();
    // -1 stands for no group when the symbol has no instrument.
    return instrument ? instrument->instrumentGroupID : -1;
}

bool ValuedSymbol::isOption() const { return symbol_->isOption(); }

OptionTradingStyle ValuedSymbol::optionTradingStyle() const {
    const auto& instrument = symbol_->instrument();
    // A symbol without an instrument answers future, so this value alone doesn't prove that an
    // instrument exists.
    return instrument ? instrument->optionTradingStyle : OptionTradingStyle::future;
}

double ValuedSymbol::lotSize() const { return symbol_->lotSizeDoubleValue(); }

double ValuedSymbol::priceMultiplier() const { return symbol_->pointCost(); }

double ValuedSymbol::ticksForPrice(double price) const { return symbol_->ticksForPrice(price); }

std::optional<ValuationRiskEntry> ValuedSymbol::riskEntry(std::int64_t accountID,
                                                          ProductType productType) const {
    const auto entries = symbol_->riskPlanEntries(accountID);
    // Entries are keyed by the numeric value of the product type, hence the cast.
    const auto found = entries.find(static_cast<std::int64_t>(productType));
    if (found == entries.end()) {
        return std::nullopt;
    }
    // An entry of another class, or a null one, makes the cast give nullptr and counts as no
    // entry.
    const auto* entry = dynamic_cast<const RiskPlanEntry*>(found->second.get());
    if (!entry) {
        return std::nullopt;
    }
    ValuationRiskEntry result;
    result.marginType = entry->marginType();
    result.marginMode = entry->marginMode();
    result.useSameCrossPriceforCloseOpen = entry->useSameCrossPriceforCloseOpen();
    return result;
}

} // namespace quantelo
