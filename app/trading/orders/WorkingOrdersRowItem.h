#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>
#include <optional>

namespace quantelo {

class Order;
struct OrderTotalsState;

// The row of one order, in every order table. The totals row keeps its
// totals order (a private copy the totals are written into) beside it. Main
// thread only.
class WorkingOrdersRowItem : public RowItem {
public:
    explicit WorkingOrdersRowItem(std::shared_ptr<const Order> order, bool isTotal = false);

    // The order shown; none for a row over something else.
    const Order* order() const;
    bool belongsToAccount() const override;
    std::optional<std::string> accountID() const override;
    // One row per order: a selection keeps to the order's id (the totals
    // row, to its own copy). A table listing an order more than once keys
    // its rows otherwise.
    RowSelectionKey selectionKey() const override;

    std::shared_ptr<Order> totalOrder;
    // The totals row's rows counted, with their figures.
    std::shared_ptr<OrderTotalsState> totals;
    // The decimals of the quantity total: the most any counted row's
    // quantity shows; none where the rows count in different units (lots of
    // a pair beside contracts), and the total then reads nothing.
    std::optional<int> totalQuantityDecimals;
};

} // namespace quantelo
