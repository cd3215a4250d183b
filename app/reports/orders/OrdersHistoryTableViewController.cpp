#include "reports/orders/OrdersHistoryTableViewController.h"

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
#include "trading/orders/OrdersHistoryTableAdapter.h"
#include "trading/orders/WorkingOrdersPanelFactory.h"
#include "trading/orders/WorkingOrdersRowItem.h"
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
#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

namespace {

QString ordersHistoryText(std::string_view key) { return QString::fromStdString(localized(key)); }

} // namespace

OrdersHistoryTableViewController::OrdersHistoryTableViewController(const PanelContext& context)
    : ReportTableViewController(context) {
    TradingTableContext tables = workingOrdersTableContext(context);
    const KXBrandingSettings& branding = KXBrandingSettings::shared();
    tables.forbiddenOrderColumns = branding.forbiddenOrderColumns;
    tables.showDisclosedQty = branding.showDisclosedQty;
    tables.allowProductTypeControl = context.settings && context.settings->allowProductTypeControl;
    adapter_ = std::make_shared<OrdersHistoryTableAdapter>(std::move(tables));
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
}

OrdersHistoryTableViewController::~OrdersHistoryTableViewController() { observers_.clear(); }

bool OrdersHistoryTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<OrdersHistoryTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

void OrdersHistoryTableViewController::viewDidLoad() {
    quickTable()->setShowTotal(false);
    ReportTableViewController::viewDidLoad();
    tableViewMenu->setSeparatorsCollapsible(true);
    copyColumnItemsToHeaderMenu();
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();
    setName(ordersHistoryText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    quickTable()->sortByColumn(caption(OrderInfoData::dateHistory), false);
    if (loadingView() != nullptr) {
        loadingView()->emptyLabel()->setText(ordersHistoryText("panel.orderHistory.noOrders"));
    }
    for (const OrderInfoData column :
         {OrderInfoData::accountName, OrderInfoData::bought, OrderInfoData::sold, OrderInfoData::dateHistory,
          OrderInfoData::event, OrderInfoData::login, OrderInfoData::side, OrderInfoData::fullSymbolName,
          OrderInfoData::instrumentType, OrderInfoData::orderType, OrderInfoData::leverage}) {
        addGroupByItem(caption(column));
    }
    const auto [from, to] = datePeriodControl->dateInterval(DatePeriodControl::PeriodType::daily);
    startReportOperation(from, to);
    // Interface snapshots of the table in test mode only.
    quickTable()->tableTestObject = makeTestObject<TableTestObject>();
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
    observers_.push_back(observe(panelContext().notifications, StoreNotification::operationChange(),
                                 [this](const Notification& notification) {
                                     assertOnMainThread();
                                     const auto* order =
                                         notification.objectAs<std::shared_ptr<const Order>>();
                                     if (order != nullptr && *order) {
                                         updateOrderNotification(*order);
                                     }
                                 }));
}

bool OrdersHistoryTableViewController::showsEvent(const Order& order) {
    if (!order.executionType) {
        return false;
    }
    switch (*order.executionType) {
    case OrderStatus::new_:
    case OrderStatus::accepted:
    case OrderStatus::replaced:
    case OrderStatus::partFilled:
    case OrderStatus::filled:
    case OrderStatus::cancelled:
    case OrderStatus::refused:
    case OrderStatus::restated:
    case OrderStatus::activated:
    case OrderStatus::removed: return true;
    default: return false;
    }
}

void OrdersHistoryTableViewController::updateOrderNotification(const std::shared_ptr<const Order>& order) {
    if (!order || !quickTable()->adapter()) {
        return;
    }
    if (order->status == OrderStatus::removed) {
        removeRowsOfOrder(order->orderID);
        return;
    }
    std::shared_ptr<const Order> shown = order;
    // The event's row shows the price it happened at; the session's order is
    // shared and stays as it is.
    if (order->lastPrice && *order->lastPrice != 0) {
        auto copy = std::make_shared<Order>(*order);
        copy->setPrice(Decimal::fromDouble(*order->lastPrice));
        shown = std::move(copy);
    }
    if (!periodTakes(shown->createdDate) || !showsEvent(*shown)) {
        return;
    }
    showLiveRow(makeOrderRow(shown));
}

namespace {

// FNV-1a over the event's parts, each closed by a separator.
class EventIdentity {
public:
    EventIdentity& add(std::string_view part) {
        for (const char c : part) {
            mix(static_cast<unsigned char>(c));
        }
        mix(0x1f);
        return *this;
    }
    EventIdentity& add(std::int64_t value) { return add(std::to_string(value)); }
    std::int64_t value() const { return static_cast<std::int64_t>(hash_); }

private:
    void mix(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace

std::optional<std::int64_t> OrdersHistoryTableViewController::rowIdentity(const RowItem& row) const {
    const Order* order = row.order();
    if (order == nullptr || order->orderID == 0) {
        return std::nullopt;
    }
    // Every field that tells two events of an order apart: its kind, the
    // order's type, prices and quantities, and the time as the report gives
    // it, to the second (a live event's milliseconds do not make it another
    // event). Two changes of one order within a second differ in price.
    const std::int64_t second = millisecondsSince1970(order->timestamp) / 1000;
    const auto decimal = [](const std::optional<Decimal>& value) {
        return value ? value->stringValue() : std::string("-");
    };
    return EventIdentity()
        .add(order->orderID)
        .add(order->executionType ? static_cast<std::int64_t>(*order->executionType) : -1)
        .add(static_cast<std::int64_t>(order->orderType))
        .add(second)
        .add(order->price().stringValue())
        .add(decimal(order->price2()))
        .add(decimal(order->trailingStopPrice()))
        .add(order->amount().stringValue())
        .add(order->filledAmount().stringValue())
        .add(order->lastAmount().stringValue())
        .value();
}

void OrdersHistoryTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                                  const QInputEvent* event) {
    updateMenuItemsVisibility(table, rows);
    if (!rows.empty() && rows.front()->order() != nullptr) {
        setSelectedSymbol(rows.front()->order()->symbol());
    }
    table.update();
    if (symbolInfoItem != nullptr) {
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
        symbolInfoItem->setVisible(!main || main->rules.allowSymbolInfo);
        symbolInfoItem->setEnabled(rows.size() == 1);
        symbolInfoItem->setToolTip(rows.size() == 1 ? QString()
                                   : rows.empty()   ? ordersHistoryText("panel.orders.menu.noOrders.tooltip")
                                                    : ordersHistoryText("panel.orders.menu.moreOne.tooltip"));
    }
    QPoint at = QCursor::pos();
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        at = pointer->globalPosition().toPoint();
    }
    tableViewMenu->popup(at);
}

} // namespace quantelo
