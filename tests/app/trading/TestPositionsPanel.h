#pragma once

// A positions panel for the tests until the real one lands: the positions
// table over the context's session, each position's row updated in place as
// the position store adds, changes and removes it. Not registered.

#include "TestTradingPanel.h"

#include "trading/positions/PositionsTableAdapter.h"

#include <memory>

namespace quantelo::test {

// The positions table counting its whole loads.
class CountingPositionsAdapter : public PositionsTableAdapter {
public:
    using PositionsTableAdapter::PositionsTableAdapter;
    void loadRows() override {
        ++loads;
        PositionsTableAdapter::loadRows();
    }
    int loads = 0;
};

class TestPositionsPanel : public TestTradingPanel {
public:
    QUANTELO_PROPERTY_HOLDER(TestPositionsPanel)

    TestPositionsPanel(const PanelContext& context, TradingTableContext tables);

    std::shared_ptr<CountingPositionsAdapter> adapter;

    bool hasViewMenu() const override { return true; }
    bool hasDisplayTrades() const override { return true; }

protected:
    void viewDidLoad() override;
    RowChange updateRow(std::int64_t id) override;
};

} // namespace quantelo::test
