#pragma once

// The filled orders panel: the user's trades over the chosen period, as the
// platform's trades report gives them, with a totals row in one currency.
// Between reports every new trade the session announces is put on top, and
// a removed order's trades leave; a trade is one row, whether the report or
// the session told it first. A reconnection empties the table until
// the report's reply. Main thread only.

#include "reports/ReportTableViewController.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

class FilledOrdersTableAdapter;
class Order;
class PanelRegistry;

class FilledOrdersTableViewController : public ReportTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(FilledOrdersTableViewController)

    static constexpr const char* kRegistryName = "FilledOrdersTableViewController";
    static constexpr const char* kIdentifier = "panel.trades";

    explicit FilledOrdersTableViewController(const PanelContext& context);
    ~FilledOrdersTableViewController() override;

    // Fills the registry's "FilledOrdersTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    std::shared_ptr<FilledOrdersTableAdapter> adapter() const { return adapter_; }

    // A new trade goes on top when the period takes it, once: a trade the
    // table shows already (the report listed it) is not shown again, and one
    // that comes while the report loads stays beside the report's rows.
    void updateTradeNotification(const std::shared_ptr<const Trade>& trade);
    // A removed order's trades leave.
    void removeTradeNotification(const std::shared_ptr<const Order>& order);

    // ---- ReportTableViewController
    bool isTechnicalReport() const override { return true; }
    bool hasSymbolInfoItem() const override { return true; }
    bool clearsRowsOnReconnect() const override { return true; }
    RowItemPtr makeTradeRow(const std::shared_ptr<const Trade>& trade) override;
    // A trade's id.
    std::optional<std::int64_t> rowIdentity(const RowItem& row) const override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FilledOrdersTableAdapter> adapter_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
