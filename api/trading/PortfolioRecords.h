#pragma once

#include "protocol/PortfolioEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

struct Account;
class AccountLookups;

// The records of model portfolios: a system run by a manager, its models
// (weighted lists of instruments), the accounts invested in a model, monthly
// returns and real-time statistics.

struct PortfolioSystem {
    std::int32_t systemID = 0;
    std::string managerLogin;
    std::string systemName;
};

class PortfolioInstrument {
public:
    PortfolioInstrument(SymbolID symbolID, double percent)
        : percent(percent), symbolID_(std::move(symbolID)) {}
    const SymbolID& symbolID() const { return symbolID_; }
    double percent = 0.0;

private:
    SymbolID symbolID_;
};

class PortfolioModel {
public:
    explicit PortfolioModel(std::int32_t portfolioModelID) : portfolioModelID_(portfolioModelID) {}
    std::int32_t portfolioModelID() const { return portfolioModelID_; }
    std::int32_t portfolioSystemID = 0;
    std::string name;
    std::string overview;
    std::vector<PortfolioInstrument> instruments;

private:
    std::int32_t portfolioModelID_;
};

class PortfolioInvestor {
public:
    explicit PortfolioInvestor(std::int64_t accountID) : accountID_(accountID) {}
    std::int64_t accountID() const { return accountID_; }
    std::int32_t modelID = 0;
    std::int32_t portfolioSystemID = 0;
    std::optional<PortfolioInvestorStatus> status;

    // The investing account in the cache; nullptr for none.
    std::shared_ptr<const Account> account(const AccountLookups& cache) const;

private:
    std::int64_t accountID_;
};

struct PortfolioMonthlyReturn {
    std::int64_t date = 0;
    double percent = 0.0;
    double cashPercent = 0.0;
    std::unordered_map<SymbolID, PortfolioInstrument> instruments;
};

// The live statistics of an invested account. Setting the total return also
// sets the direction it moved in: 1 up, -1 down; an equal value or one after
// NaN leaves the direction, NaN clears it.
class PortfolioRealtimeData {
public:
    std::int32_t accountID = 0;
    std::unordered_map<SymbolID, PortfolioInstrument> instrumentDictionary;

    double totalReturn() const { return totalReturn_; }
    void setTotalReturn(double value);
    std::optional<std::int64_t> direction() const { return direction_; }

private:
    double totalReturn_ = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::int64_t> direction_;
};

} // namespace quantelo
