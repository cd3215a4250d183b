#pragma once

// The working orders panel: the working orders table with its bar of eleven
// buttons (cancel every shown order or its buys, sells, day, GTC, limit or
// stop orders, cancel the selection or its instrument, change to market,
// modify), kept enabled as the shown orders, the selection, the account's
// rules and the trading lock allow. Every order goes out as its own request
// through the context's order commands, stamped with the panel id of where
// the action came from; the result comes back as order notifications, which
// update the rows in place. Main thread only.

#include "controls/views/InfoPopoverViewController.h"
#include "properties/model/PropertyType.h"
#include "protocol/KXPanelId.h"
#include "tables/engine/model/RowItem.h"
#include "trading/KeyedRowsTableViewController.h"
#include "trading/Order.h"
#include "trading/OrderRoads.h"
#include "trading/TradingMessageLine.h"
#include "trading/TradingTableContext.h"

#include <QPoint>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class QAction;
class QLabel;

namespace quantelo {

class Alert;
class AlternativeButton;
class TooltipMenuItem;
class Position;
class WorkingOrdersTableAdapter;

// What the panel reads and writes of the user's settings and of the session
// besides its context. Empty members answer "no" and write nothing.
struct WorkingOrdersPanelServices {
    // "general.settings.confirm.OrderCancelation".
    std::function<bool()> confirmOrderCancelation;
    // Writes a Boolean setting and saves the settings.
    std::function<void(const std::string& key, bool value)> writeSetting;
    // The session's trading lock is open.
    std::function<bool()> isTradingUnlocked;
    // The confirmation title and message of one order's cancel; none keeps
    // the panel's own texts.
    struct Texts {
        std::string title;
        std::string message;
    };
    std::function<std::optional<Texts>(const Order&)> orderTexts;
    // Shows the filled confirmation box; its completion and cancel handlers
    // answer it. Without one the box runs window-modal over the panel.
    std::function<void(Alert&)> presentConfirmation;
    // Publishes an error event in the event log.
    std::function<void(const std::string& text)> addErrorEvent;
    // The cancel check of one order: none when it may be cancelled (empty:
    // the library's cancel check, the lock being the panel's own rule).
    std::function<std::optional<std::string>(const Order&)> cancelCheck;
    // "general.settings.confirm.OrderModifications".
    std::function<bool()> confirmOrderModifications;
    // The execute-at-market check (empty: the library's).
    std::function<std::optional<std::string>(const Order&)> executeAtMarketCheck;
    // The modify check (empty: the library's modify check).
    std::function<std::optional<std::string>(const Order&)> modifyCheck;
    // Whether the order's SL and TP are shown as offsets (empty: prices).
    std::function<bool(const Order&)> slTpInOffset;
    // Opens the modify dialog of the order on a field (empty: the order
    // entry's modify dialog over the panel).
    std::function<void(std::shared_ptr<const Order>, std::optional<PropertyType>)> openModifyOrder;
    // Opens the modify dialog of a closing order's position, found in the
    // cache, on a field, over the panel (empty: nothing opens).
    std::function<void(QWidget& presenter, std::shared_ptr<const Position> position,
                       std::optional<PropertyType> focus)>
        openModifyPosition;
    // Shows the refusal of a cancel-column click beside the click (empty: an
    // information popover over the table).
    std::function<void(const std::string& text, QPoint at)> showCancelRefusal;
};

class WorkingOrdersTableViewController : public KeyedRowsTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(WorkingOrdersTableViewController)

    static constexpr const char* kRegistryName = "WorkingOrdersTableViewController";
    static constexpr const char* kIdentifier = "panel.orders";
    static constexpr const char* kCancelColumn = "panel.orders.Cancel";

    WorkingOrdersTableViewController(const PanelContext& context, TradingTableContext tables,
                                     WorkingOrdersPanelServices services);
    ~WorkingOrdersTableViewController() override;

    // ---- The bar, in the bar's order.
    AlternativeButton* cancelAllButton = nullptr;
    AlternativeButton* cancelBuyButton = nullptr;
    AlternativeButton* cancelSellButton = nullptr;
    AlternativeButton* cancelDaysButton = nullptr;
    AlternativeButton* cancelGTCButton = nullptr;
    AlternativeButton* cancelLimitsButton = nullptr;
    AlternativeButton* cancelStopsButton = nullptr;
    AlternativeButton* cancelSelectedButton = nullptr;
    AlternativeButton* cancelSymbolButton = nullptr;
    AlternativeButton* changeToMarketButton = nullptr;
    AlternativeButton* modifyOrderButton = nullptr;
    // The reusable confirmation box.
    Alert* confirmationAlert = nullptr;

    // ---- The context menu: its two submenus' entries and their items, set
    // up each time the menu opens.
    QAction* cancelMenuItem = nullptr;
    QAction* changeMenuItem = nullptr;
    TooltipMenuItem* modifyItem = nullptr;
    TooltipMenuItem* cancelForOrderIDItem = nullptr;
    TooltipMenuItem* cancelBySymbolForAccountItem = nullptr;
    TooltipMenuItem* cancelAllBuysItem = nullptr;
    TooltipMenuItem* cancelAllSellsItem = nullptr;
    TooltipMenuItem* cancelAllLimitsItem = nullptr;
    TooltipMenuItem* cancelAllStopsItem = nullptr;
    TooltipMenuItem* cancelAllDaysItem = nullptr;
    TooltipMenuItem* cancelAllIGTCsItem = nullptr;
    TooltipMenuItem* cancelAllItem = nullptr;
    TooltipMenuItem* changeToMarketIDItem = nullptr;
    TooltipMenuItem* changeMarketAllItem = nullptr;

    std::shared_ptr<WorkingOrdersTableAdapter> adapter() const { return adapter_; }

    // The members of the cancel-all family.
    enum class Family { all, buy, sell, day, gtc, limits, stops };
    static bool belongs(const Order& order, Family member);

    // ---- Enabling
    bool isTradingAllowed() const;
    void refreshTradingPermission();
    // The controls that depend on the shown orders, then on the selection.
    void updateButtons();
    void updateSelectionButtons(std::span<const RowItemPtr> rows);
    void resetSelectionButtons();
    // Titles, shows and enables the context menu's items for the rows the
    // right click chose, before the menu opens.
    void prepareContextMenu(const std::vector<RowItemPtr>& rows);
    // The popover of the last refused cancel-column click, while shown.
    InfoPopoverViewController* cancelRefusalPopover() const { return cancelPopover_; }
    // The roads start anew, and with them the places their answers are told.
    void updateSubscriptions() override;

    // ---- Bar actions (each asked first when the confirmation setting says so)
    void cancelAllBtnAction() { cancelFamily(Family::all, false); }
    void cancelBuyBtnAction() { cancelFamily(Family::buy, false); }
    void cancelSellBtnAction() { cancelFamily(Family::sell, false); }
    void cancelDaysBtnAction() { cancelFamily(Family::day, false); }
    void cancelGTCBtnAction() { cancelFamily(Family::gtc, false); }
    void cancelLimitsBtnAction() { cancelFamily(Family::limits, false); }
    void cancelStopsBtnAction() { cancelFamily(Family::stops, false); }
    void cancelSelectedBtnAction();
    void cancelSymbolBtnAction();

    // ---- Context-menu actions
    void cancelAllAction() { cancelFamily(Family::all, true); }
    void cancelAllBuyAction() { cancelFamily(Family::buy, true); }
    void cancelAllSellAction() { cancelFamily(Family::sell, true); }
    void cancelAllDaysAction() { cancelFamily(Family::day, true); }
    void cancelAllGTCAction() { cancelFamily(Family::gtc, true); }
    void cancelAllLimitsAction() { cancelFamily(Family::limits, true); }
    void cancelAllStopsAction() { cancelFamily(Family::stops, true); }
    void cancelSelectedMenuAction();
    void cancelBySymbolAndAccountMenuAction();

    // A double click or a click in the cancel column: one order, asked first.
    void cancelOrderWithConfirmation(const Order& order);
    // A click in a cell of the order's row (by column key), at a point of
    // the table.
    void cellClicked(const Order& order, const std::string& column, QPoint at = {});

    // ---- Modify roads
    // The modify check, then the order's dialog on the field, or the
    // position's for a closing order without protective orders.
    void modifyOrder(Order order, std::optional<PropertyType> focus);
    void modifyOrderBtnAction();
    void modifyOrderMenuAction();

    // ---- Change to market: each order a replace with the market type.
    void changeToMarketBtnAction();
    void changeToMarketMenuAction();
    // Every working order of every account, hidden rows included; always asked.
    void changeToMarketAllAction();

    // The orders of the rows shown, selected and right-clicked (rows over
    // something else are skipped).
    std::vector<Order> displayedOrders() const;
    std::vector<Order> selectedOrders() const;
    std::vector<Order> rightSelectedOrders() const;

    bool hasViewMenu() const override { return true; }
    bool hasSymbolInfoItem() const override { return true; }
    bool showsTotalsInContextMenu() const override { return false; }

protected:
    void viewDidLoad() override;
    void quickTableDidReload(QuickTable& table) override;
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    void quickTableClickedOutsideRows(QuickTable& table) override;
    void quickTableDidFilterRows(QuickTable& table, std::span<const RowItemPtr> rows) override;
    void quickTableDidClearFilter(QuickTable& table) override;
    void quickTableDoubleClickRow(QuickTable& table, RowItem& row) override;
    void quickTableComboBoxCellClicked(QuickTable& table, CellItem& cell, const QRectF& rect) override;
    void quickTableButtonCellClicked(RowItem& row) override;
    // A row's cancel button: that order is cancelled (after its confirmation).
    void quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Ask {
        std::optional<Order> order;
        QString title;
        QString message;
    };
    void confirmCancel(Ask ask, std::function<void()> perform);
    // A row's cancel button at a point of the table: a refusal shows there.
    void cancelOrderWithConfirmation(const Order& order, std::optional<QPoint> at);
    void confirmMarket(bool always, QString message, std::function<void()> perform);
    void toMarket(const std::vector<Order>& orders);
    std::optional<std::string> marketRefusal(const Order& order) const;
    void cancelFamily(Family member, bool fromMenu);
    void createButtons();
    void createMenuItems();
    void buildTableMenu();
    void closeMenuIfRowGone();
    void placeButtons();
    void observe();
    void noteOrder(const Notification& notification);
    KeyedRowsTableAdapter& keyedRows() override;
    void buttonPass() override;
    // A refused cancel of a row's button is told beside the button too.
    void roadEnded(std::int64_t key, const TradeAnswer& answer) override;
    void showRefusalAt(const std::string& text, QPoint at);
    void selectionCleared() override;
    void notLiveChanged(bool notLive) override;
    void setFilterImage(bool shown);
    void sizeBar();
    bool cancels(const Order& order) const;
    void modifyCellClicked(const Order& order, const std::string& column);
    std::optional<std::string> cancelRefusal(const Order& order) const;

    // Sends the orders not already on their road, one request each.
    void cancelList(std::vector<Order> orders, KXPanelId panel);
    std::vector<Order> storedOrders() const;

    TradingTableContext tables_;
    WorkingOrdersPanelServices services_;
    std::shared_ptr<WorkingOrdersTableAdapter> adapter_;
    bool ordersPresent_ = false;
    bool filterImageShown_ = false;
    // Orders whose cancel or change to market is out, until its first answer
    // or time-out; a refusal or no answer shows in the message line.
    QPointer<InfoPopoverViewController> cancelPopover_;
    // Where in the table each order's cancel was asked from its row's
    // button, until its answer.
    std::map<std::int64_t, QPoint> askedAt_;
    QLabel* emptyLabel_ = nullptr;
    // The first right-clicked order of the menu last prepared.
    std::optional<std::int64_t> menuOrderID_;
};

} // namespace quantelo
