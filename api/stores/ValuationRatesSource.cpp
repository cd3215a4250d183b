/*
 * Answers cross rates from a quote store looked up at each call, and markups from an optional
 * fee-plan store whose entries it wraps for the valuation.
 */
#include "stores/ValuationRatesSource.h"

#include "cache/QuoteBox.h"
#include "stores/CommissionBox.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

// One markup entry of a cross-rate plan as the valuation reads it.
class PlanCrossRateMarkup final : public ICrossRateMarkup {
public:
    // Keeps the entry by value, so the adapter itself needs no pointer back to the plan store.
    explicit PlanCrossRateMarkup(MarkupEntry entry) : entry_(std::move(entry)) {}
    int markupType() const override { return static_cast<int>(entry_.markupFormulaType); }
    double markup(const std::string& from, const std::string& to) const override {
        return entry_.markupForPair(from, to);
    }

private:
    const MarkupEntry entry_;
};

} // namespace

ValuationRatesSource::ValuationRatesSource(QuoteBoxLookup quoteBox,
                                           std::shared_ptr<const CommissionBox> plans)
    : quoteBox_(std::move(quoteBox)), plans_(std::move(plans)) {}

double ValuationRatesSource::crossRate(const std::string& from, const std::string& to) const {
    // Decided before the look-up, so equal names give 1 even while there is no quote store.
    if (from == to) {
        return 1.0;
    }
    const QuoteBox* box = quoteBox_ ? quoteBox_() : nullptr;
    // NaN carries through later arithmetic, so a missing rate can't pass for a real value as 0
    // would.
    return box ? box->crossRate(from, to) : std::numeric_limits<double>::quiet_NaN();
}

std::shared_ptr<const ICrossRateMarkup>
ValuationRatesSource::crossRateMarkup(std::int64_t crossRatesPlanID, std::int64_t instrumentGroupID) const {
    if (!plans_) {
        return nullptr;
    }
    auto entry = plans_->crossRateMarkupEntry(crossRatesPlanID, instrumentGroupID);
    return entry ? std::make_shared<const PlanCrossRateMarkup>(std::move(*entry)) : nullptr;
}

} // namespace quantelo
