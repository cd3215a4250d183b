#pragma once

// A working-orders panel for the tests until the real one lands: the
// working-orders table over the context's session, each order's row updated
// in place as the order store adds, changes and removes it. Not registered.

#include "TestTradingPanel.h"

#include "trading/orders/WorkingOrdersTableAdapter.h"

#include <memory>

namespace quantelo::test {

// The working-orders table counting its whole loads.
class CountingOrdersAdapter : public WorkingOrdersTableAdapter {
public:
    using WorkingOrdersTableAdapter::WorkingOrdersTableAdapter;
    void loadRows() override {
        ++loads;
        WorkingOrdersTableAdapter::loadRows();
    }
    int loads = 0;
};

class TestOrdersPanel : public TestTradingPanel {
public:
    QUANTELO_PROPERTY_HOLDER(TestOrdersPanel)

    TestOrdersPanel(const PanelContext& context, TradingTableContext tables);

    std::shared_ptr<CountingOrdersAdapter> adapter;

    bool hasViewMenu() const override { return true; }

protected:
    void viewDidLoad() override;
    RowChange updateRow(std::int64_t id) override;
};

} // namespace quantelo::test
