#pragma once

#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "protocol/OrderEnums.h"

#include <functional>
#include <memory>

namespace quantelo {

// The side row of an order form ("panel.newOrderEntry.Side"): buy on the left
// and sell on the right, or the other way round when the user reverses the
// order buttons (reversButtonsOrders). The row starts on the order's side and
// tells sideChanged the side of each click. Main thread only.
std::shared_ptr<DoubleRadioBoxProperty>
makeOrderSideRow(MarketOperationType side, bool reversButtonsOrders,
                 std::function<void(MarketOperationType)> sideChanged);

} // namespace quantelo
