#include "stores/ValuationRatesSource.h"

#include "cache/QuoteBox.h"

#include <limits>
#include <utility>

namespace quantelo {

ValuationRatesSource::ValuationRatesSource(QuoteBoxLookup quoteBox) : quoteBox_(std::move(quoteBox)) {}

double ValuationRatesSource::crossRate(const std::string& from, const std::string& to) const {
    if (from == to) {
        return 1.0;
    }
    const QuoteBox* box = quoteBox_ ? quoteBox_() : nullptr;
    return box ? box->crossRate(from, to) : std::numeric_limits<double>::quiet_NaN();
}

std::shared_ptr<const ICrossRateMarkup> ValuationRatesSource::crossRateMarkup(std::int64_t,
                                                                              std::int64_t) const {
    return nullptr;
}

} // namespace quantelo
