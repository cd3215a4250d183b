/*
 * Shows the trades report in a table and keeps it current from two session notifications. The
 * constructor builds the adapter, and viewDidLoad sets up the menus and captions, starts the daily
 * report and then subscribes. An added trade passes the period check, becomes a row through
 * makeTradeRow and goes to showLiveRow; an order that turns removed takes its trades' rows away.
 * rowIdentity gives the trade id by which a trade told by both the report and the session stays
 * one row.
 */
#include "reports/orders/FilledOrdersTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"
#include "trading/orders/WorkingOrdersPanelFactory.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/TableTestObject.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSinglePointEvent>

#include <QPushButton>
#include <algorithm>

namespace quantelo {

namespace {

QString filledOrdersText(std::string_view key) { return QString::fromStdString(localized(key)); }

} // namespace

FilledOrdersTableViewController::FilledOrdersTableViewController(const PanelContext& context)
    : ReportTableViewController(context) {
    // The context's fields are filled before it is moved into the adapter; a later change to
    // tables wouldn't reach it. Without settings the product type control stays off.
    TradingTableContext tables = workingOrdersTableContext(context);
    tables.forbiddenFilledOrdersColumns = KXBrandingSettings::shared().forbiddenFilledOrdersColumns;
    tables.allowProductTypeControl = context.settings && context.settings->allowProductTypeControl;
    adapter_ = std::make_shared<FilledOrdersTableAdapter>(std::move(tables));
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
}

// The observers capture this, so their registrations are let go first, while adapter_ and the base
// class still exist.
FilledOrdersTableViewController::~FilledOrdersTableViewController() { observers_.clear(); }

bool FilledOrdersTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<FilledOrdersTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

void FilledOrdersTableViewController::viewDidLoad() {
    quickTable()->setShowTotal(true);
    ReportTableViewController::viewDidLoad();
    tableViewMenu->setSeparatorsCollapsible(true);
    copyColumnItemsToHeaderMenu();
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();
    setName(filledOrdersText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    // The kind of report has to be chosen before startReportOperation below asks for it.
    reportsTableType = tradesReport();
    quickTable()->sortByColumn(caption(FilledOrdersInfoData::dateTime), false);
    if (loadingView() != nullptr) {
        loadingView()->emptyLabel()->setText(filledOrdersText("panel.NewTrades.noOrders"));
    }
    // Grouping items go by the column's caption, the same text that sortByColumn is given above.
    for (const FilledOrdersInfoData column :
         {FilledOrdersInfoData::account, FilledOrdersInfoData::dateTime, FilledOrdersInfoData::side,
          FilledOrdersInfoData::symbol, FilledOrdersInfoData::symbolType, FilledOrdersInfoData::orderType,
          FilledOrdersInfoData::leverage}) {
        addGroupByItem(caption(column));
    }
    // The first report covers the daily period.
    const auto [from, to] = datePeriodControl->dateInterval(DatePeriodControl::PeriodType::daily);
    startReportOperation(from, to);
    // Interface snapshots of the table in test mode only.
    quickTable()->tableTestObject = makeTestObject<TableTestObject>();
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
    quickTable()->setAccessibleName(QStringLiteral("FilledOrdersTableViewController_tableID"));
    observers_.push_back(observe(panelContext().notifications, StoreNotification::addTrade(),
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     // Two checks are needed: the notification may carry an object
                                     // of another type, which gives a null pointer, or a shared
                                     // pointer of the right type that is empty.
                                     const auto* trade =
                                         notification.objectAs<std::shared_ptr<const Trade>>();
                                     if (trade != nullptr && *trade) {
                                         updateTradeNotification(*trade);
                                     }
                                 }));
    // Every change of an order arrives here, not just removals; removeTradeNotification picks out
    // the removed ones.
    observers_.push_back(observe(panelContext().notifications, StoreNotification::operationChange(),
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     const auto* order =
                                         notification.objectAs<std::shared_ptr<const Order>>();
                                     if (order != nullptr && *order) {
                                         removeTradeNotification(*order);
                                     }
                                 }));
}

// The row is handed the address of the adapter's column dictionary, not a copy, so adapter_ has to
// live as long as rows may read it.
RowItemPtr FilledOrdersTableViewController::makeTradeRow(const std::shared_ptr<const Trade>& trade) {
    return RowItem::makeWhenAsked<FilledOrdersRowItem>(&adapter_->columnsDictionary, trade);
}

void FilledOrdersTableViewController::updateTradeNotification(const std::shared_ptr<const Trade>& trade) {
    // A trade created outside the chosen period is dropped here, before a row is made for it.
    if (!trade || !quickTable()->adapter() || !periodTakes(trade->createdDate)) {
        return;
    }
    showLiveRow(makeTradeRow(trade));
}

void FilledOrdersTableViewController::removeTradeNotification(const std::shared_ptr<const Order>& order) {
    if (order && order->status == OrderStatus::removed && quickTable()->adapter()) {
        // Rows are matched by the order's id, so an order filled in three trades loses all three
        // rows at once.
        removeRowsOfOrder(order->orderID);
    }
}

std::optional<std::int64_t> FilledOrdersTableViewController::rowIdentity(const RowItem& row) const {
    // The cast gives null both for a row without an operation and for one whose operation isn't a
    // trade. Such rows, and trades with id 0, get no identity; otherwise two trades that both lack
    // an id would pass for the same one. A trade with id 7 gives 7.
    const auto* trade = dynamic_cast<const Trade*>(row.marketOperation().get());
    return trade != nullptr && trade->tradeID != 0 ? std::optional<std::int64_t>(trade->tradeID)
                                                   : std::nullopt;
}

void FilledOrdersTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                                 const QInputEvent* event) {
    updateMenuItemsVisibility(table, rows);
    // The first of the rows sets the selected symbol; a click with no rows leaves the earlier
    // symbol in place.
    if (!rows.empty()) {
        if (const auto* trade = dynamic_cast<const Trade*>(rows.front()->marketOperation().get())) {
            setSelectedSymbol(trade->symbol());
        }
    }
    table.update();
    if (symbolInfoItem != nullptr) {
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
        // The item is hidden only when a main account is known and its rules forbid it; while
        // there is no cache or no main account it stays visible.
        symbolInfoItem->setVisible(!main || main->rules.allowSymbolInfo);
        // Symbol information needs exactly one row. With none or several the item is disabled and
        // its tooltip says which of the two is the reason; with one row the tooltip is emptied, so
        // an earlier reason doesn't linger.
        symbolInfoItem->setEnabled(rows.size() == 1);
        symbolInfoItem->setToolTip(rows.size() == 1 ? QString()
                                   : rows.empty()   ? filledOrdersText("panel.orders.menu.noOrders.tooltip")
                                                    : filledOrdersText("panel.orders.menu.moreOne.tooltip"));
    }
    // The cursor's position is the fallback for a null event or one without a point, such as a
    // context menu event; a mouse event gives the place of the click itself, even if the cursor
    // has moved since.
    QPoint at = QCursor::pos();
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        at = pointer->globalPosition().toPoint();
    }
    tableViewMenu->popup(at);
}

} // namespace quantelo
