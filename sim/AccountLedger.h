#pragma once

#include "sim/AccountPlans.h"
#include "sim/Scenario.h"
#include "sim/WireTemplate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

class PositionBook;

// The money of the trade node's asset accounts, as the account status after a
// fill tells it. Each asset account starts from the transfer's (an account or
// asset the transfer does not list from OrderSettings::startBalance, the rest
// 0): its balance and cash balance, and the day so far: the day's profit
// ("pnl", net of fees), fees, rebates, trade count and volume ("amount", in
// lots). A fill books its realised profit less its fee on the balance, the
// cash balance and the day's profit, its fee and rebates on the day's, and
// counts one trade of its quantity.
//
// The margins follow the open positions that keep their money in the asset
// account (PositionBook, AccountCrossRates): each main position's value,
// quantity × point cost × open price × opening cross rate, at the rates of the
// account's risk plan (AccountPlans), else at OrderSettings::marginRate (the
// maintenance margin half of it, the warning margin three quarters, as the
// margin answers have them). The initial margin ("usedMargin"), the
// maintenance margin and the warning margin requirement add them up; the
// available margin is the balance less the initial margin. The transfer's
// buying-power entries keep their ratio to the available margin.
//
// Runs on the simulator's thread only.
class AccountLedger {
public:
    AccountLedger(const OrderSettings& settings, const std::vector<WireTemplate>& transfer,
                  const AccountPlans& plans);

    struct Booking {
        int32_t accountId = 0;
        int64_t assetId = 0;
        // In the asset account's money.
        double realised = 0;
        double fee = 0;
        double rebates = 0;
        double quantity = 0;
    };
    void book(const Booking& booking);

    struct BuyingPower {
        int32_t groupType = 0;
        std::string name;
        double availableMargin = 0;
    };
    struct Figures {
        double balance = 0;
        double cashBalance = 0;
        double initialMargin = 0;
        double maintenanceMargin = 0;
        double warningMargin = 0;
        double availableMargin = 0;
        double dayProfit = 0;
        double dayFees = 0;
        double dayRebates = 0;
        int32_t dayTrades = 0;
        double dayVolume = 0;
        std::vector<BuyingPower> buyingPower;
    };
    Figures figures(int32_t accountId, int64_t assetId, const PositionBook& positions) const;

    // The account status of the asset account's figures.
    std::shared_ptr<Message> status(int32_t accountId, int64_t assetId, const PositionBook& positions) const;

private:
    struct Entry {
        double balance = 0;
        double cashBalance = 0;
        double dayProfit = 0;
        double dayFees = 0;
        double dayRebates = 0;
        int32_t dayTrades = 0;
        double dayVolume = 0;
        // The transfer's available margin and buying power, whose ratio the
        // buying power keeps.
        double transferAvailable = 0;
        std::vector<BuyingPower> buyingPower;
    };
    Entry startOf(int32_t accountId, int64_t assetId) const;

    const OrderSettings& settings_;
    const AccountPlans& plans_;
    std::map<std::pair<int32_t, int64_t>, Entry> entries_;
};

} // namespace quantelo::sim
