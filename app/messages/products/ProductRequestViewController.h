#pragma once

#include "controls/pickers/DatePeriodControl.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace quantelo {

class Alert;
class ProductSubscriptionManagementResponseMessage;
class ProductsRequestRowItem;
class ProductsRequestTableAdapter;
class QuickTable;

// The requests tab of the products panel: a period selector over the table
// of the user's product subscription requests, fetched for the period and
// grown by the status updates that fall inside it (every record is a row of
// its own). The pending request's row offers a cancel cell, confirmed first.
// An answer to a history request that a newer one replaced is dropped; a
// status update that comes while a request is out is added after its answer.
// Main thread only.
class ProductRequestViewController : public QWidget,
                                     public QuickTableDelegate,
                                     public DatePeriodControlDelegate {
    Q_OBJECT
public:
    using Answer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
    static constexpr const char* registryName = "ProductRequestViewController";

    explicit ProductRequestViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~ProductRequestViewController() override;

    // The products panel, whose settings and restore items the menus borrow.
    QPointer<BaseViewController> parentController;
    // Shows a confirmation; none: the box is queued over this view.
    std::function<void(Alert& alert)> presentConfirmation;

    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }
    // The period selector back on its first daily period, and that period loaded.
    void reloadDefaultPeriod();
    void viewWillAppear();
    // Empties the table and asks for the history of the period (milliseconds).
    void loadRequests(std::int64_t from, std::int64_t to);
    // A status answer: a row when its time lies in the loaded period.
    void handleStatusUpdate(const Answer& answer);
    void resetEmptyState();
    // The confirmation for the row's request, when it may be cancelled.
    void confirmCancel(const ProductsRequestRowItem& row);
    void sendCancelRequest(std::int32_t productID);

    QuickTable* quickTable() const { return quickTable_; }
    DatePeriodControl* datePeriodControl() const { return datePeriodControl_; }
    QMenu* tableViewMenu() const { return tableViewMenu_; }
    const std::vector<std::shared_ptr<ProductsRequestRowItem>>& items() const { return items_; }
    std::int64_t fromDate() const { return fromDate_; }
    std::int64_t toDate() const { return toDate_; }
    Alert* confirmationAlert() const;

    // DatePeriodControlDelegate
    void datePeriodChanged(DatePeriodControl& control, const QDateTime& from, const QDateTime& to) override;

    // Table hooks.
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event);
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;
    void quickTableButtonCellClicked(RowItem& row);

private:
    void viewDidLoad();
    void showItems();
    void quickTableShowContextMenu(QuickTable& table, const Rows& rows, const QInputEvent* event) override {
        quickTableRowsRightClicked(table, rows, event);
    }
    void quickTableDidToggleCheckBox(const QInputEvent* event, CellItem& cell) override;
    bool quickTableTradingAllowed(QuickTable&) override { return true; }
    void addPanelMenuItems();

    PanelContext context_;
    QuickTable* quickTable_ = nullptr;
    std::shared_ptr<ProductsRequestTableAdapter> adapter_;
    QWidget* quickTableHolder_ = nullptr;
    DatePeriodControl* datePeriodControl_ = nullptr;
    QMenu* tableViewMenu_ = nullptr;
    QPointer<Alert> confirmationAlert_;
    std::vector<std::shared_ptr<ProductsRequestRowItem>> items_;
    std::int64_t fromDate_ = -1;
    std::int64_t toDate_ = -1;
    // The number of the latest history request; an answer of an older one
    // is dropped.
    std::uint64_t loadGeneration_ = 0;
    bool loading_ = false;
    // Status updates that came while the history request was out.
    std::vector<Answer> waitingUpdates_;
    std::vector<ObserverRegistration> observers_;
    bool viewLoaded_ = false;
};

} // namespace quantelo
