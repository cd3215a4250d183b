#pragma once

#include "messages/CommissionConversion.h"

#include <functional>
#include <memory>

namespace quantelo {

class DataCache;
class QuoteBox;

// Commission conversion over a data cache's assets and a quote store's cross
// rates. The quote store must outlive it; the cache is the one the source
// answers at each call (the session's current cache).
class CommissionRates final : public CommissionConversion {
public:
    using CacheSource = std::function<std::shared_ptr<const DataCache>()>;

    CommissionRates(CacheSource dataCache, const QuoteBox& quoteBox)
        : dataCache_(std::move(dataCache)), quoteBox_(quoteBox) {}
    // Over one cache, which must outlive it.
    CommissionRates(const DataCache& dataCache, const QuoteBox& quoteBox)
        : dataCache_(
              [&dataCache] { return std::shared_ptr<const DataCache>(std::shared_ptr<void>(), &dataCache); }),
          quoteBox_(quoteBox) {}

    std::string assetName(std::int64_t assetID) const override;
    double crossRate(const std::optional<std::string>& from,
                     const std::optional<std::string>& to) const override;

private:
    const CacheSource dataCache_;
    const QuoteBox& quoteBox_;
};

} // namespace quantelo
