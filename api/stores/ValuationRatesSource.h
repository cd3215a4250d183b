#pragma once

#include "session/stores/ValuationSources.h"

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class CommissionBox;
class QuoteBox;

// The cross rates as the valuation engine sees them: those of a quote store,
// with the markups of the fee-plan store's cross-rate plans.
class ValuationRatesSource final : public IValuationRates {
public:
    // The quote store to read at each call; nullptr while there is none.
    using QuoteBoxLookup = std::function<const QuoteBox*()>;

    // Without a fee-plan store no plan has a markup entry, and the engine
    // values with markup type 1 and no markup.
    explicit ValuationRatesSource(QuoteBoxLookup quoteBox, std::shared_ptr<const CommissionBox> plans = {});

    // 1 for equal names; else the quote store's rate, NaN when it knows none
    // (or there is no quote store).
    double crossRate(const std::string& from, const std::string& to) const override;
    // The plan's markup entry for the group (or its nearest parent, or the
    // plan default) as the fee-plan store answers it; nullptr when none.
    std::shared_ptr<const ICrossRateMarkup> crossRateMarkup(std::int64_t crossRatesPlanID,
                                                            std::int64_t instrumentGroupID) const override;

private:
    const QuoteBoxLookup quoteBox_;
    const std::shared_ptr<const CommissionBox> plans_;
};

} // namespace quantelo
