#pragma once

#include "platform/NotificationCenter.h"
#include "properties/model/DynProperty.h"
#include "trading/form/MainDynBuilder.h"
#include "workspace/panel/BaseViewController.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quantelo {

class CenterInfoView;
class MarketOperationsBuilder;
class NotLiveBanner;
class PropertyTabViewController;
class QLTradeButton;

// The base of the order forms (order entry, modify order, the position
// dialogs): a panel that owns the order being edited through its form
// builder, shows the rows in a property table above a trade button 20 high,
// and one error at a time in an error box that takes the trade button's
// place and grows to its wrapped text. The concrete forms fill the hooks:
// they build the rows, check the order and send it; the shell sends
// nothing. While shown it follows "PROFITS_UPDATED" and the change of the
// quantity unit. Main thread only.
//
// What each check level means here: level0, the form's own checks; level1,
// the library's trading check of the order, then the form's own; level2,
// the form's own, keeping an error the trading check reported (lastErrorLevel
// level1). A form that finds nothing sets lastErrorLevel to level0 and clears
// the error.
class MarketOperationViewController : public BaseViewController {
    Q_OBJECT
public:
    MarketOperationViewController(const PanelContext& context,
                                  std::shared_ptr<MarketOperationsBuilder> builder,
                                  std::optional<std::string> nibName = std::nullopt,
                                  QWidget* parent = nullptr);
    ~MarketOperationViewController() override;

    // --- What the rows ask of the form (MainDynBuilderDelegate) ---

    // Marks both prices to follow the market (with resetPrices), keeps the
    // focused row's kind, builds the rows again, shows them and gives the
    // focus back to a row of the same kind.
    virtual void rebuildProperties(bool resetPrices);
    virtual void updateMarginInfo() {}
    virtual void validate(ValidationLevel /*level*/) {}
    virtual void updateRiskInfo() {}
    virtual void calculatorToggled() {}

    // --- Hooks of the concrete forms ---

    // Fills marketOperationsDynProperties.
    virtual void buildProperties() {}
    // "PROFITS_UPDATED" arrived while the form is shown (after the
    // protective information rows were refreshed).
    virtual void profitsUpdated() {}
    // Places or modifies what the form holds.
    virtual void sendOperation(QWidget* /*sender*/) {}
    // The trade button was pressed.
    virtual void onClickTradeButton() {}
    virtual void applyInfoBackground();

    // --- Layout ---

    void setupInfoStack();
    // A caption and value line at the end of the information rows; the
    // value in `rightColor` when given.
    CenterInfoView* addInfoRow(const QString& left, const QString& right,
                               const std::optional<QColor>& rightColor = std::nullopt);
    // The trade button, the hidden error box and the hidden message line at
    // the end of the container; an error set before is dropped.
    void setupTradeButton();
    // A plain view of the given height.
    static QWidget* makeSpacer(int height);
    // The top layout of a form shown as a dialog, on the form: the window
    // takes the size of what it shows and follows it (the not-live banner,
    // a row switched on, the message line, an error in the button's place),
    // growing rather than letting the button cover a row.
    QVBoxLayout* makeDialogLayout();

    // The error shown instead of the trade button; none shows the button.
    // While not live no check's error takes the button's place: the banner
    // says why nothing can be sent, and the checks run again once live.
    const std::optional<std::string>& error() const { return error_; }
    void setError(std::optional<std::string> error);
    // The message line under the trade button: what became of the last
    // request the form sent when it was not taken (the server's refusal, no
    // answer in time); none hides it.
    std::optional<std::string> messageLineText() const;
    void setMessageLine(std::optional<std::string> text);

    std::vector<KXSubscriptionType> subscriptionTypes() const override;

    // The form builder and, through it, the order.
    const std::shared_ptr<MainDynBuilder>& dpBuilder() const { return dpBuilder_; }
    const std::shared_ptr<MarketOperationsBuilder>& builder() const;

    QWidget* infoStackVeiw = nullptr;
    QLabel* errorBox = nullptr;
    QLabel* messageLine = nullptr;
    ValidationLevel lastErrorLevel = ValidationLevel::level0;
    QWidget* marketOperationContainerView = nullptr;
    QLTradeButton* tradeButton = nullptr;
    // Above the rows while what the form would trade on is not live.
    NotLiveBanner* notLiveBanner = nullptr;
    PropertyTabViewController* tabViewController = nullptr;
    DynPropertyList marketOperationsDynProperties;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Hides or shows whatever sits beside the trade button (the order
    // entry's alert bar); nothing here.
    virtual void setTradeSurroundingsHidden(bool /*hidden*/) {}

    // The banner at the top of the form, following whether the session is
    // live (the session ended, its connection lost): meanwhile the trade
    // button stays in its place drawn disabled, a press says why on the
    // message line and sends nothing. Once, after setupTradeButton; a form
    // opened while not live starts so. A form without its rows shown puts
    // it at `at` of its own layout instead.
    void addNotLiveBanner(QBoxLayout* into = nullptr, int at = 0);
    bool isNotLive() const;
    // Not live: says why on the message line and answers true.
    bool tellsNotLive();
    // A trading key pressed while not live says why on the message line; a
    // form without one leaves it to the hot keys' box.
    bool refusesTradingNow() override { return messageLine != nullptr && tellsNotLive(); }
    // A trading key's refusal (the platform's, or the hot keys' rules') on
    // the message line, as the form's own requests are told.
    bool tellTradeRefusal(const std::string& text) override;
    // After each change of whether it is live; live again, the form runs
    // its checks (here every level).
    virtual void notLiveChanged(bool notLive);

private:
    class Relay;
    void errorDidChange(const std::optional<std::string>& oldValue);
    void startObserving();
    void stopObserving();

    std::shared_ptr<NotificationCenter> center_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<MainDynBuilder> dpBuilder_;
    QVBoxLayout* containerLayout_ = nullptr;
    QBoxLayout* infoLayout_ = nullptr;
    std::optional<std::string> error_;
    std::vector<ObserverRegistration> formObservers_;
};

} // namespace quantelo
