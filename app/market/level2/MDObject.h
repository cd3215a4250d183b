#pragma once

#include "instruments/QuoteLeve2Group.h"
#include "protocol/OrderEnums.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// One depth level as the Level 2 panel shows it: the latest level 2 quote of
// one quote id, with the price, size and running totals the book works out
// at each refresh. A plain value: the book keeps its levels side by side and
// publishes copies, which no thread changes after.
class MDObject {
public:
    MDObject() = default;
    explicit MDObject(QuoteLevel2Ptr quote);

    double price = 0;
    std::int64_t date = -1;
    // In the levels of a published book the pointer owns nothing: the book
    // keeps the quote while the result is held, so a reader keeps a copy
    // no longer than the result (the quote's fields are immutable).
    QuoteLevel2Ptr quote;
    double size = 0;
    // Running over the side's levels from the first down to this one.
    double totalSize = 0;
    double vwap = 0;
    double counterCcyValue = 0;
    double counterCcyTotal = 0;
    // The number of the level's distinct price within its side, from 0.
    std::int64_t priceLevel = 1;
    // (The small fields together: a book publishes thousands of levels.)
    // A closing quote took the level out; the next refresh drops it.
    bool isDeleted = false;
    bool createdFromOrder = false;
    // The type of the order an own-order level was made from.
    OrderType orderType = OrderType::null;

    bool isIndicativeAuctionPrice() const;
    bool isForbiddenPrice() const;
};

} // namespace quantelo
