/*
 * Makes a level that is marked as an own order's and keeps its order type.
 */
#include "market/level2/MDOrderObject.h"

#include <utility>

namespace quantelo {

MDOrderObject::MDOrderObject(QuoteLevel2Ptr quote, OrderType type) : MDObject(std::move(quote)) {
    createdFromOrder = true;
    orderType = type;
}

} // namespace quantelo
