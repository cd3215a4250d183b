#pragma once

#include "market/level2/MDObject.h"
#include "protocol/OrderEnums.h"

namespace quantelo {

// A level made from one of the user's own working orders, shown among the
// market's levels; its quote is built from the order.
class MDOrderObject : public MDObject {
public:
    explicit MDOrderObject(QuoteLevel2Ptr quote);

    std::shared_ptr<MDObject> clone() const override;

    OrderType orderType = OrderType::null;
};

} // namespace quantelo
