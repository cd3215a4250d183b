#pragma once

#include "cache/IQuoteListener.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "trading/Order.h"
#include "trading/OrderRoads.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "trading/orderentry/OEMarginViewController.h"
#include "trading/quote/QuoteFrameCoalescer.h"
#include "trading/shell/MarketOperationViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;

namespace quantelo {

struct Account;
class Alert;
class DataSourceButtonView;
class NotLiveBanner;
class OEInfoView;
class OpenPanels;
class PanelRegistry;
class QLButton;
class QLModifyButton;
class SelectInstrumentViewDelegate;
class SymbolInfo;

// The order entry panel: the user composes one new order and places it with
// the trade button. Beside the form, from 230 points of width, the margin
// block shows what the order does to the account; under the rows the quote
// block with the data-source widget. The form shows the one error that stops
// the order (see validate()); the trade button asks for confirmation as the
// settings and the order's warnings require and hands exactly one order to
// the library per press. While shown, the panel follows the library's and the
// settings' changes that alter what the server would accept, the quotes of
// its instrument and its colour links. Main thread only, except the quote
// listener's calls, which move to the main thread.
class OrderEntryViewController : public MarketOperationViewController,
                                 public IQuoteListener,
                                 public DataSourceParentViewDelegate {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(OrderEntryViewController)

    static constexpr const char* registryName = "OrderEntryViewController";
    // What the price alert form observes: the order made in alert mode.
    static constexpr const char* addOrderChangedNotification = "addOrderChanged";
    // Its user info's entry naming the panel that made the order (a const
    // QObject*).
    static constexpr const char* addOrderSenderKey = "sender";

    // What the panel hands the library and asks of it; an empty member does
    // without (no order sent, no margin asked, no sound).
    struct Services {
        // The executor's placeOrder; the handler hears the order's first answer.
        std::function<void(const Order& order, TradeAnswerHandler answer)> placeOrder;
        // The library's trading check of the order (Validator::checkPlaceOrder
        // when empty).
        std::function<std::optional<std::string>(const Order& order, const Account* account)> tradingCheck;
        // Whether the order repeats the last one sent less than `seconds` ago.
        std::function<bool(std::int64_t seconds, const Order& order)> isRepeatOfLastSentOrder;
        std::function<void()> playOrderSound;
        // Runs the confirmation modally; true on OK. Empty: Alert::show.
        std::function<bool(Alert& alert)> runConfirmation;
        OEMarginViewController::Services margin;
        // Whether the application is the active one (window level); none: active.
        std::function<bool()> applicationIsActive;
        // Shows an information box. Empty: Alert::show.
        std::function<void(Alert& alert)> showInformation;
    };

    enum class DisplayStyle { window, dialog };

    // What the order forms read of the context: its cache, settings and rules.
    static OrderEntryEnvironment environmentOf(const PanelContext& context);
    // The context's order commands, the application's order sound.
    static Services servicesOf(const PanelContext& context);
    // A panel from its saved state; none when "marketOperationsBuilder" does
    // not read (the workspace then uses the registry's template).
    static std::unique_ptr<OrderEntryViewController> decode(const PanelContext& context,
                                                            const nlohmann::json& object);
    // Fills the registry's slot of the order entry panel.
    static bool registerIn(PanelRegistry& registry);
    // The host of the instrument row of the first detached window, in the
    // order the windows were presented, whose content is an order entry
    // panel; null when no such window is open or its form has no
    // instrument row.
    static SelectInstrumentViewDelegate* firstDetachedInstrumentRow(const OpenPanels& panels);

    OrderEntryViewController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                             Services services, QWidget* parent = nullptr);
    ~OrderEntryViewController() override;

    QLButton* hideButton = nullptr;
    QWidget* bottomAlortVw = nullptr;
    QLModifyButton* addOrderBtn = nullptr;
    QLButton* alortCancelBtn = nullptr;
    OEInfoView* oeInfoView = nullptr;
    // The data-source host in the quote block's slot.
    DataSourceButtonView* dswView = nullptr;
    OEMarginViewController* marginViewController = nullptr;
    double marginViewControllerWidth = 230.0;
    // The rows of the last build by kind.
    MainDynBuilder::RowDictionary marketOperationsDynPropertyDict;
    // Saved choices; none: the branding's default.
    std::optional<bool> hideMarginReqInfo;
    bool hideDataSourceWidget = true;
    bool isOeInfoViewHidden = true;
    // The builder read from the saved state (the form's builder when restored).
    std::shared_ptr<MarketOperationsBuilder> marketOperationsBuilderRestored;
    double prevAvailableFunds = 0;
    QAction* showMarginInfoMenuItem = nullptr;
    DisplayStyle displayStyle = DisplayStyle::window;

    // The builder's product type when the session offers it, else the first
    // offered, else general.
    ProductType productType() const;

    // The host of the form's instrument row (the row takes the choices it is
    // told); null while the form shows no instrument row.
    SelectInstrumentViewDelegate* instrumentRowHost() const;

    void buildProperties() override;
    // One call decides the error shown: a missing account or instrument, the
    // trading check (level1; kept by level2 validations), the form's own
    // checks, the session rule; nothing found clears it (level0).
    void validate(ValidationLevel level) override;
    // Asks the margin block, while it is shown, to refresh (it throttles).
    void updateMarginInfo() override;
    void refreshMarginIfVisible() { updateMarginInfo(); }
    void rebuildProperties(bool resetPrices) override;
    // While the position-sizing calculator is open: the quantity that risks
    // the builder's account risk down to the stop loss, rounded down to the
    // lot step, shown in the quantity rows with a one-second highlight; the
    // converted risk row follows the asset account's funds.
    void updateRiskInfo() override;
    // Opening the calculator works the quantity out and, while the setting
    // asks for it, explains the calculator (an http or https link of the
    // branding as its second paragraph; the box's tick keeps asking).
    void calculatorToggled() override;
    void profitsUpdated() override;
    void onClickTradeButton() override;
    // The road of one order: checks, warnings, the confirmation, the send.
    void sendOperation(QWidget* sender) override;
    // True while a press is on its road: from the press until the order's
    // first answer, or the road's time-out (later presses are ignored).
    bool isSending() const { return sending_ || roads_.isOnRoad(); }
    // The panel's orders on their road.
    OrderRoads& roads() { return roads_; }

    // --- Saved state ---
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;

    // --- Layout and window ---
    // Hides or shows the margin block; a block just shown asks at once
    // unless `initial`.
    void setMarginBlockHidden(bool hide, bool initial);
    void hideButtonAction();
    // The on-top button: level 2 while on, else 1.
    void onTopAction(bool on);
    void applyActiveWindowLevel();
    void applyInactiveWindowLevel();
    // 0 normal, 1 the panel's own while the application is active, 2 on top.
    int windowLevel() const { return windowLevel_; }
    // The trade button's (and add-order button's) side look.
    void updateSideAppearance();
    void makeAlertModeButtons();
    // Alert mode: posts the order made (addOrderChanged) and closes.
    void onClickAddOrderButton();
    void onClickCancelButton();

    // --- Following the session ---
    void updateInfoView();
    void updateInfoViewAndWidget();
    // The form rebuilt 500 ms after a transfer ended (the panel held weakly).
    void scheduleRebuild();
    // What a level 1 quote does on the main thread.
    void handleQuote(const QuoteSnapshot& quote);
    void updateAfterReconnect() override;
    void accountLinkChanged() override;
    // The colour link delivered another instrument.
    void updateSymbolSelector(const SymbolID& symbolID) override;
    // Level 1 and 3 of the selected instrument; the previous one's given up.
    void updateSubscriptions();
    bool isObserving() const { return !panelObservers_.empty(); }

    // --- IQuoteListener (on the quote store's queue) ---
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void dataSourceQuoteUpdated(const QuoteSnapshot& quote) override;
    void dataSourceTradeUpdated(const QuoteSnapshot& quote) override;

    // --- DataSourceParentViewDelegate ---
    std::optional<SymbolID> currentSymbolID() const override;
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override;
    void widgetHeightChanged(double height) override;

protected:
    // The rows, the quote block, then the trade button and the error box
    // under them; the margin block beside.
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void setTradeSurroundingsHidden(bool hidden) override;

private:
    std::optional<std::string> tradingCheck(const Order& order, const Account* account) const;
    // Sends the order made once; a market order takes its side's price again.
    void send(Order order);
    // The first answer to the order sent (or its time-out).
    void orderAnswered(const TradeAnswer& answer);
    // What of the form makes its order: a line that answered one order ends
    // once the form holds another.
    struct FormOrder {
        MarketOperationType side = MarketOperationType::buy;
        OrderType orderType = OrderType::manual;
        OrderValidity validity = OrderValidity::day;
        ProductType productType = ProductType::general;
        std::int64_t accountID = -1;
        std::optional<SymbolID> symbolID;
        std::optional<Decimal> amount;
        std::optional<Decimal> price;
        std::optional<Decimal> price2;
        bool operator==(const FormOrder&) const = default;
    };
    std::optional<FormOrder> formOrder() const;
    void endAnswerOfAnotherOrder();
    void layoutMarginBlock();
    void startObserving();
    void stopObserving();
    void setWindowLevel(int level);
    // The window the panel is shown in when it is its own; none when docked
    // in the main window.
    QWidget* ownWindow() const;
    // The data-source widget following an instrument (after a switch).
    void dataSourceFollows(const std::optional<SymbolID>& symbolID);
    void onInstrumentUpdated(const Notification& notification);
    void onRouteUpdated(const Notification& notification);
    void onSessionUpdated(const Notification& notification);
    void onSessionStatusUpdated(const Notification& notification);
    void onRiskPlanUpdated(const Notification& notification);
    void onReverseButtonOrderChanged();
    void validateAllLevels();

    Services services_;
    std::shared_ptr<NotificationCenter> center_;
    bool sending_ = false;
    // The order sent last, until its first answer.
    OrderRoads roads_;
    // The form's order when it was sent last, and when the line answers it.
    std::optional<FormOrder> sentOrder_;
    std::optional<FormOrder> answeredOrder_;
    int windowLevel_ = 1;
    bool onTop_ = false;
    std::vector<ObserverRegistration> panelObservers_;
    QMetaObject::Connection applicationState_;
    // Level 1 quotes reach handleQuote at most once a frame, the latest of
    // them. Last: it goes first, and nothing is handed over afterwards.
    QuoteFrameCoalescer quotes_{[this](const QuoteSnapshot& quote) { handleQuote(quote); }};
};

} // namespace quantelo
