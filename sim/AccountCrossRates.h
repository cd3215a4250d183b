#pragma once

#include "sim/Scenario.h"
#include "sim/WireTemplate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::sim {

// What the trade node converts an instrument's money into an account's with:
// from the scenario's transfer the asset types (their names), the
// instruments' currencies (their first and second, also for each
// expiration's tradable) and the accounts' assets, and the quote node's cross rates. A single-currency
// account keeps its money in its (first) asset; a multi-asset account keeps a position's money in the
// instrument's own currency where it has an asset account of it.
class AccountCrossRates {
public:
    AccountCrossRates(const std::vector<WireTemplate>& transfer,
                      const std::vector<QuoteCrossRate>& crossRates);

    // The rate of one unit of the tradable's currency in the account's money:
    // 1 for the same currency, none where the scenario tells no currency or
    // no rate between the two.
    std::optional<double> rate(int32_t accountId, int64_t tradable) const;

    // The asset account that keeps the money of the account's positions in
    // the tradable: the one of the instrument's currency on a multi-asset
    // account that has it, else the account's first; none for an account the
    // transfer does not list.
    std::optional<int64_t> moneyAsset(int32_t accountId, int64_t tradable) const;

    // One unit of the first asset in the second: 1 for the same asset, none
    // where the scenario names either without a rate between them.
    std::optional<double> assetRate(int64_t fromAsset, int64_t toAsset) const;

    // The name of the asset (its currency); none for an asset the transfer
    // does not list.
    std::optional<std::string> assetName(int64_t assetId) const;

    // The balance the transfer gives the account's asset account; none where
    // it lists no such asset account.
    std::optional<double> balance(int32_t accountId, int64_t assetId) const;

    // What a price move of 1 is worth for one lot of the tradable in its own
    // currency: the lot size, or the tick cost over the tick size for an
    // instrument quoted by tick cost (futures, options, forwards, crypto,
    // spread bets, spot); 1 for one the transfer does not list.
    double pointCost(int64_t tradable) const;

    // Whether the tradable's first currency is the money of the account's
    // asset account that keeps it (EUR/USD on a euro account): a lot is then
    // its lot size of that money, whatever the price.
    bool firstCurrencyIsMoney(int32_t accountId, int64_t tradable) const;

    // The amount of the asset rounded to its smallest change (its minChange,
    // else the cent), as a platform books money.
    double rounded(int64_t assetId, double amount) const;
    // The amount cut toward zero to the asset's smallest change, as a
    // terminal shows a profit that is not booked yet (moved 1e-9 away from
    // zero first, so that 2.58 in binary stays 2.58).
    double cut(int64_t assetId, double amount) const;

private:
    struct AccountAssets {
        bool multiAsset = false;
        std::vector<int64_t> assets;
        std::map<int64_t, double> balances;
    };

    std::optional<double> rateBetween(const std::string& from, const std::string& to) const;

    std::map<int64_t, std::string> assetNames_;
    std::map<int64_t, std::string> currencies_;
    std::map<int64_t, std::string> firstCurrencies_;
    std::map<int64_t, double> minChanges_;
    std::map<int64_t, double> pointCosts_;
    std::map<int32_t, AccountAssets> accounts_;
    // Keyed "FROM/TO": one unit of FROM in TO.
    std::map<std::string, double> rates_;
};

} // namespace quantelo::sim
