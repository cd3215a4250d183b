#pragma once

#include "messages/CommissionConversion.h"

namespace quantelo {

class DataCache;
class QuoteBox;

// Commission conversion over a data cache's assets and a quote store's cross
// rates. Both must outlive it.
class CommissionRates final : public CommissionConversion {
public:
    CommissionRates(const DataCache& dataCache, const QuoteBox& quoteBox)
        : dataCache_(dataCache), quoteBox_(quoteBox) {}

    std::string assetName(std::int64_t assetID) const override;
    double crossRate(const std::optional<std::string>& from,
                     const std::optional<std::string>& to) const override;

private:
    const DataCache& dataCache_;
    const QuoteBox& quoteBox_;
};

} // namespace quantelo
