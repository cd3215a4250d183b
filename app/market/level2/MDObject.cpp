/*
 * Wraps a quote as a level and tests the quote's type; without a quote both tests are false.
 */
#include "market/level2/MDObject.h"

#include "instruments/QuoteLevel2.h"

#include <utility>

namespace quantelo {

// Price, size and date keep their defaults, not the quote's values.
MDObject::MDObject(QuoteLevel2Ptr quote) : quote(std::move(quote)) {}

bool MDObject::isIndicativeAuctionPrice() const {
    return quote && quote->quoteType == MDQuoteType::indicativeAuctionPrice;
}

bool MDObject::isForbiddenPrice() const { return quote && quote->quoteType == MDQuoteType::forbiddenPrice; }

} // namespace quantelo
