/*
 * Reads the order back through the base row's market operation at each call, so the account
 * answers follow whatever operation the row holds at that moment.
 */
#include "trading/orders/WorkingOrdersRowItem.h"

#include "trading/Order.h"

namespace quantelo {

WorkingOrdersRowItem::WorkingOrdersRowItem(std::shared_ptr<const Order> order, bool isTotal)
    : RowItem(nullptr, isTotal) {
    setMarketOperation(std::move(order));
}

const Order* WorkingOrdersRowItem::order() const {
    // An operation of another kind casts to null, which accountID and belongsToAccount take as no
    // order.
    return dynamic_cast<const Order*>(marketOperation().get());
}

bool WorkingOrdersRowItem::belongsToAccount() const { return !isTotal && order() != nullptr; }

std::optional<std::string> WorkingOrdersRowItem::accountID() const {
    const Order* shown = order();
    if (shown == nullptr) {
        return std::nullopt;
    }
    return std::to_string(shown->accountID);
}

// The totals row goes to the base key.
RowSelectionKey WorkingOrdersRowItem::selectionKey() const {
    const Order* shown = RowItem::order();
    if (shown == nullptr || isTotal) {
        return RowItem::selectionKey();
    }
    return {RowSelectionKey::Kind::order, shown->orderID, nullptr};
}

} // namespace quantelo
