#pragma once

#include "session/stores/ValuationSources.h"

#include <memory>

namespace quantelo {

class DataCache;
class SymbolInfo;

// A symbol as the valuation engine reads it, over a published SymbolInfo and
// the cache that knows its assets. Every answer is read at the call; the
// symbol is immutable, so the adapter may be shared.
class ValuedSymbol final : public IValuedSymbol {
public:
    ValuedSymbol(std::shared_ptr<const SymbolInfo> symbol, std::shared_ptr<const DataCache> cache);

    std::string currency() const override;
    std::optional<std::int64_t> quoteAssetID() const override;
    std::int64_t instrumentGroupID() const override;
    bool isOption() const override;
    OptionTradingStyle optionTradingStyle() const override;
    double lotSize() const override;
    double priceMultiplier() const override;
    double ticksForPrice(double price) const override;
    std::optional<ValuationRiskEntry> riskEntry(std::int64_t accountID,
                                                ProductType productType) const override;

private:
    const std::shared_ptr<const SymbolInfo> symbol_;
    const std::shared_ptr<const DataCache> cache_;
};

} // namespace quantelo
