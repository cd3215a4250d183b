#include "market/level2/MDObject.h"

#include "instruments/QuoteLevel2.h"

#include <utility>

namespace quantelo {

MDObject::MDObject(QuoteLevel2Ptr quote) : quote(std::move(quote)) {}

MDObject::~MDObject() = default;

std::shared_ptr<MDObject> MDObject::clone() const { return std::make_shared<MDObject>(*this); }

bool MDObject::isIndicativeAuctionPrice() const {
    return quote && quote->quoteType == MDQuoteType::indicativeAuctionPrice;
}

const MDObject::QuoteValues* MDObject::refreshQuoteValues() {
    if (!quote) {
        return nullptr;
    }
    if (quoteValues.from != quote.get()) {
        quoteValues = {quote.get(), quote->price,     quote->size,
                       quote->date, quote->mdOrderId, quote->quoteType};
    }
    return &quoteValues;
}

bool MDObject::isForbiddenPrice() const { return quote && quote->quoteType == MDQuoteType::forbiddenPrice; }

} // namespace quantelo
