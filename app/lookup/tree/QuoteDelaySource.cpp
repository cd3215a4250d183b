/*
 * Answers a symbol's quote delay from the store, naming the kinds in one list built at the first
 * call and kept.
 */
#include "lookup/tree/QuoteDelaySource.h"

#include "cache/QuoteBox.h"

namespace quantelo {

std::int64_t QuoteBoxDelaySource::quoteDelay(const SymbolID& symbolID) const {
    static const std::vector<KXSubscriptionType> kinds{
        KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2, KXSubscriptionType::quoteLevel3,
        KXSubscriptionType::idbm};
    return quotes_.quoteDelay(symbolID, kinds);
}

} // namespace quantelo
