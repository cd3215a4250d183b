#pragma once

#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct AssetType;
struct InterestPlan;
class RiskPlanMessage;
class SymbolInfo;

// What the account and asset models look up in a data cache: accounts, asset
// types, symbols, the routes an information route serves and the logged-on
// user. The data cache answers them; each answer is a published record or a
// copy, safe from any thread.
class AccountLookups {
public:
    virtual ~AccountLookups() = default;

    virtual std::shared_ptr<const Account> accountWithID(std::int64_t accountID) const = 0;
    virtual std::shared_ptr<const Account> accountNamed(const std::string& name) const = 0;
    virtual std::vector<std::shared_ptr<const Account>> allAccounts() const = 0;
    virtual std::shared_ptr<const AssetType> assetTypeNamed(const std::string& name) const = 0;
    virtual std::shared_ptr<const SymbolInfo> symbolWithID(const SymbolID& symbolID) const = 0;
    // The routes whose information route is `infoRouteID`, in the cache's order.
    virtual std::vector<std::int32_t> routesServedBy(std::int32_t infoRouteID) const = 0;
    // The id of the logged-on user; none before the logon.
    virtual std::optional<std::int64_t> loggedOnUserID() const = 0;
    // The interest plan of the id; nullptr for none.
    virtual std::shared_ptr<const InterestPlan> interestPlanWithID(std::int64_t planID) const {
        (void)planID;
        return nullptr;
    }
    // The risk plan of the id; none when the cache holds no such plan.
    virtual std::shared_ptr<const RiskPlanMessage> riskPlanWithID(std::int64_t) const { return nullptr; }
};

} // namespace quantelo
