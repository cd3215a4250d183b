#pragma once

#include "protocol/OrderEnums.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"

#include <optional>

namespace quantelo {

// The orders history as a table: one row per event of an order that the
// panel hands in, over the working orders table's value rules and totals.
// Its own columns are the event's time and kind, the bought and sold amounts
// and the instrument's overview; it shows fewer of the base's columns, with
// its own visibility, and the branding may forbid any of them. Created
// without rows: the panel fills it. Main thread only.
class OrdersHistoryTableAdapter : public WorkingOrdersTableAdapter {
public:
    explicit OrdersHistoryTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;

    // The code an event sorts by; -1 for an order without an event status.
    static double eventCode(const std::optional<OrderStatus>& status);

protected:
    bool allowed(OrderInfoData column) const override;

private:
    // While the base's columns are made for this table to pick from.
    bool takingBaseColumns_ = false;
};

} // namespace quantelo
