#pragma once

#include "accounts/AssetType.h"
#include "instruments/LockedValue.h"
#include "protocol/AssetEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class AccountLookups;

// The holding of one asset (a share and the like) of an account: start-of-day
// and traded quantities. It refers to its account weakly. The account store
// builds it and publishes it inside its Account; the asset-type look-up fills
// its cache lazily under its own lock.
class AssetBalance {
public:
    // Every field starts at its default; then the four arguments are stored.
    AssetBalance(std::optional<std::string> assetName, const std::shared_ptr<const Account>& account,
                 CalculationMethod calculationMethod, AssetTradingMode tradingMode);

    CalculationMethod calculationMethod = CalculationMethod::last;
    std::optional<std::string> assetName;
    std::weak_ptr<const Account> account;
    double startDayQty = 0.0;
    double startDayQtyForMarginAvailable = 0.0;
    // Negative for a net sale today.
    double todayTradedQty = 0.0;
    double loadTime = 0.0;
    double currVolumeForSellTotal = 0.0;
    double availableQtyForSellTotal = 0.0;
    std::string totalCurrency;
    AssetTradingMode tradingMode = AssetTradingMode::general;
    // The instruments the asset can be traded in, when known.
    std::optional<std::vector<SymbolID>> instruments;

    // The asset type's id plus the account's id; none without an asset type
    // or once the account is gone.
    std::optional<std::int64_t> balanceID(const AccountLookups& cache) const;
    // Quantity bought today is not available yet; quantity sold today no longer is.
    double availableQty() const;
    double currentQty() const;
    // The trading exchange of the pricing symbol first, then the other
    // exchanges of the trade symbols in text order; none without an asset type
    // or trade symbols.
    std::optional<std::vector<std::string>> exchanges(const AccountLookups& cache) const;
    // The asset type named assetName in the cache (kept once found; looked up
    // again while not found).
    std::shared_ptr<const AssetType> assetType(const AccountLookups& cache) const;
    // Forgets the asset type found (a cache, so allowed on a published balance).
    void resetAssetType() const;

    // The rate that turns an amount of one currency into another.
    using CrossRate = std::function<double(const std::string& from, const std::string& to)>;
    // The value of currentQty (availableQty) in the account's currency: the
    // quantity at the pricing symbol's last trade price, turned from its
    // quote currency by the cross rate. NaN without an asset type, pricing
    // symbol, account, account currency or a trade price above 0.
    double currentValue(const AccountLookups& cache, const CrossRate& crossRate) const;
    double availableValue(const AccountLookups& cache, const CrossRate& crossRate) const;

private:
    double valueOf(double quantity, const AccountLookups& cache, const CrossRate& crossRate) const;

    mutable LockedValue<std::shared_ptr<const AssetType>> assetType_;
};

} // namespace quantelo
