#pragma once

// moc does not read the enumerations' concepts.
#ifndef Q_MOC_RUN
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#endif
#include "platform/NotificationCenter.h"
#include "platform/NotificationPointer.h"
#include "platform/UnwoundTeardown.h"
#include "properties/model/IProperty.h"
#include "protocol/SymbolID.h"
#include "trading/NotLiveBanner.h"
#include "trading/OrderRoads.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/form/MainDynBuilderDelegate.h"
#include "trading/operations/ChartTradingDelegate.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QVBoxLayout;

namespace quantelo {

class Alert;
class MarketOperationsBuilder;
class QLButton;
class QLTradeButton;
class Settings;

// The trade column a chart panel shows beside its chart: the order rows of
// quantity, validity, leverage, product type and the protective orders over
// the panel's order, six trade buttons in a sell and a buy group and five hot
// buttons (close, reverse, cancel buy, cancel sell, cancel all). The host puts
// its account and instrument into the order and tells the column to follow.
// Each trade button is disabled, with the reason as its tool tip, while the
// order may not be placed; a hot button is enabled while it has something to
// act on. From the session's end until the next logon is ready every button
// is drawn disabled, and a press, or an order at a price from the chart or
// the ladder, places nothing and says why. A trade button places its order after the placement question; a
// hot button collects the instrument's matching positions or orders of the
// account, asks as the settings say, and hands the copies to the order
// commands. One press is one action: a press while a question is open does
// nothing; the second press of a double click is no press (however soon the
// first request was answered); and each request of the buttons is on its
// road (`OrderRoads`) until its first answer: a trade button places nothing
// while the column's last order waits, a hot button skips the positions or
// orders whose request is still out. A refusal or a time-out
// of such a request, and of an order placed at a price from the chart or
// the ladder, shows in an information box, or on the host's own line when
// it gave one (`tellAnswer`). Which buttons show and whether the rows include the
// protective orders is chosen in the column's context menu or in the host's
// settings rows (`buildProperties`); both act at once and the column stores
// nothing itself.
//
// The column is also the chart's trading delegate: every order placed,
// modified, cancelled or closed from the chart's lines and quick trading,
// and every alert deleted or edited there, goes through it. Each operation
// asks as the settings and the items' warnings say; what the question showed
// is what is sent, each item once, in order, as a copy stamped with
// `outPanelID`, after the library's trading check passed again at that
// moment. A declined question, a refusal or an item that cannot be sent is
// answered with the refuse notification of its kind on the context's
// centre, so the line that showed the change goes back; a refusal's text
// shows in an information box. While a question is open a further call
// sends nothing (its items are refused). Main thread only.
class ChartTradingController : public QWidget, public IProperty, public ChartTradingDelegate {
    Q_OBJECT
public:
    // The trade buttons in the order of their error texts.
    enum TradeButton { addBid, buyAsk, buyMarket, sellMarket, sellBid, addAsk };
    static constexpr int tradeButtonCount = 6;
    static constexpr int panelWidth = 145;

    // A column over the builder, reporting operations started from the chart
    // under `outPanelID` and from its own buttons under `innerPanelID`.
    static std::unique_ptr<ChartTradingController>
    makeController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                   KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent = nullptr);
    ~ChartTradingController() override;

    QLTradeButton* addBidButton = nullptr;
    QLTradeButton* buyAskButton = nullptr;
    QLTradeButton* buyMarketButton = nullptr;
    QLTradeButton* sellMarketButton = nullptr;
    QLTradeButton* sellBidButton = nullptr;
    QLTradeButton* addAskButton = nullptr;
    QLButton* closeButton = nullptr;
    QLButton* reverseButton = nullptr;
    QLButton* cancelBuyButton = nullptr;
    QLButton* cancelSellButton = nullptr;
    QLButton* cancelAllButton = nullptr;
    // The rows of the latest rebuild, and the views made of them.
    MainDynBuilder::RowDictionary dynProperties;
    std::vector<QWidget*> labelWIthStackViews;
    std::optional<SymbolID> subscribedSymbolID;
    // The rows show no captions.
    bool hiddenTitles = true;
    KXPanelId outPanelID = KXPanelId::desktop_ChartVisual;
    KXPanelId innerPanelID = KXPanelId::desktop_Chart_OE;
    ValidationLevel lastErrorLevel = ValidationLevel::level0;
    QWidget* dynPropertyContainer = nullptr;
    // The spacers above and between the two trade groups.
    QWidget* firstEmptyView = nullptr;
    QWidget* secondEmptyView = nullptr;

    const std::shared_ptr<MainDynBuilder>& dpBuilder() const { return dpBuilder_; }
    const std::shared_ptr<MarketOperationsBuilder>& builder() const;
    // The current error text of a trade button; none while it is enabled.
    const std::optional<std::string>& tradeButtonError(TradeButton button) const {
        return errors_[static_cast<std::size_t>(button)];
    }
    QLTradeButton* tradeButton(TradeButton button) const;

    // The order rows again from the order; the quotes follow its instrument.
    void rebuildOrderEntryViews();
    // Enables each hot button while it has a position or order to act on and
    // the account may.
    void validateHotButtons();
    // The trade buttons' error texts for the order, checked to the level.
    void updateTradeButtonErrors(ValidationLevel level);
    // Places the rows and the buttons in the column; the trade groups change
    // places under the settings' reversed button order.
    void layoutPanel();
    // Both spacers of the trade groups go while buy at ask, buy at market and
    // buy at bid are all hidden (by the user or the branding).
    void updateSpacers();
    void changeColorTheme();
    // A quote of the instrument: followed prices and the errors again.
    void quoteArrived();

    // The column's context menu: the protective orders, the three trade
    // pairs and the five hot buttons, each checked while shown.
    QMenu* contextMenu = nullptr;
    void buildContextMenu();
    // The settings rows of the same choices, in `group`; made rows apply
    // their value at once.
    DynPropertyList buildProperties(EPropertyGroupID group);
    // The stop-loss and take-profit rows shown or not; off clears them from
    // the order.
    void setShowClosingOrders(bool on);
    // Shown by its own flag and not forbidden by the branding.
    static bool isButtonShown(const QLButton* button);

    // ---- Trading operations
    // Places the order the builder describes (a market order at its side's
    // price now), after the order forms' placement question.
    void placeOrder();
    // The trade buttons' orders, stamped with `innerPanelID`: a limit order
    // at the bid or the ask, or a market order of the side.
    void addBidAction();
    void buyAskAction();
    void sellBidAction();
    void addAskAction();
    void placeMarketOrder(MarketOperationType side);
    // The hot buttons' actions, stamped with `innerPanelID`, over copies of
    // the account's positions or working orders of the instrument (same
    // route and tradable); nothing matching asks nothing.
    void closeAllPositions();
    void reversePositions();
    void cancelBuy();
    void cancelSell();
    void cancelAll();

    // ChartTradingDelegate.
    void placeOrderAtPrice(const Order& templateOrder) override;
    std::optional<ProductType> quickTradingProductType() const override;
    void modifyOrders(std::vector<Order> orders) override;
    void modifyPosition(const Position& position) override;
    void closePositions(std::vector<Position> positions) override;
    void cancelOrders(std::vector<Order> orders) override;
    void removeAlort(const AlortModel& alort) override;
    void editAlort(const AlortModel& alort) override;
    void createAlort(const AlortModel& alort) override;
    void modifyAlort(const AlortModel& alort) override;

    // Runs a question modally; its buttons answer (Alert::okAction,
    // Alert::cancelAction). Empty: Alert::show over the main window.
    std::function<void(Alert& alert)> runConfirmation;
    // Shows a refusal's information box. Empty: Alert::show.
    std::function<void(Alert& alert)> showInformation;
    // Tells the server's refusal (or the missing answer) of a request the
    // column sent on the host's own line (a ladder's message line) instead
    // of a box. Empty: the information box.
    std::function<void(const std::string& text)> tellAnswer;
    // The most recent question, kept until the next one replaces it.
    std::unique_ptr<Alert> confirmationAler;
    // A question or an information box of the operations is open.
    bool isAsking() const { return asking_; }
    // The buttons' requests waiting for their first answer: the placed
    // order (OrderRoads::kForm), the positions and the orders by id.
    OrderRoads& placeRoads() { return placeRoads_; }
    OrderRoads& positionRoads() { return positionRoads_; }
    OrderRoads& orderRoads() { return orderRoads_; }
    // The orders placed at a price from the chart or the ladder, each on a
    // road of its own: a second click at another price is a second order.
    OrderRoads& clickRoads() { return clickRoads_; }

    // IProperty: the rows of the chart order entry group.
    std::string_view holderClassName() const override { return "ChartTradingController"; }
    DynPropertyList getProperties() override { return buildProperties(EPropertyGroupID::chartOrderEntry); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Relay;
    class Listener;

    ChartTradingController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                           KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent);
    void setError(TradeButton button, std::optional<std::string> text);
    void setAllErrors(const std::optional<std::string>& text);
    void subscribe(const SymbolID& symbolID);
    void unsubscribe(const SymbolID& symbolID);
    void startObserving();

    // ---- Trading operations
    std::shared_ptr<Settings> settings() const;
    // A new question in `confirmationAler`.
    Alert& newQuestion();
    // The question's do-not-ask box, unticked, shown or not, writing the
    // confirmation setting named `settingKey`.
    static void offerDoNotAsk(Alert& alert, const char* settingKey, bool shown = true);
    // Runs the question; true on OK. On OK a ticked do-not-ask box turns
    // the confirmation of the question's key off.
    bool ask(Alert& alert);
    void inform(const std::string& text);
    // A button's request answered or timed out: a refusal's text shows.
    void roadEnded(const TradeAnswer& answer);
    // After the session's end: says that nothing was placed; true then.
    bool refusedAfterSessionEnd();
    // The builder's order after its question; a button's goes on its road.
    void placeOrder(bool fromButton);
    void placeMade(Order order, bool fromButton);
    // Fills the builder with a button's order and places it.
    void placeFromButton(OrderType type, MarketOperationType side, bool atBid);
    // The hot buttons' items and question.
    std::vector<Position> matchingPositions() const;
    std::vector<Order> matchingOrders(std::optional<MarketOperationType> side) const;
    bool confirmHotAction(bool askFirst, const char* key, std::size_t count);
    void cancelMatching(std::optional<MarketOperationType> side);
    void connectButtons();
    // The sends at the end of each road, the trading check first.
    void sendModifyOrder(Order order, std::optional<std::string>& refusal);
    void sendModifyOrders(std::vector<Order> orders);
    void sendModifyPosition(Position position);
    void sendCloses(std::vector<Position> positions);
    void sendCancels(std::vector<Order> orders);
    void postRefuseNotification(const std::string& name, NotificationPointer object) const;
    template <typename Item>
    void postRefuseNotifications(const std::string& name, const std::vector<Item>& items) const;
    // Each item stamped with `outPanelID`, in order.
    template <typename Item>
    void forEachWithPanelID(std::vector<Item>& items) const;

    PanelContext context_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<Listener> listener_;
    std::shared_ptr<MainDynBuilder> dpBuilder_;
    std::array<std::optional<std::string>, tradeButtonCount> errors_;
    QVBoxLayout* containerStack_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<ObserverRegistration> observers_;
    bool quotesOn_ = false;
    bool asking_ = false;
    OrderRoads placeRoads_;
    OrderRoads positionRoads_;
    OrderRoads orderRoads_;
    // The changes of orders from the chart's lines and the ladder's markers:
    // a road of their own, so that a cancel is never held up by a change.
    OrderRoads modifyRoads_;
    OrderRoads clickRoads_;
    std::int64_t lastClick_ = 0;
    NotLiveFollower notLive_;
    // The rows a rebuild replaced, and their editors: the control whose own
    // handler asked for the rebuild (a new validity, a quantity) may be one
    // of them and still runs.
    UnwoundTeardown replacedRows_;
};

} // namespace quantelo
