#pragma once

// The part the test positions and orders panels share: a table panel that
// hears the store's add, change and remove notifications of its rows on the
// context's notification centre (posted on the main thread), notes the ids
// and runs once for everything noted meanwhile: each noted row is updated in
// place by id, and only when the rows shown change beyond those rows' cells
// is the table passed again (over the rows it has). Transfers and
// reconnections reload every row (the base's updateSubscriptions).

#include "platform/NotificationCenter.h"
#include "tables/engine/model/RowItem.h"
#include "tables/panel/TableViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo::test {

class TestTradingPanel : public TableViewController {
public:
    // The row id a notification is about; none when it names no row.
    using RowIDOf = std::function<std::optional<std::int64_t>(const Notification&)>;

    TestTradingPanel(const PanelContext& context, std::vector<std::string> names, RowIDOf rowIDOf);
    ~TestTradingPanel() override;

    // Rows updated in place on the main thread, and whole table passes they needed.
    int rowsUpdated = 0;
    int tablePasses = 0;

    // Updates the rows noted since the last call. Main thread only.
    void applyNotedRows();

protected:
    void viewDidLoad() override;
    // Updates one row by id: the row (none when it left) and whether the rows
    // shown changed beyond its cells.
    struct RowChange {
        RowItemPtr row;
        bool rowsChanged = false;
    };
    virtual RowChange updateRow(std::int64_t id) = 0;

private:
    void noteRow(const Notification& notification);

    RowIDOf rowIDOf_;
    std::vector<ObserverRegistration> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::set<std::int64_t> noted_;
    bool wakeUpPosted_ = false;
};

} // namespace quantelo::test
