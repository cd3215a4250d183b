#pragma once

#include "sim/WireTemplate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quantelo::sim {

// What the trade node charges a fill and what margin a position takes, as the
// transfer's plans say: each account names a commission plan
// ("commissionPlanId") and a risk plan ("riskPlanID").
//
// Commission plan ("commisionPlan"): the levels of the instrument's own id,
// else of its instrument group, else of each parent group in turn (the
// groups' "superId"), else the plan-wide levels (instrument type -1); one
// level for each account-operation type. A fill pays the brokerage level
// (type 4) and, when it added liquidity (a resting limit order), the
// add-liquidity level (31), else the remove-liquidity one (32); a negative
// value is a credit. Within a level each commission adds the values of the
// bands its quantity lies in (from <= quantity < to, to -1 open), for the
// fill's side ("operationType": 0 all, 1 buy, 2 a sell that opens, 3 sell,
// 4 open, 5 close): a per-lot commission (type 0) value times the quantity,
// a per-fill one (type 1) the value once, each held within the value's
// minimum and maximum when given; other commission types are not charged.
// The amounts are in the level's asset.
//
// Risk plan ("riskPlan"): the entries that cover the instrument (by its
// route and tradable id, its instrument id, its instrument group, or none
// of them for a plan-wide entry), most specific first, an entry of the
// position's product type before a general one (0); the first that carries
// a margin coefficient gives the initial, warning and maintenance rates
// (the short ones for a short position of an entry with
// "useLongShortMargin"), each a fraction of the position's value.
class AccountPlans {
public:
    explicit AccountPlans(const std::vector<WireTemplate>& transfer);

    struct Fill {
        int32_t accountId = 0;
        int64_t tradable = 0;
        bool buy = true;
        // The order opens (or adds to) a position rather than closes one.
        bool opens = true;
        double quantity = 0;
        // A resting order's fill; a fill at placing (market or marketable
        // order) takes liquidity.
        bool addsLiquidity = false;
    };
    struct Charge {
        // All the fill costs: the brokerage less what the liquidity level
        // credits (plus what it charges).
        double fee = 0;
        // The liquidity level's part, as a credit to the account: its value
        // with the sign turned.
        double rebates = 0;
        int64_t assetId = 0;
    };
    // None where the account names no commission plan of the transfer.
    std::optional<Charge> charge(const Fill& fill) const;

    struct MarginRates {
        double initial = 0;
        double warning = 0;
        double maintenance = 0;
    };
    // None where the account's risk plan has no coefficient for the position.
    std::optional<MarginRates> marginRates(int32_t accountId, int32_t route, int64_t tradable,
                                           int8_t productType, bool shortPosition) const;

private:
    struct Band {
        int8_t side = 0;
        int64_t from = 0;
        int64_t to = -1;
        double value = 0;
        std::optional<double> minimum;
        std::optional<double> maximum;
    };
    struct Commission {
        int8_t type = 0;
        std::vector<Band> bands;
    };
    struct Level {
        int64_t assetId = 0;
        std::vector<Commission> commissions;
    };
    // The levels of one scope by account-operation type.
    using Levels = std::map<int64_t, Level>;
    struct CommissionPlan {
        std::map<int64_t, Levels> byInstrument;
        std::map<int64_t, Levels> byGroup;
    };
    struct RiskEntry {
        std::optional<int64_t> route;
        std::optional<int64_t> tradable;
        std::optional<int64_t> instrument;
        std::optional<int64_t> group;
        int64_t productType = 0;
        bool longShort = false;
        std::optional<MarginRates> rates;
        std::optional<MarginRates> shortRates;
    };
    struct Scope {
        int64_t instrument = -1;
        int64_t group = -1;
    };
    struct AccountNames {
        std::optional<int64_t> commissionPlan;
        std::optional<int64_t> riskPlan;
    };

    const Levels* levelsFor(const CommissionPlan& plan, const Scope& scope) const;
    static double levelAmount(const Level& level, const Fill& fill);

    std::map<int32_t, AccountNames> accounts_;
    std::map<int64_t, Scope> scopes_;
    std::map<int64_t, int64_t> parentGroups_;
    std::map<int64_t, CommissionPlan> commissionPlans_;
    std::map<int64_t, std::vector<RiskEntry>> riskPlans_;
};

} // namespace quantelo::sim
