#include "messages/MarginGroups.h"

#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "session/Session.h"

namespace quantelo {

CommissionTotals MarginGroup::commissionTotals(const AssetType& assetType) const {
    const Session& session = SessionShared();
    return commissionTotals(assetType, session.dataCache(), session.quoteBox());
}

CommissionTotals MarginGroup::commissionTotals(const AssetType& assetType, const DataCache& dataCache,
                                               const QuoteBox& quoteBox) const {
    CommissionTotals totals;
    for (const auto& response : commissionResponses) {
        if (!response.assetID || !response.amount || !response.commissionType) {
            continue;
        }
        const auto asset =
            dataCache.assetTypeDictionary.valueForKey(static_cast<std::int64_t>(*response.assetID));
        const std::string fromName = asset ? asset->name : std::string();
        const double rate = quoteBox.crossRate(fromName, assetType.name);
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
