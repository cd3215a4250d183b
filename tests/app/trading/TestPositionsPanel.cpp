/*
 * Ties the positions table to the shared base panel, which listens for the three position
 * notifications and later asks for a row update per noted id. The id noted is that of the main
 * position, so several sub-positions changing together lead to one update of their common row.
 */
#include "TestPositionsPanel.h"

#include "cache/StoreNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Position.h"

#include <utility>

namespace quantelo::test {

namespace {

// The main position of the notification's position: sub-positions are
// rows under theirs.
std::optional<std::int64_t> mainPositionID(const Notification& notification) {
    const auto* position = notification.objectAs<std::shared_ptr<const Position>>();
    if (position == nullptr || !*position) {
        return std::nullopt;
    }
    const Position& shown = **position;
    // A position 12 whose superPositionID is 5 gives 5; one without a parent gives its own id. The
    // optional is read only after it is known to be set.
    return shown.isSuperPosition() || !shown.superPositionID ? shown.positionID : *shown.superPositionID;
}

} // namespace

TestPositionsPanel::TestPositionsPanel(const PanelContext& context, TradingTableContext tables)
    : TestTradingPanel(context,
                       {StoreNotification::positionAdd(), StoreNotification::positionChange(),
                        StoreNotification::positionRemove()},
                       mainPositionID) {
    adapter = std::make_shared<CountingPositionsAdapter>(std::move(tables));
    adapter->setUp();
    quickTable()->setAdapter(adapter);
}

void TestPositionsPanel::viewDidLoad() {
    TestTradingPanel::viewDidLoad();
    setName("Positions");
}

TestTradingPanel::RowChange TestPositionsPanel::updateRow(std::int64_t id) {
    const auto change = adapter->updateRow(id);
    return {change.row, change.rowsChanged};
}

} // namespace quantelo::test
