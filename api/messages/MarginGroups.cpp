#include "messages/MarginGroups.h"

#include "messages/CommissionConversion.h"

namespace quantelo {

CommissionTotals MarginGroup::commissionTotals(const std::string& currency,
                                               const CommissionConversion& conversion) const {
    CommissionTotals totals;
    for (const auto& response : commissionResponses) {
        if (!response.assetID || !response.amount || !response.commissionType) {
            continue;
        }
        const std::string fromName = conversion.assetName(static_cast<std::int64_t>(*response.assetID));
        const double rate = conversion.crossRate(fromName, currency);
        double value = *response.amount * rate;
        if (value != 0) {
            value = -value; // a commission is a cost; NaN stays NaN
        }
        totals.byType[*response.commissionType] += value;
        totals.total += value;
    }
    return totals;
}

} // namespace quantelo
