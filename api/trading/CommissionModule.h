#pragma once

#include "messages/CommissionGroups.h"
#include "protocol/AssetEnums.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

// One quantity interval of a fee table with the summed values of each side.
struct CommissionInterval {
    std::int64_t from = 0;
    // -1: no upper bound.
    std::int64_t to = -1;
    double allPrice = 0;
    double buyPrice = 0;
    double sellPrice = 0;
    double shortPrice = 0;
    double openPrice = 0;
    double closePrice = 0;
};

// The display form of all commissions of one commission type for one
// instrument: the quantity axis cut at every tier start, each interval with
// the values of the tiers that cover it.
struct CommissionModule {
    std::int64_t assetID = 0;
    KXCommissionType typeID = KXCommissionType::null;
    CommissionPaymentType paymentType = CommissionPaymentType::null;
    bool hasBuySellShort = false;
    bool hasOpenClose = false;
    std::optional<std::string> shortDescription;
    std::vector<CommissionInterval> intervals;
    // Every tier folded into the module, in the order added.
    std::vector<CommissionValueGroup> commissionValueGroups;
    // The interval boundaries: every non-zero tier start.
    std::set<std::int64_t> positions;

    // Appends the intervals cut at `positions` (the last one open-ended) and
    // adds each tier's value to the intervals it covers. A tier with an upper
    // bound never covers the open-ended interval.
    void buildIntervals();
};

} // namespace quantelo
