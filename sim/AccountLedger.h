#pragma once

#include "sim/AccountPlans.h"
#include "sim/Scenario.h"
#include "sim/WireTemplate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

class PositionBook;
struct SimPosition;

// The money of the trade node's asset accounts, as the account status after a
// fill tells it. Each asset account starts from the transfer's (an account or
// asset the transfer does not list from OrderSettings::startBalance, the rest
// 0): its balance and cash balance, and the day so far: the day's profit
// ("pnl", net of fees), fees, rebates, trade count and volume ("amount", in
// lots). A fill books its realised profit less its fee on the balance, the
// cash balance and the day's profit, its fee and rebates on the day's, and
// counts one trade of its quantity, a part fill as much as a whole one. The
// caller books each amount in the asset account's money, rounded to its
// cents, so that every sum of them holds to the cent.
//
// The margins follow the open positions that keep their money in the asset
// account (PositionBook, AccountCrossRates): each main position's value at
// the rates of the account's risk plan (AccountPlans), else at
// OrderSettings::marginRate (the maintenance margin half of it, the warning
// margin three quarters, as the margin answers have them). The value is the
// quantity × lot size of the first currency where that is the account's
// money (a lot of EUR/USD is 100,000 EUR on a euro account), else quantity
// × point cost × open price × opening cross rate. The initial margin
// ("usedMargin"), the maintenance margin and the warning margin requirement
// add them up.
//
// The available margin is the equity less the initial margin: the balance
// and the positions' open profit at their closing prices (a long's bid, a
// short's ask; their sum cut toward zero to the cent, as a terminal shows
// the open profit), so that a losing position leaves less to open with. What may
// be withdrawn ("withdrawalAvailable") counts an open loss but no open gain:
// the lesser of the balance and the equity, less the initial margin, and
// never below 0. The transfer's buying-power entries keep their ratio to the
// available margin.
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

    // Whether the transfer lists the asset account, or a fill has booked on it.
    bool knows(int32_t accountId, int64_t assetId) const;
    // Pays `amount` out of the asset account: its balance and cash balance
    // lose it, the day's figures stay.
    void withdraw(int32_t accountId, int64_t assetId, double amount);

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
        double withdrawalAvailable = 0;
        double dayProfit = 0;
        double dayFees = 0;
        double dayRebates = 0;
        int32_t dayTrades = 0;
        double dayVolume = 0;
        std::vector<BuyingPower> buyingPower;
    };
    // The closing price of a position (a long's bid, a short's ask); none
    // where the instrument has no prices, and the position then counts no
    // open profit.
    using ClosingPrice = std::function<std::optional<double>(const SimPosition&)>;
    Figures figures(int32_t accountId, int64_t assetId, const PositionBook& positions,
                    const ClosingPrice& closingPrice) const;

    // The account status of the asset account's figures.
    std::shared_ptr<Message> status(int32_t accountId, int64_t assetId, const PositionBook& positions,
                                    const ClosingPrice& closingPrice) const;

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
