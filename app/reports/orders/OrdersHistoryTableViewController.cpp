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
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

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

namespace {

// A quantity or a price as both sources give it. The report writes the
// platform's number as text, which may carry the last digit of a binary
// figure ("0.5650000000000001") where the order store rounded it (0.565):
// alike to the twelfth significant digit, far below any tick. A market
// order's events have no price: a blank cell in the report, none live.
bool alike(const Decimal& live, const Decimal& listed, bool price) {
    const bool noLive = live.isNaN() || (price && live.isZero());
    const bool noListed = listed.isNaN() || (price && listed.isZero());
    if (noLive || noListed) {
        return noLive == noListed;
    }
    const double a = live.doubleValue();
    const double b = listed.doubleValue();
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// What the report and the live event give alike: the order (grouped on it
// already), the kind of event, the quantity and the price, a fill's own.
// The time is the platform's in one and the terminal's in the other, and
// the report gives neither the filled nor the last quantity.
bool sameEvent(const Order& live, const Order& listed) {
    return live.executionType == listed.executionType && alike(live.amount(), listed.amount(), false) &&
           alike(live.price(), listed.price(), true);
}

} // namespace

void OrdersHistoryTableViewController::updateOrderNotification(const std::shared_ptr<const Order>& order) {
    if (!order || !quickTable()->adapter()) {
        return;
    }
    if (order->status == OrderStatus::removed) {
        newestReported_.erase(order->orderID);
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
    // Outside a load an event is looked up only among the reply's newest
    // events, by its order, and only as its order's first live event.
    if (!loadsReport()) {
        if (const auto found = newestReported_.find(shown->orderID); found != newestReported_.end()) {
            const bool told = std::any_of(found->second.begin(), found->second.end(),
                                          [&shown](const auto& line) { return sameEvent(*shown, *line); });
            newestReported_.erase(found);
            if (told) {
                return;
            }
        }
    }
    showLiveRow(makeOrderRow(shown));
}

namespace {

// An order's events, grouped by its id, each group in the rows' order.
std::unordered_map<std::int64_t, std::vector<const Order*>> eventsByOrder(const std::vector<RowItemPtr>& rows,
                                                                          bool reported) {
    std::unordered_map<std::int64_t, std::vector<const Order*>> orders;
    for (const RowItemPtr& row : rows) {
        const Order* order = row ? row->order() : nullptr;
        if (order != nullptr && order->orderID > 0 && (!reported || order->executionType)) {
            orders[order->orderID].push_back(order);
        }
    }
    return orders;
}

// How many of an order's live events, from its first, the reply lists. The
// platform made the reply at one moment: the events it lists are the
// first of the live ones and, in the reply, the order's newest events. So
// the live events 0 … k-1 must be the reply's k newest events of the order,
// all of them, where a moment shared by several lines may hold them in any
// order. The greatest k for which that holds.
std::size_t eventsListed(const std::vector<const Order*>& live, std::vector<const Order*> listed) {
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Order* a, const Order* b) { return a->timestamp > b->timestamp; });
    for (std::size_t count = std::min(live.size(), listed.size()); count > 0; --count) {
        const Date boundary = listed[count - 1]->timestamp;
        std::vector<bool> used(count, false);
        const auto take = [&](const Order& line) {
            for (std::size_t at = 0; at < count; ++at) {
                if (!used[at] && sameEvent(*live[at], line)) {
                    used[at] = true;
                    return true;
                }
            }
            return false;
        };
        // Every line newer than the boundary is one of the live events...
        bool holds = true;
        std::size_t newer = 0;
        for (; newer < listed.size() && listed[newer]->timestamp > boundary; ++newer) {
            if (!take(*listed[newer])) {
                holds = false;
                break;
            }
        }
        // ... and the others are lines of the boundary's moment.
        for (std::size_t at = newer; holds && at < listed.size() && listed[at]->timestamp == boundary &&
                                     std::find(used.begin(), used.end(), false) != used.end();
             ++at) {
            take(*listed[at]);
        }
        if (holds && std::find(used.begin(), used.end(), false) == used.end()) {
            return count;
        }
    }
    return 0;
}

} // namespace

void OrdersHistoryTableViewController::reportRowsShown(const std::vector<RowItemPtr>& listed,
                                                       const std::vector<RowItemPtr>& kept) {
    newestReported_.clear();
    const auto orderOf = [](const RowItemPtr& row) -> std::shared_ptr<const Order> {
        const std::shared_ptr<const MarketOperation>& operation = row ? row->marketOperation() : nullptr;
        const auto* order = dynamic_cast<const Order*>(operation.get());
        if (order == nullptr || order->orderID <= 0 || !order->executionType) {
            return nullptr;
        }
        return std::shared_ptr<const Order>(operation, order);
    };
    // A kept live event came after every line of the reply: an order's
    // newest kept one (kept come newest first) is its newest event, whatever
    // the two clocks say.
    for (const RowItemPtr& row : kept) {
        if (const auto order = orderOf(row)) {
            newestReported_.try_emplace(order->orderID, std::vector<std::shared_ptr<const Order>>{order});
        }
    }
    // Otherwise the lines of the order's newest moment, in any order.
    std::unordered_map<std::int64_t, bool> byLive;
    for (const auto& [orderID, newest] : newestReported_) {
        byLive.emplace(orderID, true);
    }
    for (const RowItemPtr& row : listed) {
        const auto order = orderOf(row);
        if (!order || byLive.contains(order->orderID)) {
            continue;
        }
        std::vector<std::shared_ptr<const Order>>& newest = newestReported_[order->orderID];
        if (newest.empty() || newest.front()->timestamp < order->timestamp) {
            newest = {order};
        } else if (newest.front()->timestamp == order->timestamp) {
            newest.push_back(order);
        }
    }
}

std::vector<RowItemPtr>
OrdersHistoryTableViewController::liveRowsNotListed(const std::vector<RowItemPtr>& listed,
                                                    const std::vector<RowItemPtr>& live) const {
    const auto reported = eventsByOrder(listed, true);
    const auto told = eventsByOrder(live, false);
    std::unordered_map<std::int64_t, std::size_t> toSkip;
    for (const auto& [orderID, events] : told) {
        const auto found = reported.find(orderID);
        toSkip[orderID] = found == reported.end() ? 0 : eventsListed(events, found->second);
    }
    std::vector<RowItemPtr> kept;
    for (const RowItemPtr& row : live) {
        const Order* order = row ? row->order() : nullptr;
        if (order == nullptr || order->orderID <= 0) {
            continue;
        }
        if (std::size_t& skip = toSkip[order->orderID]; skip > 0) {
            --skip;
            continue;
        }
        kept.push_back(row);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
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
