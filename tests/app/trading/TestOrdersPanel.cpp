/*
 * Hooks the shared base panel up to the order store's add, change and removal notifications and
 * gives it a way to read an order id from each. The base collects those ids and hands them back
 * one at a time through updateRow, where the adapter does the work and its answer is repacked for
 * the base.
 */
#include "TestOrdersPanel.h"

#include "cache/StoreNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"

#include <utility>

namespace quantelo::test {

namespace {

std::optional<std::int64_t> orderID(const Notification& notification) {
    const auto* order = notification.objectAs<std::shared_ptr<const Order>>();
    // Either the lookup or the shared pointer it finds may be null; both give no id, and the base
    // then drops the notification.
    if (order == nullptr || !*order) {
        return std::nullopt;
    }
    return (*order)->orderID;
}

} // namespace

TestOrdersPanel::TestOrdersPanel(const PanelContext& context, TradingTableContext tables)
    : TestTradingPanel(context,
                       {StoreNotification::orderAdd(), StoreNotification::orderChange(),
                        StoreNotification::orderRemoved()},
                       orderID) {
    adapter = std::make_shared<CountingOrdersAdapter>(std::move(tables));
    adapter->setUp();
    quickTable()->setAdapter(adapter);
}

void TestOrdersPanel::viewDidLoad() {
    TestTradingPanel::viewDidLoad();
    setName("Working orders");
}

TestTradingPanel::RowChange TestOrdersPanel::updateRow(std::int64_t id) {
    const auto change = adapter->updateRow(id);
    return {change.row, change.rowsChanged};
}

} // namespace quantelo::test
