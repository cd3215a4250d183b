#pragma once

// moc does not read the enumerations' concepts.
#ifndef Q_MOC_RUN
#include "protocol/KXPanelId.h"
#endif
#include "platform/NotificationCenter.h"
#include "platform/UnwoundTeardown.h"
#include "protocol/SymbolID.h"
#include "trading/OrderRoads.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/form/MainDynBuilderDelegate.h"
#include "workspace/NotLiveReason.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quantelo {

class Alert;
class MarketOperationsBuilder;
class Order;
class Position;
class QLButton;
class QLTradeButton;
class SymbolInfo;
struct Account;

// What the compact control asks of the panel that hosts it.
class SimpleOEControllerDelegate {
public:
    virtual ~SimpleOEControllerDelegate() = default;
    // Rebuild the keyboard focus chain over the host's views.
    virtual void rebuildFocusChain() = 0;
};

// The compact order bar of the depth panels: up to eight order rows in three
// stacks, a buy and a sell button that each place an order at once (after
// the confirmations the settings ask for), and a close-all and a cancel-all
// button for the account's positions and orders in the instrument, which ask
// first when the settings say so. Each button is disabled, with the reason as
// its tool tip, while the library or the form refuses. Main thread only.
class SimpleOEController : public QWidget {
    Q_OBJECT
public:
    // What the control hands the library; an empty member does without.
    struct Services {
        // The handler hears the order's first answer.
        std::function<void(const Order& order, TradeAnswerHandler answer)> placeOrder;
        // The answers come by order or position id (see TradeAnswer).
        std::function<void(std::vector<Order> orders, KXPanelId panel, TradeAnswersHandler answers)>
            cancelOrders;
        std::function<void(std::vector<Position> positions, KXPanelId panel, TradeAnswersHandler answers)>
            closePositions;
        // The library's trading check (Validator::checkPlaceOrder when empty).
        std::function<std::optional<std::string>(const Order& order, const Account* account)> tradingCheck;
        // The library's checks of closing and cancelling all of the
        // instrument (Validator::checkClose, checkCancel when empty).
        std::function<std::optional<std::string>(const SymbolInfo& symbol, const Account& account)>
            closeCheck;
        std::function<std::optional<std::string>(const SymbolInfo& symbol, const Account& account)>
            cancelCheck;
        std::function<bool(std::int64_t seconds, const Order& order)> isRepeatOfLastSentOrder;
        // Runs an alert modally; true on OK. Empty: Alert::show.
        std::function<bool(Alert& alert)> runAlert;
    };

    static constexpr double cellHeight = 24.0;
    static constexpr double cellWithTitleHeight = 41.0;

    // The context's order commands and quote store.
    static Services servicesOf(const PanelContext& context);

    SimpleOEController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                       Services services, QWidget* parent = nullptr);
    ~SimpleOEController() override;

    QLButton* closeAllButton = nullptr;
    QLButton* cancelAllButton = nullptr;
    QLTradeButton* leftButton = nullptr;
    QLTradeButton* rightButton = nullptr;
    // Under the buttons: why the last order sent was not taken; hidden
    // otherwise.
    QLabel* messageLine = nullptr;
    QWidget* stackContainer1 = nullptr;
    QWidget* stackContainer2 = nullptr;
    QWidget* stackContainer3 = nullptr;
    SimpleOEControllerDelegate* delegate = nullptr;
    std::vector<QWidget*> labelWIthStackViews;
    std::optional<SymbolID> subscribedSymbolID;
    KXPanelId clientPanelID = KXPanelId::server_Other;
    MainDynBuilder::RowDictionary dynProperties;
    bool hiddenTitles = false;
    ValidationLevel lastErrorLevel = ValidationLevel::level0;

    const std::shared_ptr<MainDynBuilder>& dpBuilder() const { return dpBuilder_; }
    const std::shared_ptr<MarketOperationsBuilder>& builder() const;
    ProductType productType() const;

    const std::optional<std::string>& closeAllError() const { return closeAllError_; }
    const std::optional<std::string>& cancelAllError() const { return cancelAllError_; }
    const std::optional<std::string>& buyError() const { return buyError_; }
    const std::optional<std::string>& sellError() const { return sellError_; }
    // The buttons by side under the settings' button order.
    QLTradeButton* buyButton() const;
    QLTradeButton* sellButton() const;

    void rebuildControls(bool updatePrices);
    void updateHeights();
    void validate(ValidationLevel level);
    void applyButtonOrder();
    // A trade button: its side, then the order road.
    void buySellAction(QWidget* sender);
    // Does nothing while the order sent last waits for its first answer.
    void sendOrder();
    void closeAllAction();
    void cancelAllAction();
    // Return on a focused button of the control (the "enterPressed" of the
    // styled buttons): that button's action; any other object is ignored.
    void enterPressed(QWidget* button);
    // While what the panel shows is not live (the session has ended, or its
    // connection is lost): the buttons are drawn disabled, and a press sends
    // nothing and says why on the line, once a press.
    void setNotLive(NotLiveReason reason);
    bool isNotLive() const { return notLive_; }
    void tellNotLive();
    // A refusal of a request the panel sent for the bar (a trading key's),
    // on the bar's line.
    void tellRefusal(const std::string& text);
    // True from a trade press until the order's first answer or time-out.
    bool isSending() const { return sending_ || roads_.isOnRoad(); }
    OrderRoads& roads() { return roads_; }
    void handleQuote();
    bool isObserving() const { return !observers_.empty(); }
    // The height of a container's rows (tests).
    int containerHeight(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Relay;
    class Listener;
    void setButtonError(std::optional<std::string>& field, QWidget* button, std::optional<std::string> text);
    // Enables the buttons as their errors and the not-live state say.
    void applyEnabled();
    void setBuyError(std::optional<std::string> text);
    void setSellError(std::optional<std::string> text);
    void setCloseAllError(std::optional<std::string> text);
    void setCancelAllError(std::optional<std::string> text);
    void setAllErrors(const std::string& text);
    std::optional<std::string> tradingCheck(const Order& order, const Account* account) const;
    bool matches(std::int64_t accountID, const std::optional<SymbolID>& symbolID) const;
    std::vector<Order> matchingOrders() const;
    std::vector<Position> matchingPositions() const;
    bool runAlert(Alert& alert);
    // Asks before a bulk action when `ask`; true to go on.
    bool confirmBulk(bool ask, const char* key, std::size_t count);
    void subscribe(const SymbolID& symbolID);
    void unsubscribe(const SymbolID& symbolID);
    void startObserving();
    void stopObserving();
    void refreshFocusChain();
    // The background and the message line from the palette, again after each
    // theme switch.
    void applyThemeColors();

    PanelContext context_;
    Services services_;
    std::shared_ptr<NotificationCenter> center_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<Listener> listener_;
    std::shared_ptr<MainDynBuilder> dpBuilder_;
    std::vector<QVBoxLayout*> areas_;
    std::vector<ObserverRegistration> observers_;
    ObserverRegistration tifObserver_;
    ObserverRegistration themeObserver_;
    std::optional<std::string> closeAllError_;
    std::optional<std::string> cancelAllError_;
    std::optional<std::string> buyError_;
    std::optional<std::string> sellError_;
    bool sending_ = false;
    OrderRoads roads_;
    bool notLive_ = false;
    NotLiveReason notLiveReason_ = NotLiveReason::live;
    bool quotesOn_ = false;
    // The rows a rebuild replaced, and their editors: the control whose own
    // handler asked for the rebuild (a new order type, a validity) may be
    // one of them and still runs.
    UnwoundTeardown replacedRows_;
};

} // namespace quantelo
