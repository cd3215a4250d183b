#pragma once

// The orders history panel: the events of the user's orders over the chosen
// period, as the platform's order book report gives them, newest first.
// Between reports every qualifying order event the session announces is put
// on top (an order may have several rows) and a removed order's rows leave;
// an event that comes while a report loads is listed once, by the report's
// line or by its own.
// Main thread only.

#include "reports/ReportTableViewController.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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
    // The live events of a load that its reply does not list. An order
    // event has no id of its own: it is matched on its order, kind,
    // quantity and price, and only among the reply's newest events of its
    // order, so that an event alike to an older one is still listed.
    std::vector<RowItemPtr> liveRowsNotListed(const std::vector<RowItemPtr>& listed,
                                              const std::vector<RowItemPtr>& live) const override;
    // Keeps each order's newest event of the reply for the order's next live
    // event.
    void reportRowsShown(const std::vector<RowItemPtr>& listed, const std::vector<RowItemPtr>& kept) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<OrdersHistoryTableAdapter> adapter_;
    // Since the last reply, the newest events it lists of each order that
    // has had no live event since (the lines of its newest moment): the
    // platform may tell such an event again after the reply (a working order
    // restated once a reconnection's report has come), and the order's first
    // live event is dropped when it is one of them.
    std::unordered_map<std::int64_t, std::vector<std::shared_ptr<const Order>>> newestReported_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
