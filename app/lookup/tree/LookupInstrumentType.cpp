#include "lookup/tree/LookupInstrumentType.h"

#include "foundation/locale/LanguageSwitch.h"

#include <algorithm>
#include <array>

namespace quantelo {

namespace {

using Case = LookupInstrumentTypeCase;

const std::array<LookupInstrumentType, 14> kTypes{{
    {Case::forex, "forex", "panel.SymbolLookupDropDownForm.Forex"},
    {Case::equities, "equities", "panel.SymbolLookupDropDownForm.Equities"},
    {Case::futures, "futures", "panel.SymbolLookupDropDownForm.Futures"},
    {Case::options, "options", "panel.SymbolLookupDropDownForm.Options"},
    {Case::cfds, "cfds", "panel.SymbolLookupDropDownForm.CFDs"},
    {Case::forward, "forward", "panel.SymbolLookupDropDownForm.Forward"},
    {Case::indices, "indices", "panel.SymbolLookupDropDownForm.Indices"},
    {Case::crypto, "crypto", "panel.SymbolLookupDropDownForm.Crypto"},
    {Case::spreadbet, "spreadbet", "panel.SymbolLookupDropDownForm.Spreadbet"},
    {Case::bonds, "bonds", "panel.SymbolLookupDropDownForm.Bonds"},
    {Case::etf, "etf", "panel.SymbolLookupDropDownForm.ETF"},
    {Case::tbill, "tbill", "panel.SymbolLookupDropDownForm.TBill"},
    {Case::spot, "spot", "panel.SymbolLookupDropDownForm.Spot"},
    {Case::corporate, "corporate", "panel.SymbolLookupDropDownForm.Corporate"},
}};

const LookupInstrumentType* byCase(Case value) { return &kTypes[static_cast<std::size_t>(value)]; }

} // namespace

std::string LookupInstrumentType::name() const { return localized(nameKey); }

const LookupInstrumentType* LookupInstrumentType::forInstrumentType(KXInstrumentType type) {
    switch (type) {
    case KXInstrumentType::forex: return byCase(Case::forex);
    case KXInstrumentType::equities: return byCase(Case::equities);
    case KXInstrumentType::futures: return byCase(Case::futures);
    case KXInstrumentType::options: return byCase(Case::options);
    case KXInstrumentType::cfdEquities:
    case KXInstrumentType::cfdFutures: return byCase(Case::cfds);
    case KXInstrumentType::forward: return byCase(Case::forward);
    case KXInstrumentType::indices: return byCase(Case::indices);
    case KXInstrumentType::crypto: return byCase(Case::crypto);
    case KXInstrumentType::spteadbet: return byCase(Case::spreadbet);
    case KXInstrumentType::bond: return byCase(Case::bonds);
    case KXInstrumentType::exchangeTradedFund: return byCase(Case::etf);
    case KXInstrumentType::tBill: return byCase(Case::tbill);
    case KXInstrumentType::spot: return byCase(Case::spot);
    case KXInstrumentType::corporate: return byCase(Case::corporate);
    case KXInstrumentType::general:
    case KXInstrumentType::portfolio:
    case KXInstrumentType::unknown: return nullptr;
    }
    return nullptr;
}

std::vector<const LookupInstrumentType*>
LookupInstrumentType::lookupTypes(const std::set<KXInstrumentType>& types) {
    std::vector<const LookupInstrumentType*> result;
    for (const KXInstrumentType type : types) {
        const LookupInstrumentType* lookup = forInstrumentType(type);
        if (lookup != nullptr && std::find(result.begin(), result.end(), lookup) == result.end()) {
            result.push_back(lookup);
        }
    }
    std::sort(result.begin(), result.end(),
              [](const auto* a, const auto* b) { return a->lookupInstrumentType < b->lookupInstrumentType; });
    return result;
}

} // namespace quantelo
