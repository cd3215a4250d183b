/*
 * Finds the trading context for a symbol or an operation and falls back to a shared empty one, so
 * callers of none() and of() get a non-null pointer. The empty context answers every question with
 * no, nothing or NaN, except for the rate of a currency to itself.
 */
#include "trading/TradingContext.h"

#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "trading/MarketOperation.h"

#include <limits>

namespace quantelo {

namespace {

class EmptyContext final : public TradingContext {
public:
    bool isReady() const override { return false; }
    bool isNetworkReachable() const override { return false; }
    bool isTradingUnlocked() const override { return false; }
    bool allowProtectiveOrders() const override { return false; }
    std::optional<std::int64_t> userID() const override { return std::nullopt; }
    double crossRate(const std::string& from, const std::string& to) const override {
        // NaN spreads through later arithmetic, so an unknown rate cannot pass for a real amount.
        return from == to ? 1.0 : std::numeric_limits<double>::quiet_NaN();
    }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t, const SymbolID&,
                                                            MarketOperationType) const override {
        return nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument&) const override { return nullptr; }
};

} // namespace

std::shared_ptr<const TradingContext> TradingContext::none() {
    // Never destroyed: records may be read on a library queue while the process exits.
    static const auto* empty = new std::shared_ptr<const TradingContext>(std::make_shared<EmptyContext>());
    return *empty;
}

std::shared_ptr<const TradingContext> TradingContext::of(const SymbolInfo* symbol) {
    if (symbol) {
        if (const auto& environment = symbol->fields().environment) {
            // The local shared_ptr keeps the context alive between the test and the return.
            if (auto context = environment->trading()) {
                return context;
            }
        }
    }
    return none();
}

std::shared_ptr<const TradingContext> TradingContext::of(const MarketOperation& operation) {
    // The raw pointer is needed only during this call; the result owns the context, not the
    // symbol.
    return of(operation.symbol().get());
}

} // namespace quantelo
