#pragma once

// The orders history panel: the events of the user's orders over the chosen
// period, as the platform's order book report gives them, newest first.
// Between reports every qualifying order event the session announces is put
// on top (an order may have several rows) and a removed order's rows leave.
// Main thread only.

#include "reports/ReportTableViewController.h"

#include <memory>

namespace quantelo {

class Order;
class OrdersHistoryTableAdapter;
class PanelRegistry;

class OrdersHistoryTableViewController : public ReportTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(OrdersHistoryTableViewController)

    static constexpr const char* kRegistryName = "OrdersHistoryTableViewController";
    static constexpr const char* kIdentifier = "panel.orderHistory";

    explicit OrdersHistoryTableViewController(const PanelContext& context);
    ~OrdersHistoryTableViewController() override;

    // Fills the registry's "OrdersHistoryTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    std::shared_ptr<OrdersHistoryTableAdapter> adapter() const { return adapter_; }

    // An order event: a removed order's rows go; a shown event's row is put
    // on top when the period takes it.
    void updateOrderNotification(const std::shared_ptr<const Order>& order);
    // The events that get a row of their own.
    static bool showsEvent(const Order& order);

    // ---- ReportTableViewController
    bool isTechnicalReport() const override { return true; }
    bool hasSymbolInfoItem() const override { return true; }
    bool clearsRowsOnReconnect() const override { return true; }
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    // An order event is one event by its order, kind, type, time (to the
    // second, as the report gives it), prices and quantities together: a
    // line the report also holds is shown once.
    std::optional<std::int64_t> rowIdentity(const RowItem& row) const override;
    // Order events have no id of their own: two alike are two events.
    bool liveRowsAlikeAreOneEvent() const override { return false; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<OrdersHistoryTableAdapter> adapter_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
