#pragma once

#include "instruments/QuoteLeve2Group.h"

#include <cstdint>

namespace quantelo {

// One depth level as the Level 2 panel keeps it: the latest level 2 quote of
// one quote id, with the price, size and running totals the panel works out
// at each refresh. Shared by reference between the panel's lists and its
// dictionaries by quote id; written on the panel's update queue only.
class MDObject {
public:
    explicit MDObject(QuoteLevel2Ptr quote);
    virtual ~MDObject();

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
};

} // namespace quantelo
