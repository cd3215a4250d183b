#include "cache/CommissionRates.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"

namespace quantelo {

std::string CommissionRates::assetName(std::int64_t assetID) const {
    const auto asset = dataCache_()->assetTypeDictionary.valueForKey(assetID);
    return asset ? asset->name : std::string();
}

double CommissionRates::crossRate(const std::optional<std::string>& from,
                                  const std::optional<std::string>& to) const {
    return quoteBox_.crossRate(from, to);
}

} // namespace quantelo
