#pragma once

// The market depth panel: the level 2 book of one instrument for one
// account, as a two-sided table (MarketDepthView) under a toolbar with the
// instrument and account selectors, a level 1 strip and the positions bar,
// over the compact order bar; the data-source widget sits at its side.
//
// Threads: the quote calls (on the library's queues) only queue work on the
// update queue, one serial queue shared by every depth panel. There the
// panel's book (MarketDepthBook) merges the level 2 records, rebuilds the own
// orders and, on the 200 ms timer that runs while the panel is shown,
// refreshes itself at most once per tick; the finished copies of the levels
// go to the main queue, where the series takes them and the view redraws.
// The main thread never waits for a refresh except to clear the book before
// the subscriptions change; the update queue never waits for the main thread.
// Everything else runs on the main thread.

#include "cache/IQuoteListener.h"
#include "controls/buttons/ChainResponders.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "market/level2/MarketDepthViewDelegate.h"
#include "theme/branding/QuoteInfoData.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QVBoxLayout;

namespace quantelo {

class BoolDynProperty;
class ColoringMethodSourceTableDynProperty;
class ColumnItem;
class CustomizeControl;
class DataSourceParentView;
class EventMonitor;
class MarketDepthView;
class MarketOperationsBuilder;
class NotLiveBanner;
class Order;
class OverflowRow;
class PanelRegistry;
class PositionsBar;
class SerialQueue;
class TimerSource;
struct MDBookResult;

class MarketDepthTableViewController : public BaseViewController,
                                       public IQuoteListener,
                                       public SelectInstrumentViewDelegate,
                                       public SelectAccountViewDelegate,
                                       public DataSourceParentViewDelegate,
                                       public SimpleOEControllerDelegate,
                                       public MarketDepthViewDelegate,
                                       public ChainRespondersDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(MarketDepthTableViewController)
    static constexpr const char* registryName = "MarketDepthTableViewController";

    // What the panel runs on besides its context.
    struct Services {
        // The queue of the book's work; none: the one all depth panels share.
        std::shared_ptr<SerialQueue> updateQueue;
        // Seconds of a steady clock; none: the system's.
        std::function<double()> now;
    };

    // "MarketDepthTableViewController.update", made on first use.
    static std::shared_ptr<SerialQueue> sharedUpdateQueue();
    static bool registerIn(PanelRegistry& registry);

    explicit MarketDepthTableViewController(const PanelContext& context, Services services = {},
                                            QWidget* parent = nullptr);
    ~MarketDepthTableViewController() override;

    // ---- Views (made when the view loads)
    MarketDepthView* marketDepthView = nullptr;
    CustomizeControl* customizeControl = nullptr;
    PositionsBar* positionsBar = nullptr;
    SelectInstrumentView* selectInstrumentView = nullptr;
    SelectAccountView* selectAccountView = nullptr;
    QWidget* toolBar = nullptr;
    // The toolbar's fields, overflowing at a small width.
    OverflowRow* toolBarRow = nullptr;
    QWidget* mainStack = nullptr;
    // Over the depth view's header: carries the columns menu.
    QWidget* headerView = nullptr;
    QPointer<DataSourceParentView> dswView;
    SimpleOEController* simpleOE = nullptr;
    // Shown from the session's end until the next logon is ready.
    NotLiveBanner* notLiveBanner = nullptr;
    QAction* level1MenuItem = nullptr;
    QAction* positionBarMenuItem = nullptr;
    QAction* orderEntryBarMenuItem = nullptr;
    QAction* toolBarItem = nullptr;
    // The panel's context menu (View submenu, hot keys, settings) and the
    // columns menu of a right click over the depth view's header band.
    QMenu* contextMenu = nullptr;
    QMenu* headerMenu = nullptr;
    // The key-up monitor while the panel is shown.
    std::unique_ptr<EventMonitor> eventMonitor;

    // ---- Settings and state
    std::string marketDepthTitle;
    bool showSizeInLots = false;
    int gridTypeDynProperty = 2;
    // 0 follows the application's setting, 1 lots, 2 real size.
    int selectedshowSizeInLotsDyProperty = 0;
    bool roundSizePrecision = false;
    int sizePrecision = 0;
    std::int64_t maxVolume = 200;
    bool colorPriceByBids = false;
    bool sourceColumnTrueState = false;
    bool tabIsAlreadySelected = false;
    // The data-source widget is closed (saved and restored).
    bool hideDataSourceWidget = true;
    // The level 1 strip's slots read from the saved panel.
    std::optional<std::vector<QuoteInfoData>> customizeControlResrored;
    // The order being edited, read from the saved panel, handed to the order
    // entry at the first appearance of a restored panel.
    std::shared_ptr<MarketOperationsBuilder> marketOperationsBuilderRestored;
    // The period of the update timer in milliseconds.
    int interval = 200;
    // The whole-row colouring options and the source rules of the settings
    // list made last (none before the first list).
    std::shared_ptr<BoolDynProperty> wholeBySource;
    std::shared_ptr<BoolDynProperty> wholeByVolume;
    std::shared_ptr<ColoringMethodSourceTableDynProperty> sourceRulesTable;
    // The focusable controls in their default Tab order, and the chain over
    // the order the user set.
    const std::vector<Control> availableControls;
    ChainResponders responders;

    bool showOwnOrders() const { return showOwnOrders_; }
    void setShowOwnOrders(bool show);
    bool aggregateSize() const { return aggregateSize_; }
    // Runs the aggregation switch: the view's columns, a full redraw and,
    // when the value changed, "PropertiesViewControllerRefreshSettingsController".
    void setAggregateSize(bool aggregate);

    // ---- Panel
    std::vector<KXSubscriptionType> subscriptionTypes() const override;
    void willUpdateSubscriptions() override;
    void didUpdateSubscriptions() override;
    void updateAfterReconnect() override;
    void updateSymbolSelector(const SymbolID& symbolID) override;
    void setSelectedSymbol(const SymbolPtr& symbol) override;
    void accountLinkChanged() override;
    void encode(nlohmann::ordered_json& object) override;
    // Also reads the panel's keys: an undecodable "customizeControl" is
    // ignored, an undecodable "marketOperationsBuilder" or
    // "hideDataSourceWidget" throws (the panel is then not restored).
    void initFromDecoder(const nlohmann::json& object) override;

    // Renews the subscriptions of the selected instrument with an empty book.
    void updateSubscriptions();
    void selectInstrument(const SymbolPtr& symbol);
    void applySelectedAccount(const AccountPtr& account);
    // Queues the rebuild of the own-order levels.
    void updateOwnOrders();
    // Queues a rebuild of the rows at the next tick.
    void requestRebuild();
    void refreshCustomizeControl();
    void applyMaxVolume();
    void updateAccountSelectorState();
    void refreshOrderEntry(bool updatePrices);
    void setPanelTitle(const SymbolPtr& symbol);
    void fullRedraw();
    void timeZoneChanged();
    // The theme's colours on the views, and a full redraw.
    void applyColorTheme();
    void startUpdateTimer();
    void stopUpdateTimer();
    bool isUpdateTimerRunning() const { return mdUpdateTimer_ != nullptr; }
    // Timers made since the panel was made (each show makes one).
    int updateTimersStarted() const { return timersStarted_; }
    // Books applied to the view since the panel was made.
    int booksApplied() const { return booksApplied_; }
    // Single level 2 records merged since the panel was made (any thread).
    int levelChangesMerged() const;
    // The raw levels (bids, asks) of the book, read on the update queue.
    std::pair<std::size_t, std::size_t> bookSizes();
    // Waits until the update queue has run what was queued before (tests).
    void drainUpdateQueue();

    // ---- Quote listener (the library's queues)
    void level2Changed(const QuoteLevel2Ptr& entry) override;
    void level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) override;
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override;
    void dataSourceTradeUpdated(const QuoteSnapshot& quote) override;

    // ---- Selectors, data source, order bar, depth view
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>& symbols,
                                   bool flag) override;
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) override;
    std::optional<SymbolID> currentSymbolID() const override;
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override;
    void rebuildFocusChain() override;
    // ---- Settings
    // A new list each call: view, panel colours, colouring, columns and Tab
    // order (the list stops after the level 1 strip without an order bar).
    // Building it re-applies every on/off entry.
    DynPropertyList getProperties() override;
    void propertiesDidChange() override { requestRebuild(); }
    // One entry per column kind the halves offer (none for the source while
    // sizes are aggregated).
    DynPropertyList columnProperties();
    // The names of the instrument's market-data sources (by source id);
    // empty without an instrument or sources.
    std::vector<std::string> sourceNames();
    // One whole-row option changed to `value`: the enabled states of both.
    void updateWholeColoringOptions(bool value, bool bySourceChanged);
    // The aggregation entry: the switch, then the enabled states of the
    // source rules and the whole-by-source option.
    void applyAggregationSetting(bool aggregate);
    // The own-orders entry: the flag, the rebuild of the own levels and the
    // one order observer (none while off).
    void applyShowOwnOrders(bool show);
    // The order bar's titles shown (0) or hidden (1), its rows made again.
    void setOrderEntryMode(int mode);

    // ---- Focus chain
    QWidget* viewForControl(ControlType type) override;
    // Gives the control the focus when it may take it (enabled, its bar
    // shown), else passes it on to the control's next view.
    void focusControl(QWidget* view);
    // "focusNextView": only while the panel is the hot keys' last responder.
    void focusNextView(const Notification& notification);
    // The system log's line of a pop-up that chose nothing.
    static constexpr const char* focusErrorLine =
        "Market depth -> func focusNextView(_ notification: Notification) - error";

    // ---- Columns
    // The columns menu anew: one checkable item per offered kind (none for
    // the source while sizes are aggregated), on while the kind is drawn, a
    // separator after the source and VWAP items, then restore and settings.
    void rebuildHeaderMenu();
    // A columns menu item chosen: its kind is drawn or not, as its new state.
    void menuItemSelected(QAction* item);
    // The settings' choice for a column: its menu item, its kind's flag.
    void setColumnVisible(ColumnItem& column, bool drawn);
    // The kind's allow flag (none for an unknown identifier), then the
    // view's columns are made again.
    void setColumnAllowed(const std::string& identifier, bool allowed);

    // ---- Quick trading (hot keys)
    // The ten depth actions; every one that places an order runs under the
    // hot keys' trading rules (account and instrument needed, asked first
    // when the settings want placements confirmed, one order a press).
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override;
    // The quantity of the account's open position in the panel's instrument:
    // the net of its positions for instruments with one position a side,
    // else that of the newest; none without one.
    std::optional<Decimal> positionQuantity();
    void setQtyToOpenedPositions();
    void prepareLMTOrder();
    // Completes the order with the panel's instrument, account and id and
    // sends it while trading is unlocked (else the lock's refusal goes to
    // the event log); nothing unless the order bar shows the panel's
    // instrument.
    void sendQuickOrder(Order order, MarketOperationType side);
    // The actions' orders, made as the key is pressed; none when a
    // precondition misses.
    std::optional<Order> limitOrderAtQuote(MarketOperationType side);
    std::optional<Order> marketOrderByPositionAmount(MarketOperationType side);
    std::optional<Order> orderWithPositionAmount();
    std::optional<Order> orderWithWorkingAmount(std::optional<std::int64_t> value);

    // A click on a depth row: the order bar becomes a limit order at the
    // row's price (when it offers limit orders); nothing is sent.
    void didSelectPrice(double price) override;
    void prepareLimitOrderAtPrice(double price);

protected:
    void viewDidLoad() override;
    // Not live: the order bar's line says why.
    bool refusesTradingNow() override;
    // On the order bar's line, where the bar's own answers show.
    bool tellTradeRefusal(const std::string& text) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct BookState;

    // Copies the selection to the update queue (in order with the merges).
    void postSelection();
    void clearBookNow();
    void applyBook(std::shared_ptr<const MDBookResult> published);
    void sourceRefresh(const std::optional<SymbolID>& symbolID);
    void observeOrders(bool observe);
    void buildViews();
    void passFocusOn(QWidget* view);
    // Focuses a view of the focusable kinds, unless a key-up without focus
    // asked to skip one move.
    void focusIfFocusable(QWidget* view);
    bool isFocusable(QWidget* view) const;
    // Hands the panel's centre to the chain's controls so they post their
    // focus moves.
    void connectFocusPosts(QWidget* view);

    const Services services_;
    const std::shared_ptr<SerialQueue> updateQueue_;
    const std::shared_ptr<BookState> state_;
    std::shared_ptr<TimerSource> mdUpdateTimer_;
    bool showOwnOrders_ = true;
    bool aggregateSize_ = false;
    bool appearedOnce_ = false;
    int timersStarted_ = 0;
    int booksApplied_ = 0;
    std::vector<ObserverRegistration> observers_;
    ObserverRegistration orderObserver_;
    ObserverRegistration profitsObserver_;
};

} // namespace quantelo
