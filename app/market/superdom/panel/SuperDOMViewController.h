#pragma once

// The SuperDOM panel: the price ladder of one instrument for one account
// under a toolbar with the instrument and account selectors and three
// switches (compress spread, auto-centring, mouse trading), the positions
// bar above it and the data-source widget beside it. It follows the
// selectors, links and reconnections, subscribes the instrument's level 1, 2
// and 3 quotes and redraws the ladder for them (at most four times a second,
// the view's throttle); its menu items, buttons and settings all change the
// ladder through the display setters, which keep the three in step.
//
// Threads: the quote calls come on the library's queues and only ask the
// ladder for a throttled redraw; everything else runs on the main thread.

#include "cache/IQuoteListener.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/NotificationCenter.h"
#include "workspace/panel/BaseViewController.h"

#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace quantelo {

class DataSourceParentView;
class EventMonitor;
class MarketOperationsBuilder;
class NotLiveBanner;
class OverflowRow;
class PanelRegistry;
class PositionsBar;
class QLButton;
class SuperDOMView;
class TradeColumnHolder;
class TradingMessageLine;

class SuperDOMViewController : public BaseViewController,
                               public IQuoteListener,
                               public SelectInstrumentViewDelegate,
                               public SelectAccountViewDelegate,
                               public DataSourceParentViewDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(SuperDOMViewController)
    static constexpr const char* registryName = "SuperDOMViewController";

    static bool registerIn(PanelRegistry& registry);

    explicit SuperDOMViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~SuperDOMViewController() override;

    // ---- Views (made when the view loads)
    SuperDOMView* superDOMView = nullptr;
    PositionsBar* positionsBar = nullptr;
    QWidget* toolbarStack = nullptr;
    // The toolbar's fields and switches, overflowing at a small width.
    OverflowRow* toolbarRow = nullptr;
    QPointer<DataSourceParentView> dswView;
    SelectInstrumentView* selectInstrumentView = nullptr;
    SelectAccountView* selectAccountView = nullptr;
    QLButton* compressSpreadButton = nullptr;
    QLButton* autocentringButton = nullptr;
    QLButton* mouseTradingButton = nullptr;
    // Under the ladder: why a click on it placed nothing, or what the server
    // answered an order of the ladder or its trade column when it was not
    // taken (hidden otherwise).
    TradingMessageLine* messageLine = nullptr;
    // Under the toolbar from the session's end until the next logon is
    // ready; the trade column's buttons look disabled meanwhile.
    NotLiveBanner* notLiveBanner = nullptr;

    // ---- Menu items (made with the panel)
    QAction* toolBarItem = nullptr;
    QAction* positionBarMenuItem = nullptr;
    QAction* compressSpreadMenuItem = nullptr;
    QAction* lastPriceIndicatorMenuItem = nullptr;
    QAction* autocenterMenuItem = nullptr;
    QAction* dayHighLowMenuItem = nullptr;
    QAction* settlementMenuItem = nullptr;
    QAction* prevSettlementMenuItem = nullptr;
    QAction* antagonisticSizeMenuItem = nullptr;
    QAction* fullSizeBarsMenuItem = nullptr;
    // Shows and hides the trade column; on while it shows.
    QAction* tradingFormMenuItem = nullptr;
    // The panel's menu (made when the view loads): View (positions bar,
    // trade column), hot keys, the display switches, settings.
    QMenu* contextMenu = nullptr;

    // ---- Trade column: made from the context's maker when the view loads,
    // beside the ladder at its trailing side; the ladder trades through it.
    // None without a maker.
    QWidget* contentStackView = nullptr;
    QWidget* tradingView() const { return tradeColumn_.view.get(); }
    const std::shared_ptr<ChartTradingDelegate>& tradingDelegate() const { return tradeColumn_.delegate; }
    // The column's order (a limit order of the default validity) on the
    // panel's instrument and account; none without a column.
    const std::shared_ptr<MarketOperationsBuilder>& orderBuilder() const { return builder_; }
    // Shows or hides the trade column; what "oeIsHidden" saves.
    void setTradingFormHidden(bool hidden);
    // The column's order on the panel's instrument and account, its
    // parameters reset, and the column read again.
    void syncTradingController();

    // A risk plan or an account's plan changed ("RISK_PLAN_UPDATE"): the
    // column read again when it is the plan of the panel's account (the
    // cache's current record of it).
    void riskPlanUpdated(const Notification& notification);
    // The order's quantity from the account's open positions of the
    // instrument (net for several positions a side); sends nothing, and
    // leaves the quantity without a position.
    void setQtyToOpenedPositions();
    // The ladder's hot keys (the quantity from the positions), then the
    // base's (among them the cancel keys).
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override;

    // ---- Saved state
    std::string superDOMTitle;
    std::string identifierString = "panel.superDOM";
    // The trading form is hidden; read from the saved panel.
    bool oeIsHidden = false;
    bool hideDataSourceWidget = true;

    // ---- Settings and menu
    // A new list each call, on the ladder's values: view switches, the trade
    // column's and the columns' own settings, then the colours. Empty before
    // the ladder exists.
    DynPropertyList getProperties() override;
    // The context menu, its checks from the ladder; empty before the ladder.
    QMenu* buildContextMenu();

    // ---- Display setters: the ladder's switch, refreshed only when it
    // changed, then the menu item and the toolbar button set to the value.
    void setCompressSpread(bool value);
    void setAutocentring(bool value);
    void setShowLastPriceIndicator(bool value);
    void setShowDayHighLow(bool value);
    void setShowSettlementPrice(bool value);
    void setShowPrevSettlementPrice(bool value);
    void setAntagonisticSizeBars(bool value);
    void setFullSizeBars(bool value);
    // The mouse-trading button's tool tip for the ladder's state; turned
    // on, the message line's refusal goes.
    void showMouseTradingState();
    void setMouseTrading(bool value);
    // The actions of the toolbar's buttons, with the button's new state; the
    // auto-centring button turned on also centres at the next build.
    void compressSpreadButtonClicked(bool on);
    void autocentringButtonClicked(bool on);
    void mouseTradingButtonClicked(bool on);

    // The theme's colours on the toolbar and the ladder.
    void applyColors();
    void updateTitle(const SymbolPtr& symbol);
    void applyInstrument(const SymbolPtr& symbol);
    void applyAccount(const AccountPtr& account);
    void updateAccountSelectorEnabled();

    // ---- Panel
    std::vector<KXSubscriptionType> subscriptionTypes() const override;
    void didUpdateSubscriptions() override;
    void updateAfterReconnect() override;
    void updateSymbolSelector(const SymbolID& symbolID) override;
    void setSelectedSymbol(const SymbolPtr& symbol) override;
    void accountLinkChanged() override;
    // The base's keys, then "oeIsHidden" and, with the widget, whether it is
    // hidden.
    void encode(nlohmann::ordered_json& object) override;
    // The base's keys, then "oeIsHidden" (required: a panel without it is not
    // restored) and "hideDataSourceWidget" (optional, hidden by default).
    void initFromDecoder(const nlohmann::json& object) override;

    // ---- Quote listener (any thread): a redraw of the ladder.
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) override;
    void level2Changed(const QuoteLevel2Ptr& entry) override;
    void level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) override;
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override;
    void dataSourceTradeUpdated(const QuoteSnapshot& quote) override;

    // ---- Selectors and data-source widget
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>& symbols,
                                   bool flag) override;
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) override;
    std::optional<SymbolID> currentSymbolID() const override;
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override;

    // Shift held or let go: the ladder's moving-order cursor follows it while
    // this panel is the hot keys' last responder; any other moment leaves
    // it. Focus leaving the panel or the application going inactive lets it
    // go.
    void shiftChanged(bool held);

    // The ladder's redraw requests that found it drawn, each served by one
    // redraw (any thread); requests while one waits are folded into it.
    int redrawRequests() const;

protected:
    void viewDidLoad() override;
    // Not live: the message line says why.
    bool refusesTradingNow() override;
    // On the panel's message line.
    bool tellTradeRefusal(const std::string& text) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildViews();
    void createTradingController();
    // A redraw when the quote is of the ladder's instrument. Inlined into
    // each quote call.
    [[gnu::always_inline]] inline void redrawForQuote(const QuoteSnapshot& quote);
    [[gnu::always_inline]] inline void requestRedraw();
    // Centres the ladder once its instrument has a bid or an ask.
    void centreOnFirstMarket();
    // Asks the main thread to centre the ladder (off the quote path proper).
    void postCentring();
    void watch(const SymbolPtr& symbol);
    void syncItem(QAction* item, bool value);
    void syncButton(QLButton* button, bool value);

    // The theme the ladder's colours were last taken from: a showing panel
    // takes them again only after a theme change (a restored panel keeps
    // the colours its settings gave).
    std::optional<int> appliedTheme_;
    PanelContext::TradeColumn tradeColumn_;
    // Scrolls the column where the window is lower than it; takes it back
    // before the panel goes, as the column is owned by tradeColumn_.
    QPointer<TradeColumnHolder> tradeColumnHolder_;
    std::shared_ptr<MarketOperationsBuilder> builder_;
    std::vector<ObserverRegistration> observers_;
    // Shift presses and releases, at the windows, before the widgets.
    std::unique_ptr<EventMonitor> shiftMonitor_;
    // The ladder's instrument as the quote calls read it: tradable id and
    // route, -1 while none.
    std::atomic<std::int64_t> watchedTradable_{-1};
    std::atomic<std::int32_t> watchedRoute_{-1};
    // The ladder waits for its first market to centre on (a new instrument,
    // account or connection); set and cleared on the main thread, read by
    // the quote calls.
    std::atomic<bool> awaitsMarket_{true};
    // The ladder, for the quote calls; cleared before it goes.
    std::atomic<SuperDOMView*> redrawTarget_{nullptr};
};

} // namespace quantelo
