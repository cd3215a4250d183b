#pragma once

#include "session/stores/ValuationSources.h"

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class QuoteBox;

// The cross rates as the valuation engine sees them: those of a quote store.
//
// There is no store of cross-rate plans' markups yet, so no plan has a markup
// entry and the engine values with markup type 1 and no markup.
class ValuationRatesSource final : public IValuationRates {
public:
    // The quote store to read at each call; nullptr while there is none.
    using QuoteBoxLookup = std::function<const QuoteBox*()>;

    explicit ValuationRatesSource(QuoteBoxLookup quoteBox);

    // 1 for equal names; else the quote store's rate, NaN when it knows none
    // (or there is no quote store).
    double crossRate(const std::string& from, const std::string& to) const override;
    // Always nullptr (see above).
    std::shared_ptr<const ICrossRateMarkup> crossRateMarkup(std::int64_t crossRatesPlanID,
                                                            std::int64_t instrumentGroupID) const override;

private:
    const QuoteBoxLookup quoteBox_;
};

} // namespace quantelo
