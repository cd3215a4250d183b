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
// instruments' currencies (their second currency, also for each expiration's
// tradable) and the accounts' assets, and the quote node's cross rates. A single-currency account keeps its
// money in its (first) asset; a multi-asset account keeps a position's money in the instrument's own currency
// where it has an asset account of it.
class AccountCrossRates {
public:
    AccountCrossRates(const std::vector<WireTemplate>& transfer,
                      const std::vector<QuoteCrossRate>& crossRates);

    // The rate of one unit of the tradable's currency in the account's money:
    // 1 for the same currency, none where the scenario tells no currency or
    // no rate between the two.
    std::optional<double> rate(int32_t accountId, int64_t tradable) const;

private:
    struct AccountAssets {
        bool multiAsset = false;
        std::vector<int64_t> assets;
    };

    std::optional<double> rateBetween(const std::string& from, const std::string& to) const;

    std::map<int64_t, std::string> assetNames_;
    std::map<int64_t, std::string> currencies_;
    std::map<int32_t, AccountAssets> accounts_;
    // Keyed "FROM/TO": one unit of FROM in TO.
    std::map<std::string, double> rates_;
};

} // namespace quantelo::sim
