#pragma once

#include "market/level2/MDObject.h"
#include "protocol/OrderEnums.h"

namespace quantelo {

// A level made from one of the user's own working orders, shown among the
// market's levels; its quote is built from the order. A level like any
// other once made: the book keeps and publishes it as an MDObject.
class MDOrderObject : public MDObject {
public:
    MDOrderObject(QuoteLevel2Ptr quote, OrderType type);
};

} // namespace quantelo
