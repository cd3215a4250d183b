#include "TestTradingPanel.h"

#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/PanelContext.h"

#include <utility>

namespace quantelo::test {

TestTradingPanel::TestTradingPanel(const PanelContext& context, std::vector<std::string> names,
                                   RowIDOf rowIDOf)
    : TableViewController(context), rowIDOf_(std::move(rowIDOf)) {
    if (context.notifications) {
        for (auto& name : names) {
            const ObserverToken token = context.notifications->addObserver(
                std::move(name), [this](const Notification& notification) { noteRow(notification); });
            observers_.emplace_back(context.notifications, token);
        }
    }
    resize(900, 360);
}

TestTradingPanel::~TestTradingPanel() {
    // No new call starts once the observers are gone (this is the main thread).
    observers_.clear();
    *alive_ = false;
}

void TestTradingPanel::viewDidLoad() {
    TableViewController::viewDidLoad();
    quickTable()->setShowTotal(true);
    quickTable()->reloadData(true, false, true);
}

void TestTradingPanel::noteRow(const Notification& notification) {
    assertOnMainThread();
    const auto id = rowIDOf_(notification);
    if (!id) {
        return;
    }
    noted_.insert(*id);
    if (std::exchange(wakeUpPosted_, true)) {
        return;
    }
    // Notifications posted together are taken in together.
    const std::weak_ptr<bool> alive = alive_;
    MainQueue::async([alive, this] {
        if (!alive.expired()) {
            applyNotedRows();
        }
    });
}

void TestTradingPanel::applyNotedRows() {
    assertOnMainThread();
    std::set<std::int64_t> noted;
    noted.swap(noted_);
    wakeUpPosted_ = false;
    std::vector<RowItemPtr> rows;
    bool rowsChanged = false;
    for (const std::int64_t id : noted) {
        const RowChange change = updateRow(id);
        ++rowsUpdated;
        rowsChanged = rowsChanged || change.rowsChanged;
        if (change.row) {
            rows.push_back(change.row);
        }
    }
    if (rowsChanged) {
        // A row came, went or moved: the table is sorted and totalled again
        // over the rows it has (none is made again).
        ++tablePasses;
        quickTable()->reloadData(true, false, true);
        return;
    }
    // The totals followed the rows; the table refreshes them and paints.
    quickTable()->reloadRowsIfNeeded(std::move(rows));
    quickTable()->update();
}

} // namespace quantelo::test
