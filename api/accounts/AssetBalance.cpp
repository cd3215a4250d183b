/*
 * Works out the quantities, exchanges and money value of one holding. Nearly everything beyond the
 * plain quantities starts at assetType, which resolves the asset's name through the cache and
 * keeps what it finds; the type then leads to the pricing and trade symbols. The account is held
 * weakly, so methods that need it lock it first and have an answer ready for when it is gone.
 */
#include "accounts/AssetBalance.h"

#include "accounts/Account.h"
#include "accounts/AccountLookups.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace quantelo {

AssetBalance::AssetBalance(std::optional<std::string> assetNameArg,
                           const std::shared_ptr<const Account>& accountArg,
                           CalculationMethod calculationMethodArg, AssetTradingMode tradingModeArg) {
    assetName = std::move(assetNameArg);
    account = accountArg;
    calculationMethod = calculationMethodArg;
    tradingMode = tradingModeArg;
}

std::optional<std::int64_t> AssetBalance::balanceID(const AccountLookups& cache) const {
    const auto type = assetType(cache);
    const auto owner = account.lock();
    if (!type || !owner) {
        return std::nullopt;
    }
    return type->assetID + owner->accountID;
}

// With 100 at the start of the day, buying 20 leaves 100 available, while selling 30 leaves 70;
// currentQty gives 120 and 70.
double AssetBalance::availableQty() const {
    return todayTradedQty >= 0 ? startDayQty : startDayQty - std::fabs(todayTradedQty);
}

double AssetBalance::currentQty() const { return startDayQty + todayTradedQty; }

std::optional<std::vector<std::string>> AssetBalance::exchanges(const AccountLookups& cache) const {
    const auto type = assetType(cache);
    if (!type) {
        return std::nullopt;
    }
    const auto trade = type->tradeSymbols(cache);
    if (!trade) {
        return std::nullopt;
    }
    std::vector<std::string> result;
    // Without a pricing symbol or its instrument the list simply starts with the trade symbols'
    // exchanges.
    if (const auto pricing = type->pricingSymbol(cache); pricing && pricing->instrument()) {
        result.push_back(pricing->instrument()->tradingEx);
    }
    // The set both sorts the remaining exchanges and drops repeats; the search in result below
    // keeps the pricing exchange from being listed twice.
    std::set<std::string> others;
    for (const auto& symbol : *trade) {
        if (!symbol || !symbol->instrument()) {
            continue;
        }
        const auto& exchange = symbol->instrument()->tradingEx;
        if (std::find(result.begin(), result.end(), exchange) == result.end()) {
            others.insert(exchange);
        }
    }
    result.insert(result.end(), others.begin(), others.end());
    return result;
}

std::shared_ptr<const AssetType> AssetBalance::assetType(const AccountLookups& cache) const {
    if (auto kept = assetType_.get()) {
        return kept;
    }
    if (!assetName) {
        return nullptr;
    }
    auto found = cache.assetTypeNamed(*assetName);
    // A miss is not stored, so a type that reaches the cache later is still found by the next
    // call.
    if (found) {
        assetType_.set(found);
    }
    return found;
}

// Null reads as "not kept" in assetType, so the next call there goes back to the cache by name.
void AssetBalance::resetAssetType() const { assetType_.set(nullptr); }

double AssetBalance::currentValue(const AccountLookups& cache, const CrossRate& crossRate) const {
    return valueOf(currentQty(), cache, crossRate);
}

double AssetBalance::availableValue(const AccountLookups& cache, const CrossRate& crossRate) const {
    return valueOf(availableQty(), cache, crossRate);
}

// Shared by currentValue and availableValue, which differ just in the quantity. 10 units at a
// price of 50 and a rate of 0.9 give 450; a negative quantity gives a negative value.
double AssetBalance::valueOf(double quantity, const AccountLookups& cache, const CrossRate& crossRate) const {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const auto type = assetType(cache);
    const auto pricing = type ? type->pricingSymbol(cache) : nullptr;
    const auto owner = account.lock();
    if (!pricing || !owner || !owner->currentAsset || !owner->currentAsset->assetType) {
        return kNaN;
    }
    const auto quote = pricing->quote();
    const double price = quote ? quote->tradePrice : kNaN;
    // Written as a negation so that NaN, which fails every comparison, is turned away together
    // with zero and negative prices.
    if (!(price > 0.0)) {
        return kNaN;
    }
    const auto& instrument = pricing->instrument();
    // Calling an empty std::function would throw, so a missing rate function gives a NaN rate,
    // which makes the product NaN.
    const double rate =
        crossRate && instrument ? crossRate(instrument->exp2, owner->currentAsset->assetType->name) : kNaN;
    return quantity * price * rate;
}

} // namespace quantelo
