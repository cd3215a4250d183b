#pragma once

#include "instruments/QuoteLeve2Group.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// One depth level as the Level 2 panel keeps it: the latest level 2 quote of
// one quote id, with the price, size and running totals the panel works out
// at each refresh. Shared by reference between the book's lists and its
// dictionaries by quote id and written on the panel's update queue only;
// the rows are built from copies (clone()).
class MDObject {
public:
    explicit MDObject(QuoteLevel2Ptr quote);
    MDObject(const MDObject&) = default;
    MDObject& operator=(const MDObject&) = default;
    virtual ~MDObject();

    // A copy of the same kind, for a reader on another thread.
    virtual std::shared_ptr<MDObject> clone() const;

    // A closing quote took the level out; the next refresh drops it.
    bool isDeleted = false;
    double price = 0;
    std::int64_t date = -1;
    QuoteLevel2Ptr quote;
    double size = 0;
    // Running over the side's levels from the first down to this one.
    double totalSize = 0;
    double vwap = 0;
    double counterCcyValue = 0;
    double counterCcyTotal = 0;
    bool createdFromOrder = false;
    // The number of the level's distinct price within its side, from 0.
    std::int64_t priceLevel = 1;

    bool isIndicativeAuctionPrice() const;
    bool isForbiddenPrice() const;

    // The book's copy of what its refresh reads of the quote, kept beside
    // the level's own fields (the quote lies elsewhere in memory). Valid
    // while `from` is the quote; the book clears it when it replaces the
    // quote, so a new record at an old one's address is never mistaken.
    struct QuoteValues {
        const QuoteLevel2* from = nullptr;
        double price = 0;
        double size = 0;
        std::int64_t date = -1;
        std::int64_t mdOrderId = -1;
        MDQuoteType type = MDQuoteType::none;
    };
    QuoteValues quoteValues;
    // The copy, made anew when it is not of the quote; none without a quote.
    const QuoteValues* refreshQuoteValues();
    // The copy when it is of the quote; none otherwise.
    const QuoteValues* currentQuoteValues() const {
        return quote && quoteValues.from == quote.get() ? &quoteValues : nullptr;
    }
};

} // namespace quantelo
