/*
 * Drives the panel of working orders: it turns clicks on buttons, menu items and cells into
 * cancel, modify and change-to-market requests. An action reads its orders from the selection, the
 * shown rows or the data cache, may ask through the one shared alert, and ends in cancelList,
 * toMarket or modifyOrder, which test the orders again before handing them on. The first two mark
 * an order as on its way in roads_ before sending, so a repeated press does not send it twice.
 * Order, trading-lock and reload events run the other way: they schedule a pass that works out
 * from the rows which controls may be pressed.
 */
#include "trading/orders/WorkingOrdersTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/DoubleClickGuard.h"
#include "controls/views/InfoPopoverViewController.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/NotLiveBanner.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCheckBox>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace quantelo {

namespace {

// The same key labels the cancel question's check box in the alert and names the setting written
// when the user confirms with the box ticked.
constexpr const char* kOrderCancelationKey = "general.settings.confirm.OrderCancelation";
// The library's literal name of an account's trading rule change.
constexpr const char* kOrdersTradingRulesChanged = "FUNCTION_TRADING_DID_CHANGED";

QString ordersText(const char* key) { return QString::fromStdString(localized(key)); }

// The text with each "%@" or "%d" in turn replaced by the next argument.
QString ordersFormat(const char* key, std::initializer_list<QString> arguments) {
    // The search resumes behind the inserted argument, so a "%@" inside an argument is left alone.
    // With "Cancel %@ for %@" and the arguments "A%d" and "B", the first match is at 7, the search
    // goes on from 7 + 3 = 10, and the result is "Cancel A%d for B". Arguments beyond the last
    // placeholder are dropped, and placeholders without an argument stay in the text.
    QString result = ordersText(key);
    static const QRegularExpression placeholder(QStringLiteral("%[@d]"));
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const QRegularExpressionMatch match = placeholder.match(result, from);
        if (!match.hasMatch()) {
            break;
        }
        // The length 2 holds for both placeholder forms, a percent sign and one character.
        result.replace(match.capturedStart(), 2, argument);
        from = match.capturedStart() + argument.size();
    }
    return result;
}

// Enables the item, or disables it with the refusal as its tool tip.
void enableOrExplain(TooltipMenuItem* item, const std::optional<std::string>& refusal) {
    // An empty text counts as no refusal, because the checks may answer with one. The tool tip is
    // cleared in that case, so an earlier order's reason does not stay on an item that is enabled
    // again.
    const bool refused = refusal && !refusal->empty();
    item->setToolTip(refused ? QString::fromStdString(*refusal) : QString());
    item->setEnabled(!refused);
}

// The flag is only ever raised here, never lowered, so one variable can gather the outcome of a
// whole run of calls.
void enableItemIfChanged(TooltipMenuItem* item, bool enabled, bool& changed) {
    if (item != nullptr && item->isEnabled() != enabled) {
        item->setEnabled(enabled);
        changed = true;
    }
}

// Gives null for a missing row, a row of another kind and the totals row, so callers need just one
// test before they treat a row as an order. The exact type is compared first because that is
// cheaper than a dynamic cast, and the button pass does this for many rows; the dynamic cast
// remains for types derived from the row item.
const Order* workingOrderOf(const RowItem* item) {
    const auto* orders = item != nullptr && typeid(*item) == typeid(WorkingOrdersRowItem)
                             ? static_cast<const WorkingOrdersRowItem*>(item)
                             : dynamic_cast<const WorkingOrdersRowItem*>(item);
    return orders == nullptr || orders->isTotal ? nullptr : orders->order();
}

// The orders are copied, so a list captured by an open question stays valid when the table reloads
// and its rows go away. Rows without an order are skipped, which means the result can be shorter
// than the rows given.
std::vector<Order> workingOrdersOf(std::span<const RowItemPtr> rows) {
    std::vector<Order> orders;
    for (const auto& row : rows) {
        if (const Order* order = workingOrderOf(row.get())) {
            orders.push_back(*order);
        }
    }
    return orders;
}

// A control whose state is already right is not touched, which spares the frequent button pass
// needless work on widgets.
void enableIfChanged(QWidget* control, bool enabled, bool& changed) {
    if (control != nullptr && control->isEnabled() != enabled) {
        control->setEnabled(enabled);
        changed = true;
    }
}

const char* familyTitleKey(WorkingOrdersTableViewController::Family member) {
    using Family = WorkingOrdersTableViewController::Family;
    switch (member) {
    case Family::all: return "workinOrders.cancelAll";
    case Family::buy: return "workinOrders.cancelAllBuy";
    case Family::sell: return "workinOrders.cancelAllSell";
    case Family::day: return "workinOrders.cancelAllDay";
    case Family::gtc: return "workinOrders.cancelAllGTC";
    case Family::limits: return "workinOrders.cancelAllLimit";
    case Family::stops: return "workinOrders.cancelAllStop";
    }
    // Reached only by a value outside the enumerators; the general title is then used.
    return "workinOrders.cancelAll";
}

} // namespace

// The order of the steps matters. The buttons, the menu items and the adapter must exist before
// observe(), since the handlers it registers reach for them, and the trading permission asks
// services_, which the initializer list has already filled.
WorkingOrdersTableViewController::WorkingOrdersTableViewController(const PanelContext& context,
                                                                   TradingTableContext tables,
                                                                   WorkingOrdersPanelServices services)
    : KeyedRowsTableViewController(context), tables_(std::move(tables)), services_(std::move(services)) {
    createButtons();
    createMenuItems();
    confirmationAlert = new Alert(AlertStyle::confirmationStyle, context.alertEnvironment, this);
    allowTrading_ = isTradingAllowed();
    adapter_ = std::make_shared<WorkingOrdersTableAdapter>(tables_);
    adapter_->setUp();
    quickTable()->setAdapter(adapter_);
    observe();
}

// Observation ends first, so no notification reaches a half-destroyed controller. The popover is
// deleted here by hand; when none is open the pointer is null and the delete does nothing.
WorkingOrdersTableViewController::~WorkingOrdersTableViewController() {
    stopObserving();
    delete cancelPopover_.data();
}

// The families overlap: a buy limit order valid for the day belongs to all, buy, day and limits at
// once. Stops means the plain stop type alone, so stop limit and trailing stop orders are not in
// that family, nor in limits.
bool WorkingOrdersTableViewController::belongs(const Order& order, Family member) {
    switch (member) {
    case Family::all: return true;
    case Family::buy: return order.operationType == MarketOperationType::buy;
    case Family::sell: return order.operationType == MarketOperationType::sell;
    case Family::day: return order.validity == OrderValidity::day;
    case Family::gtc: return order.validity == OrderValidity::gtc;
    case Family::limits: return order.orderType == OrderType::limit;
    case Family::stops: return order.orderType == OrderType::stop;
    }
    return false;
}

// ---- Set-up

void WorkingOrdersTableViewController::createButtons() {
    // The button is taken as a reference to the member pointer, so the helper fills the member
    // itself. The live test sits in the click handler, which lets the action methods assume that
    // it has been made.
    const auto make = [this](AlternativeButton*& button, const char* key,
                             void (WorkingOrdersTableViewController::*action)()) {
        button = new AlternativeButton(ordersText(key), this);
        button->setObjectName(QString::fromLatin1(key));
        // Not live, a press says why and does nothing else.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (!tellsNotLive()) {
                (this->*action)();
            }
        });
        DoubleClickGuard::install(button);
    };
    using Self = WorkingOrdersTableViewController;
    make(cancelAllButton, "panels.orders.buttons.CancelAllButton", &Self::cancelAllBtnAction);
    make(cancelBuyButton, "panels.orders.buttons.CancelBuyButton", &Self::cancelBuyBtnAction);
    make(cancelSellButton, "panels.orders.buttons.CancelSellButton", &Self::cancelSellBtnAction);
    make(cancelDaysButton, "panels.orders.buttons.CancelDayButton", &Self::cancelDaysBtnAction);
    make(cancelGTCButton, "panels.orders.buttons.CancelGTCButton", &Self::cancelGTCBtnAction);
    make(cancelLimitsButton, "panels.orders.buttons.CancelLimitsButton", &Self::cancelLimitsBtnAction);
    make(cancelStopsButton, "panels.orders.buttons.CancelStopsButton", &Self::cancelStopsBtnAction);
    make(cancelSelectedButton, "panels.orders.buttons.CancelSelectedButton", &Self::cancelSelectedBtnAction);
    make(cancelSymbolButton, "panels.orders.buttons.CancelByInstrumentButton", &Self::cancelSymbolBtnAction);
    make(changeToMarketButton, "panels.orders.buttons.AsMarket", &Self::changeToMarketBtnAction);
    make(modifyOrderButton, "panels.orders.buttons.ModifyOrder", &Self::modifyOrderBtnAction);
    // These four depend on a selection and there is none yet. They have to start off, because
    // updateSelectionButtons returns without touching them while the selection is empty.
    for (AlternativeButton* button :
         {cancelSelectedButton, cancelSymbolButton, changeToMarketButton, modifyOrderButton}) {
        button->setEnabled(false);
    }
}

void WorkingOrdersTableViewController::createMenuItems() {
    const auto make = [this](TooltipMenuItem*& item, const char* key,
                             void (WorkingOrdersTableViewController::*action)()) {
        // An empty key marks an item whose text depends on the clicked rows, such as an order
        // number; prepareContextMenu writes it before the menu opens.
        item = new TooltipMenuItem(key[0] == '\0' ? QString() : ordersText(key), this);
        QObject::connect(item, &QAction::triggered, this, [this, action] {
            if (!tellsNotLive()) {
                (this->*action)();
            }
        });
    };
    using Self = WorkingOrdersTableViewController;
    make(modifyItem, "panel.orders.menu.Modify", &Self::modifyOrderMenuAction);
    make(cancelForOrderIDItem, "", &Self::cancelSelectedMenuAction);
    make(cancelBySymbolForAccountItem, "", &Self::cancelBySymbolAndAccountMenuAction);
    make(cancelAllBuysItem, "panel.orders.menu.CancelAllBuy", &Self::cancelAllBuyAction);
    make(cancelAllSellsItem, "panel.orders.menu.CancelAllSell", &Self::cancelAllSellAction);
    make(cancelAllLimitsItem, "panel.orders.menu.CancelAllLimits", &Self::cancelAllLimitsAction);
    make(cancelAllStopsItem, "panel.orders.menu.CancelAllStops", &Self::cancelAllStopsAction);
    make(cancelAllDaysItem, "panel.orders.menu.CancelAllDays", &Self::cancelAllDaysAction);
    make(cancelAllIGTCsItem, "panel.orders.menu.CancelAllGTCs", &Self::cancelAllGTCAction);
    make(cancelAllItem, "panel.orders.menu.CancelAllOrders", &Self::cancelAllAction);
    make(changeToMarketIDItem, "", &Self::changeToMarketMenuAction);
    make(changeMarketAllItem, "panel.orders.menu.ChangeMarketAll", &Self::changeToMarketAllAction);
}

void WorkingOrdersTableViewController::buildTableMenu() {
    cancelMenuItem = new QAction(ordersText("panel.orders.menu.Cancel"), this);
    changeMenuItem = new QAction(ordersText("panel.orders.menu.Change"), this);
    // New entries go in front of the first existing action. In an empty menu this is null, and Qt
    // then appends instead.
    QAction* first = tableViewMenu->actions().isEmpty() ? nullptr : tableViewMenu->actions().front();
    auto* separator = new QAction(tableViewMenu);
    separator->setSeparator(true);
    for (QAction* item : {static_cast<QAction*>(modifyItem), cancelMenuItem, changeMenuItem, separator}) {
        tableViewMenu->insertAction(first, item);
    }
    // The hot keys entry goes directly behind the filter entry. If the filter entry is last or
    // absent, the position is null and the entry is appended; the end test comes first, so the
    // iterator is never advanced past the end.
    if (QAction* hotKeys = showHotKeysMenuItem()) {
        const QList<QAction*> items = tableViewMenu->actions();
        const auto filter = std::find(items.begin(), items.end(), toolBar()->filterItem());
        QAction* before =
            filter == items.end() || std::next(filter) == items.end() ? nullptr : *std::next(filter);
        tableViewMenu->insertAction(before, hotKeys);
    }
    const bool trading = allowTrading();
    modifyItem->setEnabled(trading);
    auto* cancelMenu = new QMenu(this);
    cancelMenu->addAction(cancelForOrderIDItem);
    cancelMenu->addSeparator();
    cancelMenu->addAction(cancelBySymbolForAccountItem);
    cancelMenu->addSeparator();
    for (TooltipMenuItem* item : {cancelAllBuysItem, cancelAllSellsItem, cancelAllLimitsItem,
                                  cancelAllStopsItem, cancelAllDaysItem, cancelAllIGTCsItem, cancelAllItem}) {
        cancelMenu->addAction(item);
    }
    cancelMenuItem->setMenu(cancelMenu);
    cancelAllItem->setEnabled(trading);
    auto* changeMenu = new QMenu(this);
    changeMenu->addAction(changeToMarketIDItem);
    changeMenu->addSeparator();
    changeMenu->addAction(changeMarketAllItem);
    changeMenuItem->setMenu(changeMenu);
    changeMarketAllItem->setEnabled(trading);
    cancelForOrderIDItem->setEnabled(trading);
    // The back office administrator's menu acts on chosen orders only.
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // Without a cache or a main account the full menu stays, since the reduced one needs the
    // account's rule to be known and set.
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.functionBOAdmin) {
        for (TooltipMenuItem* item :
             {cancelAllItem, cancelAllBuysItem, cancelAllSellsItem, cancelAllDaysItem, cancelAllIGTCsItem,
              cancelAllLimitsItem, cancelAllStopsItem, changeMarketAllItem}) {
            item->setVisible(false);
        }
    }
    // The header's menu also offers restoring the panel and its settings.
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        // The test keeps an action that the header menu already holds from being added again.
        if (item != nullptr && !quickTable()->headerMenu()->actions().contains(item)) {
            quickTable()->headerMenu()->addAction(item);
        }
    }
}

void WorkingOrdersTableViewController::prepareContextMenu(const std::vector<RowItemPtr>& rows) {
    // Texts, visibility and states are written anew for the clicked rows at each opening, because
    // the same items serve one order and many. One row names its order number in the texts; two or
    // more rows give a count instead and hide what makes sense for a single order.
    updateMenuItemsVisibility(*quickTable(), rows);
    const bool trading = allowTrading();
    changeToMarketIDItem->setToolTip(QString());
    changeToMarketIDItem->setEnabled(trading);
    changeMarketAllItem->setEnabled(trading);
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::size_t accounts = cache ? cache->accountsDictionary.count() : 0;
    // One order bound to another among the shown rows is enough to switch off the item that
    // changes all orders to market.
    for (const RowItemPtr& row : adapter_->filteredArrayRowItems) {
        const Order* order = workingOrderOf(row.get());
        if (order != nullptr && order->boundToOrderID >= 1) {
            changeMarketAllItem->setEnabled(false);
            break;
        }
    }
    const std::vector<Order> orders = workingOrdersOf(rows);
    // Remembers the first clicked order, so that closeMenuIfRowGone can tell whether the open menu
    // still has its subject. The reset comes first: a click on rows without orders must not leave
    // the previous order's id behind.
    menuOrderID_.reset();
    if (!orders.empty()) {
        menuOrderID_ = orders.front().orderID;
    }
    for (const Order& order : orders) {
        if (order.boundToOrderID >= 1) {
            changeToMarketIDItem->setEnabled(false);
            break;
        }
    }
    // Both counts must be one: a single totals row gives one row but no order, and there would be
    // nothing to name in the texts.
    if (rows.size() == 1 && orders.size() == 1) {
        const Order& order = orders.front();
        if (order.symbol()) {
            setSelectedSymbol(order.symbol());
        }
        const QString number = QString::number(order.orderID);
        modifyItem->setVisible(true);
        std::optional<std::string> modifyRefusal =
            services_.modifyCheck ? services_.modifyCheck(order)
                                  : Validator::checkModifyOrder(*TradingContext::of(order), order, false);
        // The order's own refusal takes precedence. The locked terminal is given as the reason
        // only when nothing else stands in the way.
        if ((!modifyRefusal || modifyRefusal->empty()) && !trading) {
            // The modify road refuses a locked terminal: the item says so beforehand.
            modifyRefusal = ordersText("workinOrders.tradingNotAllowed").toStdString();
        }
        enableOrExplain(modifyItem, modifyRefusal);
        const std::optional<std::string> cancelRefused = cancelRefusal(order);
        cancelForOrderIDItem->setText(ordersFormat("panel.orders.menu.CancelForOrderID", {number}));
        enableOrExplain(cancelForOrderIDItem, cancelRefused);
        cancelBySymbolForAccountItem->setVisible(true);
        enableOrExplain(cancelBySymbolForAccountItem, cancelRefused);
        const QString symbolName =
            order.symbol() ? QString::fromStdString(order.symbol()->fullSymbolName()) : QString();
        // The account is named in the item only when the cache knows two or more accounts; with a
        // single one the shorter text says enough.
        const auto account = panelContext().lookups.account(order.accountID);
        cancelBySymbolForAccountItem->setText(
            accounts < 2
                ? ordersFormat("panel.orders.menu.CancelBySymbol", {symbolName})
                : ordersFormat("panel.orders.menu.CancelBySymbolForAccount",
                               {symbolName, account ? QString::fromStdString(account->name) : QString()}));
        enableOrExplain(changeToMarketIDItem, marketRefusal(order));
        changeToMarketIDItem->setText(ordersFormat("panel.orders.menu.ChangeMarketID", {number}));
    } else if (rows.size() >= 2) {
        const QString count = QString::number(rows.size());
        // Modifying, and cancelling by instrument and account, both start from one reference
        // order, so they are hidden for several rows.
        cancelBySymbolForAccountItem->setVisible(false);
        modifyItem->setVisible(false);
        cancelForOrderIDItem->setText(ordersFormat("panel.orders.menu.CancelSelected", {count}));
        changeToMarketIDItem->setText(ordersFormat("panel.orders.menu.ChangeMarketSelected", {count}));
        // Every order must pass the cancel check; the first refusal explains.
        std::optional<std::string> refusal;
        // This is stricter than the button for the selection, which is enabled as soon as one
        // order can be cancelled. With orders 11 and 12 selected and 12 refused, the button can be
        // pressed while this item is off and shows the reason for 12.
        for (const Order& order : orders) {
            refusal = cancelRefusal(order);
            if (refusal) {
                break;
            }
        }
        enableOrExplain(cancelForOrderIDItem, refusal);
    }
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // The item disappears only when a main account is known and its rule forbids the information.
    // An unknown account leaves it visible.
    symbolInfoItem->setVisible(!(main && !main->rules.allowSymbolInfo));
    symbolInfoItem->setEnabled(rows.size() == 1);
    symbolInfoItem->setToolTip(rows.size() == 1  ? QString()
                               : rows.size() > 1 ? ordersText("panel.orders.menu.moreOne.tooltip")
                                                 : ordersText("panel.orders.menu.noOrders.tooltip"));
    // This has to come last. The lines above enable items by the orders' own checks, and would
    // undo the state set here if they ran afterwards.
    explainNotLive({modifyItem, cancelForOrderIDItem, cancelBySymbolForAccountItem, cancelAllBuysItem,
                    cancelAllSellsItem, cancelAllLimitsItem, cancelAllStopsItem, cancelAllDaysItem,
                    cancelAllIGTCsItem, cancelAllItem, changeToMarketIDItem, changeMarketAllItem});
}

void WorkingOrdersTableViewController::quickTableRowsRightClicked(QuickTable& /*table*/, const Rows& rows,
                                                                  const QInputEvent* /*event*/) {
    // The items must be ready before the menu appears. popup returns at once and does not wait for
    // a choice, so the table may reload while the menu is open; quickTableDidReload looks after
    // that case.
    prepareContextMenu(rows);
    tableViewMenu->popup(QCursor::pos());
}

void WorkingOrdersTableViewController::closeMenuIfRowGone() {
    if (!tableViewMenu->isVisible()) {
        return;
    }
    // Without a remembered order there is nothing whose disappearance could make the menu stale,
    // so it stays open.
    if (!menuOrderID_) {
        return;
    }
    const auto& shown = adapter_->filteredArrayRowItems;
    // A filter counts as well as a removal: an order that is still stored but no longer shown
    // closes the menu too.
    const bool kept = std::any_of(shown.begin(), shown.end(), [&](const RowItemPtr& row) {
        const Order* order = workingOrderOf(row.get());
        return order != nullptr && order->orderID == *menuOrderID_;
    });
    if (!kept) {
        tableViewMenu->close();
    }
}

void WorkingOrdersTableViewController::showEvent(QShowEvent* event) {
    TableViewController::showEvent(event);
    // The cells that answer a click show a dashed frame under the pointer.
    quickTable()->needCellDashBorder = true;
    quickTable()->resetTrackingArea();
}

void WorkingOrdersTableViewController::viewDidLoad() {
    // The table is set up in dependent steps: sorting and the totals row are chosen before the
    // first reload, and updateButtons follows it because it reads the rows the reload produced.
    TableViewController::viewDidLoad();
    setName(ordersText(kIdentifier));
    tableIdentifierPanel = kIdentifier;
    for (const char* key :
         {"panel.orders.Account", "panel.orders.dateTime", "panel.orders.Login",
          "panel.orders.QuantityFilled", "panel.orders.QuantityRemaining", "panel.orders.action",
          "panel.orders.Status", "panel.orders.symbol", "panel.orders.Instr_Type", "panel.orders.type",
          "panel.orders.TIF", "panel.orders.leverage"}) {
        addGroupByItem(key);
    }
    placeButtons();
    quickTable()->sortByColumn("panel.orders.dateTime", false);
    quickTable()->setShowTotal(true);
    quickTable()->reloadData(true, false, true);
    updateButtons();
    buildTableMenu();
    // The label is added only while the view has no layout, as a widget can hold just one.
    if (auto* empty = quickTable()->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        emptyLabel_ = new QLabel(ordersText("panel.orders.noOrders"), empty);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setObjectName(QStringLiteral("WorkingOrdersEmptyLabel"));
        layout->addWidget(emptyLabel_);
    }
    // The line goes under the table when the panel's layout is a vertical box. Otherwise
    // messageLine_ stays null, which is why its users test it before showing a refusal.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()); column != nullptr && !messageLine_) {
        messageLine_ = new TradingMessageLine(this);
        column->addWidget(messageLine_);
    }
    addNotLiveBanner({cancelAllButton, cancelBuyButton, cancelSellButton, cancelDaysButton, cancelGTCButton,
                      cancelLimitsButton, cancelStopsButton, cancelSelectedButton, cancelSymbolButton,
                      changeToMarketButton, modifyOrderButton});
    quickTable()->setAccessibleName(QStringLiteral("WorkingOrdersTableViewController_tableID"));
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
}

void WorkingOrdersTableViewController::placeButtons() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    const std::vector<AlternativeButton*> every = {
        cancelAllButton,    cancelBuyButton,      cancelSellButton,  cancelDaysButton,
        cancelGTCButton,    cancelLimitsButton,   cancelStopsButton, cancelSelectedButton,
        cancelSymbolButton, changeToMarketButton, modifyOrderButton};
    // The administrator's toolbar gets the four selection buttons alone. The others are hidden
    // rather than deleted, because the button pass and setFilterImage go on using their pointers
    // without a test.
    std::vector<AlternativeButton*> order = every;
    if (main && main->rules.functionBOAdmin) {
        order = {cancelSelectedButton, cancelSymbolButton, modifyOrderButton, changeToMarketButton};
    }
    // Handed over shown: the toolbar's menu starts with every one ticked.
    for (AlternativeButton* button : order) {
        toolBar()->appendMenuItemForControl(button);
    }
    for (AlternativeButton* button : every) {
        if (std::find(order.begin(), order.end(), button) == order.end()) {
            button->hide();
        }
    }
    // Laid out once at the end, after the whole set has been added and the leftovers hidden.
    toolBar()->layoutItems();
}

void WorkingOrdersTableViewController::observe() {
    // The names are taken by value so that each can be moved into its registration. Add, change,
    // removal and fill share one handler, which passes on the order's id alone.
    for (std::string name : {StoreNotification::orderAdd(), StoreNotification::orderChange(),
                             StoreNotification::orderRemoved(), StoreNotification::orderFilled()}) {
        observeNotification(std::move(name),
                            [this](const Notification& notification) { noteOrder(notification); });
    }
    // New profits change no set of rows here, so a repaint is enough. The button pass is scheduled
    // as well, since the checks behind the buttons may now answer differently.
    observeNotification(SessionNotification::profitsUpdated(), [this](const Notification&) {
        quickTable()->update();
        scheduleButtonPass();
    });
    observeNotification(SessionNotification::tradingLockStatusChanged(),
                        [this](const Notification&) { refreshTradingPermission(); });
    observeNotification(kOrdersTradingRulesChanged,
                        [this](const Notification&) { refreshTradingPermission(); });
}

// ---- Notifications

void WorkingOrdersTableViewController::noteOrder(const Notification& notification) {
    // The payload can be missing, of another type or an empty pointer; both levels are tested
    // before the id is read.
    const auto* order = notification.objectAs<std::shared_ptr<const Order>>();
    if (order == nullptr || !*order) {
        // Not an order: nothing changes.
        return;
    }
    noteRow((*order)->orderID);
}

KeyedRowsTableAdapter& WorkingOrdersTableViewController::keyedRows() { return *adapter_; }

void WorkingOrdersTableViewController::buttonPass() { updateButtons(); }

void WorkingOrdersTableViewController::quickTableDidReload(QuickTable& table) {
    TableViewController::quickTableDidReload(table);
    // Rows may have come or gone, so the buttons are judged again, but through the scheduled pass
    // rather than within the reload.
    scheduleButtonPass();
    // An open menu whose order left the table is closed.
    MainQueue::async([weak = QPointer(this)] {
        // The task runs later from the main queue, and the panel may have been closed by then; the
        // weak pointer is null in that case and the task ends.
        if (weak) {
            weak->closeMenuIfRowGone();
        }
    });
}

// ---- Trading permission

bool WorkingOrdersTableViewController::isTradingAllowed() const {
    // Three things must hold: the main account allows trading, the service for the lock is
    // supplied, and it answers true. A service that is not supplied therefore counts as locked.
    return mainAccountAllowsTrading() && services_.isTradingUnlocked && services_.isTradingUnlocked();
}

void WorkingOrdersTableViewController::notLiveChanged(bool notLive) {
    // Only the return to live needs work here. The reset runs first because updateSelectionButtons
    // leaves the buttons as they are when nothing is selected.
    if (!notLive) {
        // The selection's buttons follow the selection again.
        resetSelectionButtons();
        updateSelectionButtons(quickTable()->renderer().selectedRowItems());
    }
}

void WorkingOrdersTableViewController::selectionCleared() { resetSelectionButtons(); }

void WorkingOrdersTableViewController::refreshTradingPermission() {
    // The stored permission is renewed before anything reads it. The item that cancels all orders
    // is set here directly because updateButtons does not handle it; the remaining controls follow
    // in the scheduled pass.
    allowTrading_ = isTradingAllowed();
    cancelAllItem->setEnabled(allowTrading());
    scheduleButtonPass();
}

// ---- Enabling

void WorkingOrdersTableViewController::updateButtons() {
    // One slot per family, used by its enum value. Slot 0 stays unused, as anyShown answers for
    // the family of all orders, and the loop below counts on the other six having the values 1 to
    // 6.
    bool facts[7] = {};
    // Over the shown rows in place: this pass runs once a frame over every row.
    bool anyShown = false;
    for (const RowItemPtr& row : adapter_->filteredArrayRowItems) {
        const Order* shown = workingOrderOf(row.get());
        if (shown == nullptr) {
            continue;
        }
        anyShown = true;
        const Order& order = *shown;
        // The scan stops as soon as each of the six families has been seen. A buy day limit order
        // followed by a sell GTC stop order settles it after two rows, however long the table is;
        // a table of buy orders alone is read to its end.
        bool all = true;
        for (int member = 1; member < 7; ++member) {
            facts[member] = facts[member] || belongs(order, static_cast<Family>(member));
            all = all && facts[member];
        }
        if (all) {
            break;
        }
    }
    const bool trading = allowTrading();
    bool changed = false;
    enableIfChanged(cancelAllButton, trading && anyShown, changed);
    const std::pair<AlternativeButton*, Family> controls[] = {
        {cancelGTCButton, Family::gtc},       {cancelDaysButton, Family::day},
        {cancelBuyButton, Family::buy},       {cancelSellButton, Family::sell},
        {cancelLimitsButton, Family::limits}, {cancelStopsButton, Family::stops}};
    for (const auto& [button, member] : controls) {
        enableIfChanged(button, trading && facts[static_cast<int>(member)], changed);
    }
    const std::pair<TooltipMenuItem*, Family> items[] = {
        {cancelAllBuysItem, Family::buy},      {cancelAllSellsItem, Family::sell},
        {cancelAllDaysItem, Family::day},      {cancelAllIGTCsItem, Family::gtc},
        {cancelAllLimitsItem, Family::limits}, {cancelAllStopsItem, Family::stops}};
    // Not live, the menu's items stay as explainNotLive left them, off: a
    // pass while the menu is up offers none of them.
    const bool offered = trading && !isNotLive();
    for (const auto& [item, member] : items) {
        enableItemIfChanged(item, offered && facts[static_cast<int>(member)], changed);
    }
    // A standing selection is judged again on each pass, even if no family control changed,
    // because the checks on its orders can change without any row being selected or left.
    const std::vector<RowItemPtr> selected = quickTable()->renderer().selectedRowItems();
    if (changed || !selected.empty()) {
        updateSelectionButtons(selected);
    }
    // ordersPresent_ holds whether the previous pass or selection had rows. The four selection
    // buttons are therefore reset once when the selection vanishes, and not again on each pass
    // after that.
    if (selected.empty() && ordersPresent_) {
        resetSelectionButtons();
    }
    ordersPresent_ = !selected.empty();
}

void WorkingOrdersTableViewController::updateSelectionButtons(std::span<const RowItemPtr> rows) {
    const std::vector<Order> selection = workingOrdersOf(rows);
    // Nothing is switched off for an empty selection; callers that need that call
    // resetSelectionButtons first. The same holds when only the totals row is selected.
    if (selection.empty()) {
        return;
    }
    const bool trading = allowTrading();
    bool anyCancels = false;
    // One order that can be cancelled is enough, because cancelList sorts out the refused ones and
    // reports each reason.
    for (const Order& order : selection) {
        anyCancels = anyCancels || cancels(order);
    }
    cancelSelectedButton->setEnabled(trading && anyCancels);
    bool anyToMarket = false;
    bool anyBound = false;
    // Changing to market needs at least one order that passes its check and none that is bound to
    // another. A single bound order blocks the button for the whole selection, whatever the rest
    // would allow.
    for (const Order& order : selection) {
        anyToMarket = anyToMarket || !marketRefusal(order);
        anyBound = anyBound || order.boundToOrderID >= 1;
    }
    changeToMarketButton->setEnabled(trading && anyToMarket && !anyBound);
    const Order& first = selection.front();
    const auto modifyRefusal = services_.modifyCheck
                                   ? services_.modifyCheck(first)
                                   : Validator::checkModifyOrder(*TradingContext::of(first), first, false);
    modifyOrderButton->setEnabled(trading && selection.size() == 1 &&
                                  (!modifyRefusal || modifyRefusal->empty()));
    // The instrument's name goes into the button only when the selection has exactly one order.
    // This is the same order whose cancel check decides whether the button may be pressed.
    if (selection.size() == 1 && first.symbol()) {
        cancelSymbolButton->setEnabled(trading && cancels(first));
        cancelSymbolButton->setText(ordersText("panels.orders.buttons.CancelByInstrumentButton") +
                                    QLatin1Char(' ') +
                                    QString::fromStdString(first.symbol()->fullSymbolName()));
    } else {
        cancelSymbolButton->setEnabled(false);
        cancelSymbolButton->setText(ordersText("panels.orders.buttons.CancelByInstrumentButton"));
    }
    // The caption may have changed its length, so the buttons are measured again and the toolbar
    // is laid out afresh.
    sizeBar();
}

void WorkingOrdersTableViewController::resetSelectionButtons() {
    for (AlternativeButton* button :
         {cancelSelectedButton, cancelSymbolButton, changeToMarketButton, modifyOrderButton}) {
        button->setEnabled(false);
    }
    // The instrument's name is removed together with the selection, or the button would go on
    // naming an order that is no longer chosen.
    cancelSymbolButton->setText(ordersText("panels.orders.buttons.CancelByInstrumentButton"));
    sizeBar();
}

void WorkingOrdersTableViewController::sizeBar() {
    // Sizes come first and the layout second, since the layout places the buttons by their new
    // widths. Buttons of another class keep their size.
    for (QAbstractButton* button : toolBar()->allButtons()) {
        if (auto* alternative = dynamic_cast<AlternativeButton*>(button)) {
            alternative->sizeToFit();
        }
    }
    toolBar()->layoutItems();
}

void WorkingOrdersTableViewController::setFilterImage(bool shown) {
    // Filter events can repeat without a change; leaving here avoids setting the images and laying
    // out the toolbar again each time.
    if (filterImageShown_ == shown) {
        return;
    }
    filterImageShown_ = shown;
    const QImage image = shown ? namedImage(std::string_view("filterTableIconLight")) : QImage();
    const QIcon icon = shown ? QIcon(QPixmap::fromImage(image)) : QIcon();
    // The controls that act on the shown orders only: the image left of the title.
    for (AlternativeButton* button : {cancelAllButton, cancelBuyButton, cancelSellButton, cancelDaysButton,
                                      cancelGTCButton, cancelLimitsButton, cancelStopsButton}) {
        button->setImage(image);
        button->setImagePosition(shown ? ImagePosition::imageLeft : ImagePosition::noImage);
    }
    for (TooltipMenuItem* item : {cancelAllItem, cancelAllBuysItem, cancelAllSellsItem, cancelAllDaysItem,
                                  cancelAllIGTCsItem, cancelAllLimitsItem, cancelAllStopsItem}) {
        item->setIcon(icon);
    }
    sizeBar();
}

// ---- Table hooks

void WorkingOrdersTableViewController::quickTableDidSelectRows(QuickTable& table, const Rows& rows) {
    TableViewController::quickTableDidSelectRows(table, rows);
    // Reset before update: the update ignores an empty selection, so without the reset the buttons
    // of the previous one would stay enabled.
    resetSelectionButtons();
    updateSelectionButtons(rows);
    ordersPresent_ = !rows.empty();
}

void WorkingOrdersTableViewController::quickTableClickedOutsideRows(QuickTable& /*table*/) {
    resetSelectionButtons();
}

void WorkingOrdersTableViewController::quickTableDidFilterRows(QuickTable& /*table*/,
                                                               std::span<const RowItemPtr> /*rows*/) {
    setFilterImage(true);
    scheduleButtonPass();
}

void WorkingOrdersTableViewController::quickTableDidClearFilter(QuickTable& /*table*/) {
    setFilterImage(false);
    scheduleButtonPass();
}

void WorkingOrdersTableViewController::quickTableDoubleClickRow(QuickTable& /*table*/, RowItem& row) {
    // tellsNotLive comes first so that the user learns why nothing happens; a locked terminal is
    // passed over silently. No click point is handed on from here, so a refusal goes to the event
    // log and the message line and not beside the row.
    if (tellsNotLive() || !allowTrading()) {
        return;
    }
    if (const Order* order = workingOrderOf(&row)) {
        cancelOrderWithConfirmation(*order);
    }
}

void WorkingOrdersTableViewController::quickTableComboBoxCellClicked(QuickTable& table, CellItem& cell,
                                                                     const QRectF& rect) {

    // The cell holds its row and column weakly. Either may be gone after a reload, and then the
    // click has no subject.
    const auto row = cell.rowItem.lock();
    const auto column = cell.columnItem.lock();
    if (!row || !column) {
        return;
    }
    if (const Order* order = workingOrderOf(row.get())) {
        // The click's point when the pointer is over the cell, else the cell's middle.
        const QPoint pointer = table.mapFromGlobal(QCursor::pos());
        cellClicked(*order, column->identifier, rect.contains(pointer) ? pointer : rect.center().toPoint());
    }
}

void WorkingOrdersTableViewController::quickTableButtonCellClicked(RowItem& row) {
    if (tellsNotLive()) {
        return;
    }
    if (const Order* order = workingOrderOf(&row)) {
        // The button in the row opens the editor without a particular field in focus.
        modifyOrder(*order, PropertyType::withoutType);
    }
}

void WorkingOrdersTableViewController::quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) {
    const auto row = cell.rowItem.lock();
    const auto column = cell.columnItem.lock();
    // Of the images in the cells, only the one in the cancel column acts.
    if (!row || !column || column->identifier != kCancelColumn) {
        return;
    }
    const Order* order = workingOrderOf(row.get());
    if (order == nullptr) {
        return;
    }
    // A refusal is shown where the button was pressed.
    const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event);
    // The position comes from the event itself when it is a pointer event; for any other event, or
    // none, the cursor's position stands in. It is mapped to the table's coordinates because
    // showRefusalAt anchors its popover there.
    const QPoint at = quickTable()->mapFromGlobal(pointer != nullptr ? pointer->globalPosition().toPoint()
                                                                     : QCursor::pos());
    cellClicked(*order, column->identifier, at);
}

void WorkingOrdersTableViewController::cellClicked(const Order& order, const std::string& column, QPoint at) {
    if (isNotLive()) {
        // Said beside the click, as a refusal of the row is.
        showRefusalAt(notLiveText(), at);
        return;
    }
    // Columns other than the cancel column go to the modify road, which tests the trading
    // permission itself and ignores columns that have nothing to edit.
    if (column != kCancelColumn) {
        modifyCellClicked(order, column);
        return;
    }
    // The cancel column also needs trading to be allowed: a locked terminal
    // cancels nothing.
    if (!allowTrading()) {
        return;
    }
    if (const auto refusal = cancelRefusal(order)) {
        // Shown at once beside the click; nothing is cancelled.
        showRefusalAt(*refusal, at);
        return;
    }
    // The server's refusal is shown there too.
    cancelOrderWithConfirmation(order, at);
}

void WorkingOrdersTableViewController::showRefusalAt(const std::string& text, QPoint at) {
    // A supplied service takes over the display completely, and no popover is created then.
    if (services_.showCancelRefusal) {
        services_.showCancelRefusal(text, at);
        return;
    }
    // The previous popover is removed first, so there is at most one refusal on view. The new one
    // hangs on a rectangle of one pixel at the click.
    delete cancelPopover_.data();
    cancelPopover_ = InfoPopoverViewController::showPopover(*quickTable(), QRect(at, QSize(1, 1)),
                                                            QString::fromStdString(text), PopoverEdge::maxY);
}

void WorkingOrdersTableViewController::updateSubscriptions() {
    // The click points belong to requests made so far. Once they are dropped, an answer that
    // arrives later finds no point in roadEnded and opens no popover.
    askedAt_.clear();
    KeyedRowsTableViewController::updateSubscriptions();
}

void WorkingOrdersTableViewController::roadEnded(std::int64_t key, const TradeAnswer& answer) {
    KeyedRowsTableViewController::roadEnded(key, answer);
    // The key is the order's id. Only cancels that began with a click in a cell have a point here;
    // the toolbar and the menu leave none, so their answers end at the return.
    const auto asked = askedAt_.find(key);
    if (asked == askedAt_.end()) {
        return;
    }
    // The point is copied out before the erase, which invalidates the iterator. An accepted cancel
    // just forgets the point, while a refused one shows the answer's text there.
    const QPoint at = asked->second;
    askedAt_.erase(asked);
    if (!answer.isAccepted()) {
        showRefusalAt(answer.text, at);
    }
}

std::optional<std::string> WorkingOrdersTableViewController::cancelRefusal(const Order& order) const {
    std::optional<std::string> refusal =
        services_.cancelCheck ? services_.cancelCheck(order)
                              : Validator::checkCancelOrder(*TradingContext::of(order), order, false);
    // An empty refusal becomes no refusal at all, so callers can test the optional alone without
    // looking into the text.
    if (refusal && refusal->empty()) {
        refusal.reset();
    }
    return refusal;
}

bool WorkingOrdersTableViewController::cancels(const Order& order) const { return !cancelRefusal(order); }

// ---- Modify roads

void WorkingOrdersTableViewController::modifyCellClicked(const Order& order, const std::string& column) {
    if (!allowTrading()) {
        return;
    }
    // The dialog gets a copy; the table's order is not changed.
    Order copy = order;
    // The service decides for each order whether its stop loss and take profit are given as
    // offsets. Without the service they are treated as prices.
    const bool offsetMode = services_.slTpInOffset && services_.slTpInOffset(order);
    const bool slColumn = column == "panel.orders.SL" || column == "panel.orders.SLOffset";
    const bool tpColumn = column == "panel.orders.TP" || column == "panel.orders.TPOffset";
    if (slColumn || tpColumn) {
        const bool offsetColumn = column == "panel.orders.SLOffset" || column == "panel.orders.TPOffset";
        // Of each pair of columns, only the one matching the order's mode can be edited. With
        // offsets in use, a click on "panel.orders.SL" compares false with true and does nothing,
        // while one on "panel.orders.SLOffset" goes on. Orders that are not open cannot be edited
        // here at all.
        if (!order.isOpen || offsetColumn != offsetMode) {
            return;
        }
        // References into the copy let one piece of code serve both sides; what is written through
        // them reaches the dialog with the copy and not the table.
        std::optional<Decimal>& price = slColumn ? copy.stopLossPrice : copy.takeProfitPrice;
        PriceType& type = slColumn ? copy.slPriceType : copy.tpPriceType;
        // An order without the protective price gets a starting value, so the dialog opens with
        // that field filled: an offset of 1, or a price that MarketOperationUtils works out from
        // the symbol and the value 1. In price mode without a symbol the field stays empty and the
        // dialog is still asked for.
        if (!price) {
            if (offsetMode) {
                price = Decimal::fromDouble(1);
                type = PriceType::offset;
            } else if (order.symbol()) {
                price = slColumn ? MarketOperationUtils::defaultSlPrice(copy, Decimal::fromDouble(1), true,
                                                                        *order.symbol())
                                 : MarketOperationUtils::defaultTpPrice(copy, Decimal::fromDouble(1), true,
                                                                        *order.symbol());
                type = PriceType::price;
            }
        }
        modifyOrder(std::move(copy), slColumn ? PropertyType::slPrice : PropertyType::tpPrice);
        return;
    }
    if (column == "panel.orders.quantity" || column == "panel.orders.TIF") {
        if (order.isOpen) {
            modifyOrder(std::move(copy), column == "panel.orders.quantity" ? PropertyType::quantity
                                                                           : PropertyType::withoutType);
        }
        return;
    }
    // Stop and trailing stop orders have their main price in the stop column, so a click in the
    // price column does nothing for them. Stop limit and OCO orders use both columns: the price
    // column focuses price and the stop column price2. For a limit order the stop column has no
    // effect.
    const bool stopKind = order.orderType == OrderType::stop || order.orderType == OrderType::trailingStop;
    if (column == "panel.orders.price") {
        if (!stopKind) {
            modifyOrder(std::move(copy), PropertyType::price);
        }
        return;
    }
    if (column == "panel.orders.StopPrice") {
        if (stopKind) {
            modifyOrder(std::move(copy), PropertyType::price);
        } else if (order.orderType == OrderType::stopLimit || order.orderType == OrderType::OCO) {
            modifyOrder(std::move(copy), PropertyType::price2);
        }
    }
}

void WorkingOrdersTableViewController::modifyOrder(Order order, std::optional<PropertyType> focus) {
    std::optional<std::string> refusal =
        services_.modifyCheck ? services_.modifyCheck(order)
                              : Validator::checkModifyOrder(*TradingContext::of(order), order, false);
    if (!refusal && !allowTrading()) {
        refusal = ordersText("workinOrders.tradingNotAllowed").toStdString();
    }
    // A refusal ends the road with its reason in the event log, if that service is supplied. An
    // empty text does not count and the order goes on.
    if (refusal && !refusal->empty()) {
        if (services_.addErrorEvent) {
            services_.addErrorEvent(*refusal);
        }
        return;
    }
    // The order was taken by value, so it can be stamped with this panel's id without touching the
    // caller's.
    order.clientPanelID = KXPanelId::desktop_Orders_DC;
    if (!order.isOpen && !tables_.allowProtectiveOrders) {
        // A closing order is edited through its position, when it is still cached.
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        // A position that has left the cache gives null, and the road then ends without opening
        // anything. The cached position is const and shared, so the panel id is set on a copy.
        const std::shared_ptr<const Position> position =
            cache ? cache->positionsDictionary.valueForKey(order.positionID).value_or(nullptr) : nullptr;
        if (position && services_.openModifyPosition) {
            auto marked = std::make_shared<Position>(*position);
            marked->clientPanelID = KXPanelId::desktop_Orders_DC;
            services_.openModifyPosition(*this, std::move(marked), focus);
        }
        return;
    }
    auto shared = std::make_shared<const Order>(std::move(order));
    // A supplied service replaces the built-in dialog. Without one the dialog is made here and
    // presented only if makeForOrder returns one.
    if (services_.openModifyOrder) {
        services_.openModifyOrder(std::move(shared), focus);
        return;
    }
    if (auto dialog = ModifyOrderViewController::makeForOrder(panelContext(), std::move(shared), focus)) {
        ModifyOrderViewController::present(std::move(dialog), this);
    }
}

void WorkingOrdersTableViewController::modifyOrderBtnAction() {
    // Works on the ordinary selection and takes its first order; modifyOrderMenuAction does the
    // same with the rows chosen by the right click.
    const std::vector<Order> selected = selectedOrders();
    if (!selected.empty()) {
        modifyOrder(selected.front(), PropertyType::withoutType);
    }
}

void WorkingOrdersTableViewController::modifyOrderMenuAction() {
    const std::vector<Order> orders = rightSelectedOrders();
    if (!orders.empty()) {
        modifyOrder(orders.front(), PropertyType::withoutType);
    }
}

// ---- Change to market

std::optional<std::string> WorkingOrdersTableViewController::marketRefusal(const Order& order) const {
    // Same rule as for cancelling: a supplied check replaces the validator, and an empty text is
    // turned into no refusal.
    std::optional<std::string> refusal =
        services_.executeAtMarketCheck
            ? services_.executeAtMarketCheck(order)
            : Validator::checkExecuteAtMarket(*TradingContext::of(order), order, false);
    if (refusal && refusal->empty()) {
        refusal.reset();
    }
    return refusal;
}

void WorkingOrdersTableViewController::toMarket(const std::vector<Order>& orders) {
    PanelOrderCommands* commands = panelContext().orders.get();
    // The permission is tested again at this point because the terminal may have been locked while
    // the question was open.
    if (commands == nullptr || !allowTrading()) {
        return;
    }
    for (const Order& order : orders) {
        // The orders are judged one by one. A refused one is reported and skipped, and the rest
        // still go out.
        if (const auto refusal = marketRefusal(order)) {
            if (services_.addErrorEvent) {
                services_.addErrorEvent(*refusal);
            }
            if (messageLine_) {
                messageLine_->showMessage(*refusal);
            }
            continue;
        }
        // One change per order until its answer: a second press sends nothing.
        if (!roads_.start(order.orderID)) {
            continue;
        }
        // The library's own road: checked again there, and sent as a market
        // replace of the working order.
        Order copy = order;
        copy.clientPanelID = KXPanelId::desktop_Orders_DC;
        // The answer handler is tied to the order's id, the same key that was put on the road just
        // above, so the answer can end that road again.
        commands->executeAtMarket(copy, roads_.answerFor(order.orderID));
    }
}

void WorkingOrdersTableViewController::confirmMarket(bool always, QString message,
                                                     std::function<void()> perform) {
    // Some changes are asked about whatever the setting says. If the service for the setting is
    // missing, the others are carried out unasked.
    const bool asks =
        always || (services_.confirmOrderModifications && services_.confirmOrderModifications());
    if (!asks) {
        perform();
        return;
    }
    Alert& alert = *confirmationAlert;
    // The alert is shared with confirmCancel, so each field is set anew. A check box or handler
    // left over from a cancel question would otherwise appear in this one.
    alert.setTitle(ordersText("panels.orders.buttons.AsMarket"));
    alert.setMessage(message);
    alert.setErrorText({});
    alert.checkBox->setVisible(false);
    alert.checkBox->setChecked(false);
    alert.propertykey.clear();
    alert.checkBoxHandler = {};
    const QPointer<WorkingOrdersTableViewController> weak(this);
    alert.configureButtons(
        [weak, perform = std::move(perform)] {
            // perform runs only while the controller lives. The functions handed to this method
            // rely on that and use their own weak pointers without a test.
            if (weak) {
                perform();
            }
        },
        [] {}, {});
    if (services_.presentConfirmation) {
        services_.presentConfirmation(alert);
        return;
    }
    alert.setWindowModality(Qt::WindowModal);
    // open returns at once; the change happens later through the handler configured above, so
    // nothing after this call may count on it.
    alert.open();
}

void WorkingOrdersTableViewController::changeToMarketBtnAction() {
    const std::vector<Order> orders = selectedOrders();
    if (orders.empty()) {
        return;
    }
    // The orders are captured as they were at the press, so a selection changed while the question
    // is open does not alter what is sent.
    confirmMarket(false, ordersText("workinOrders.changeToMarketSelected"),
                  [weak = QPointer(this), orders] { weak->toMarket(orders); });
}

void WorkingOrdersTableViewController::changeToMarketMenuAction() {
    const std::vector<Order> orders = rightSelectedOrders();
    if (orders.empty()) {
        return;
    }
    confirmMarket(false, ordersText("workinOrders.changeToMarketSelected"), [weak = QPointer(this), orders] {
        weak->toMarket(orders);
        weak->resetSelectionLater();
    });
}

void WorkingOrdersTableViewController::changeToMarketAllAction() {
    // Works on the whole store and not on the shown rows, so a filter does not narrow it. This is
    // the one change that always asks.
    const std::vector<Order> orders = storedOrders();
    if (orders.empty()) {
        return;
    }
    // A set counts each account once: orders 1, 2 and 3, of which two share an account, put 3
    // orders and 2 accounts into the message.
    std::set<std::int64_t> accounts;
    for (const Order& order : orders) {
        accounts.insert(order.accountID);
    }
    QString message = ordersText("workinOrders.changeToMarketAllCounts");
    message.replace(QStringLiteral("%1"), QString::number(orders.size()));
    message.replace(QStringLiteral("%2"), QString::number(accounts.size()));
    // The store is read again on confirmation. Orders that arrived meanwhile are included and
    // those that left are not, so the number sent can differ from the one in the question.
    confirmMarket(true, message, [weak = QPointer(this)] { weak->toMarket(weak->storedOrders()); });
}

// ---- Lists

std::vector<Order> WorkingOrdersTableViewController::displayedOrders() const {
    // Rows hidden by the filter are missing here, which is what limits the family cancels to the
    // orders on view.
    return workingOrdersOf(adapter_->filteredArrayRowItems);
}

std::vector<Order> WorkingOrdersTableViewController::selectedOrders() const {
    return workingOrdersOf(quickTable()->renderer().selectedRowItems());
}

std::vector<Order> WorkingOrdersTableViewController::rightSelectedOrders() const {
    // The rows marked by a right click are kept apart from the ordinary selection, so menu actions
    // and toolbar buttons can have different subjects.
    return workingOrdersOf(quickTable()->renderer().selectedRightRowItems());
}

std::vector<Order> WorkingOrdersTableViewController::storedOrders() const {
    std::vector<Order> orders;
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        for (const auto& [id, order] : cache->ordersDictionary.elements()) {
            if (order) {
                orders.push_back(*order);
            }
        }
    }
    // Sorted by id, so that requests go out in an order that does not depend on how the dictionary
    // lists its entries.
    std::sort(orders.begin(), orders.end(),
              [](const Order& a, const Order& b) { return a.orderID < b.orderID; });
    return orders;
}

// ---- Sending

void WorkingOrdersTableViewController::cancelList(std::vector<Order> orders, KXPanelId panel) {
    // The cancel roads of this controller all end here. The list is taken by value because its
    // orders are stamped with the panel id and then moved on. Without a command object nothing is
    // marked or sent.
    PanelOrderCommands* commands = panelContext().orders.get();
    if (commands == nullptr) {
        return;
    }
    std::vector<Order> taken;
    std::vector<std::int64_t> keys;
    for (Order& order : orders) {
        // A refused order is not sent; its reason goes to the event log and
        // the message line.
        if (const auto refusal = cancelRefusal(order)) {
            if (services_.addErrorEvent) {
                services_.addErrorEvent(*refusal);
            }
            if (messageLine_) {
                messageLine_->showMessage(*refusal);
            }
            continue;
        }
        // Ids and orders are added together, so the answers cover exactly what is sent. Of orders
        // 11, 12 and 13, with 11 refused and 12 still waiting for an answer, only 13 ends up in
        // both lists.
        if (roads_.start(order.orderID)) {
            keys.push_back(order.orderID);
            order.clientPanelID = panel;
            taken.push_back(std::move(order));
        }
    }
    if (!taken.empty()) {
        // Each order goes out as its own request and is answered by its id.
        commands->cancelOrderList(std::move(taken), panel, roads_.answersFor(keys));
    }
}

// ---- Confirmation

void WorkingOrdersTableViewController::confirmCancel(Ask ask, std::function<void()> perform) {
    // If the setting is off, or its service is missing, the action runs straight away and none of
    // the tests below is made.
    if (!services_.confirmOrderCancelation || !services_.confirmOrderCancelation()) {
        perform();
        return;
    }
    if (ask.order) {
        const Order& order = *ask.order;
        // A question about one order needs its account and its symbol. If either cannot be found,
        // no question appears and nothing is cancelled.
        if (!panelContext().lookups.account(order.accountID) || !order.symbolID ||
            !panelContext().lookups.symbol(*order.symbolID)) {
            return;
        }
        if (services_.orderTexts) {
            if (const auto texts = services_.orderTexts(order)) {
                // The service fills only what the caller left empty. That is how
                // cancelBySymbolAndAccountMenuAction can pass an order and still keep its own
                // title and message.
                if (ask.title.isEmpty()) {
                    ask.title = QString::fromStdString(texts->title);
                }
                if (ask.message.isEmpty()) {
                    ask.message = QString::fromStdString(texts->message);
                }
            }
        }
        // Last resort when neither the caller nor the service gave a message: the general text,
        // the order's number and a question mark.
        if (ask.message.isEmpty()) {
            ask.message = ordersText("workinOrders.cancelOrder") + QLatin1Char(' ') +
                          QString::number(order.orderID) + QLatin1Char('?');
        }
    }
    // The check box writes its setting only when the user confirms.
    auto ticked = std::make_shared<bool>(false);
    // Everything on the shared alert is written for this question, including an unticked box, so
    // that no earlier question shows through.
    Alert& alert = *confirmationAlert;
    alert.setMessage(ask.message);
    alert.setTitle(ask.title);
    alert.setErrorText({});
    alert.checkBox->setVisible(true);
    alert.checkBox->setChecked(false);
    alert.propertykey = kOrderCancelationKey;
    alert.checkBoxHandler = [ticked](bool checked) { *ticked = checked; };
    const QPointer<WorkingOrdersTableViewController> weak(this);
    // The tick is shared between the box's handler and this function. Cancelling the alert runs
    // neither branch below, so a box ticked and then dismissed changes no setting.
    auto completion = [weak, ticked, perform = std::move(perform)] {
        if (!weak) {
            return;
        }
        if (*ticked && weak->services_.writeSetting) {
            weak->services_.writeSetting(kOrderCancelationKey, false);
        }
        perform();
    };
    alert.configureButtons(std::move(completion), [] {}, {});
    if (services_.presentConfirmation) {
        services_.presentConfirmation(alert);
        return;
    }
    alert.setWindowModality(Qt::WindowModal);
    alert.open();
}

// ---- Cancel roads

void WorkingOrdersTableViewController::cancelFamily(Family member, bool fromMenu) {
    // The shown orders are taken now; the store decides what is still there.
    std::set<std::int64_t> shown;
    // The family is tested now, at the press; on confirmation just the ids are compared with the
    // store. If 5, 8 and 9 are shown and 8 is filled while the question is open, 5 and 9 are
    // cancelled, and an order 10 that arrived meanwhile is left alone.
    for (const Order& order : displayedOrders()) {
        if (belongs(order, member)) {
            shown.insert(order.orderID);
        }
    }
    // The panel id tells the two origins of the same action apart, the menu and the toolbar
    // button.
    const KXPanelId panel = fromMenu ? KXPanelId::server_CancelAllOrders : KXPanelId::desktop_Orders_HotBtn;
    const QString title = ordersText(familyTitleKey(member));
    confirmCancel({std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this), shown, panel] {
        if (!weak) {
            return;
        }
        std::vector<Order> orders;
        for (Order& order : weak->storedOrders()) {
            if (shown.count(order.orderID) != 0) {
                orders.push_back(std::move(order));
            }
        }
        weak->cancelList(std::move(orders), panel);
    });
}

void WorkingOrdersTableViewController::cancelSelectedBtnAction() {
    const std::vector<Order> selected = selectedOrders();
    if (selected.empty()) {
        return;
    }
    Ask ask;
    // A single order is handed over itself, so the question can describe it. Several orders share
    // a general title and message.
    if (selected.size() == 1) {
        ask.order = selected.front();
    } else {
        ask.title = ordersText("workinOrders.cancelAllSelected");
        ask.message = ask.title + QLatin1Char('?');
    }
    confirmCancel(std::move(ask), [weak = QPointer(this), selected] {
        if (weak) {
            weak->cancelList(selected, KXPanelId::desktop_Orders_HotBtn);
        }
    });
}

void WorkingOrdersTableViewController::cancelSymbolBtnAction() {
    const std::vector<Order> selected = selectedOrders();
    // The instrument is taken from the first selected order; without one there is nothing to
    // compare the others with.
    if (selected.empty() || !selected.front().symbolID) {
        return;
    }
    const SymbolID symbolID = *selected.front().symbolID;
    // Every account's orders of the instrument, shown or not: the question
    // names how many and of how many accounts.
    std::size_t count = 0;
    std::set<std::int64_t> accounts;
    for (const Order& order : storedOrders()) {
        if (order.symbolID == symbolID) {
            ++count;
            accounts.insert(order.accountID);
        }
    }
    QString message = ordersText("workinOrders.cancelByInstrumentCounts");
    message.replace(QStringLiteral("%1"), QString::number(count));
    message.replace(QStringLiteral("%2"), QString::number(accounts.size()));
    // The selection is cleared before the question, even if the user then declines. The copies in
    // selected still supply the title below.
    quickTable()->renderer().clearSelection();
    quickTable()->renderer().clearRightSelection();
    resetSelectionButtons();
    const QString title =
        ordersText("panels.orders.buttons.CancelByInstrumentButton") + QLatin1Char(' ') +
        (selected.front().symbol() ? QString::fromStdString(selected.front().symbol()->fullSymbolName())
                                   : QString());
    confirmCancel({std::nullopt, title, message}, [weak = QPointer(this), symbolID] {
        if (!weak) {
            return;
        }
        // The matching orders are collected anew on confirmation, so the list can differ from the
        // number in the question. An order without an instrument never matches, as an empty
        // optional is not equal to a value.
        std::vector<Order> orders;
        for (Order& order : weak->storedOrders()) {
            if (order.symbolID == symbolID) {
                orders.push_back(std::move(order));
            }
        }
        weak->cancelList(std::move(orders), KXPanelId::desktop_Orders_HotBtn);
    });
}

void WorkingOrdersTableViewController::cancelSelectedMenuAction() {
    const std::vector<Order> orders = rightSelectedOrders();
    if (orders.empty()) {
        return;
    }
    Ask ask;
    if (orders.size() == 1) {
        ask.order = orders.front();
    } else {
        ask.title = ordersText("workinOrders.cancelAllSelected");
    }
    // The clicked orders themselves are sent, not a fresh reading of the store; cancelList runs
    // its check on them once more.
    confirmCancel(std::move(ask), [weak = QPointer(this), orders] {
        if (weak) {
            weak->cancelList(orders, KXPanelId::desktop_Orders_DC);
            weak->resetSelectionLater();
        }
    });
}

void WorkingOrdersTableViewController::cancelBySymbolAndAccountMenuAction() {
    const std::vector<Order> orders = rightSelectedOrders();
    if (orders.empty()) {
        return;
    }
    // This order only lends its instrument and account. The orders to cancel are searched in the
    // store after the question and need not have been clicked or shown.
    const Order reference = orders.front();
    const auto account = panelContext().lookups.account(reference.accountID);
    const auto symbol = reference.symbolID ? panelContext().lookups.symbol(*reference.symbolID) : nullptr;
    if (!account || !symbol) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    QString message = ordersText("panel.orders.confirmation.CancelBySymbolForAccount") + QLatin1Char(' ') +
                      QString::fromStdString(symbol->symbol()) + QLatin1Char(':') +
                      QString::fromStdString(symbol->fields().routeAppendix) + QLatin1Char(' ') +
                      ordersText("panel.orders.confirmation.workingOrders");
    // As in the menu, the account is named only when there are two or more.
    if (cache && cache->accountsDictionary.count() >= 2) {
        message += QStringLiteral(" \n") + ordersText("general.traidng.for") + QLatin1Char(' ') +
                   QString::fromStdString(account->name);
    }
    message += QLatin1Char('?');
    // The question is about every order of the instrument and account: its
    // title is the item's, not one order's.
    const QString symbolName = QString::fromStdString(symbol->fullSymbolName());
    const QString title = cache && cache->accountsDictionary.count() >= 2
                              ? ordersFormat("panel.orders.menu.CancelBySymbolForAccount",
                                             {symbolName, QString::fromStdString(account->name)})
                              : ordersFormat("panel.orders.menu.CancelBySymbol", {symbolName});
    // The reference is passed for the account and symbol test in confirmCancel; the title and
    // message are already set and therefore stay.
    confirmCancel({reference, title, message}, [weak = QPointer(this), reference] {
        if (!weak) {
            return;
        }
        std::vector<Order> taken;
        for (Order& order : weak->storedOrders()) {
            if (order.symbolID == reference.symbolID && order.accountID == reference.accountID) {
                taken.push_back(std::move(order));
            }
        }
        weak->cancelList(std::move(taken), KXPanelId::desktop_Orders_DC);
    });
}

void WorkingOrdersTableViewController::cancelOrderWithConfirmation(const Order& order) {
    cancelOrderWithConfirmation(order, std::nullopt);
}

void WorkingOrdersTableViewController::cancelOrderWithConfirmation(const Order& order,
                                                                   std::optional<QPoint> at) {
    confirmCancel({order, QString(), QString()}, [weak = QPointer(this), order, at] {
        if (!weak) {
            return;
        }
        // The point is stored before sending, because the answer may come while cancelList is
        // still running and roadEnded must find it. If the order is already on its way, the point
        // of the earlier click is kept.
        if (at && !weak->roads_.isOnRoad(order.orderID)) {
            weak->askedAt_[order.orderID] = *at;
        }
        weak->cancelList({order}, KXPanelId::desktop_Orders_DC);
        // If the order is not on its way now, it was refused by the check, could not be sent or
        // has been answered already. The point is then removed, so that it cannot be mistaken for
        // that of a later cancel.
        if (!weak->roads_.isOnRoad(order.orderID)) {
            weak->askedAt_.erase(order.orderID);
        }
    });
}

} // namespace quantelo
