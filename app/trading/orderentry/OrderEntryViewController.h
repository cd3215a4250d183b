#pragma once

#include "trading/Order.h"
#include "trading/orderentry/OEMarginViewController.h"
#include "trading/shell/MarketOperationViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

struct Account;
class Alert;
class SymbolInfo;

// The order entry panel: the user composes one new order and places it with
// the trade button. Beside the form, from 230 points of width, the margin
// block shows what the order does to the account. The form shows the one
// error that stops the order (see validate()); the trade button asks for
// confirmation as the settings and the order's warnings require and hands
// exactly one order to the library per press. Main thread only.
class OrderEntryViewController : public MarketOperationViewController {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(OrderEntryViewController)

    // What the panel hands the library and asks of it; an empty member does
    // without (no order sent, no margin asked, no sound).
    struct Services {
        // The executor's placeOrder.
        std::function<void(const Order& order)> placeOrder;
        // The library's trading check of the order (Validator::checkPlaceOrder
        // when empty).
        std::function<std::optional<std::string>(const Order& order, const Account* account)> tradingCheck;
        // Whether the order repeats the last one sent less than `seconds` ago.
        std::function<bool(std::int64_t seconds, const Order& order)> isRepeatOfLastSentOrder;
        std::function<void()> playOrderSound;
        // Runs the confirmation modally; true on OK. Empty: Alert::show.
        std::function<bool(Alert& alert)> runConfirmation;
        OEMarginViewController::Services margin;
    };

    OrderEntryViewController(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                             Services services, QWidget* parent = nullptr);
    ~OrderEntryViewController() override;

    OEMarginViewController* marginViewController = nullptr;
    double marginViewControllerWidth = 230.0;
    // The rows of the last build by kind.
    MainDynBuilder::RowDictionary marketOperationsDynPropertyDict;

    void buildProperties() override;
    // One call decides the error shown: a missing account or instrument, the
    // trading check (level1; kept by level2 validations), the form's own
    // checks, the session rule; nothing found clears it (level0).
    void validate(ValidationLevel level) override;
    // Asks the margin block, while it is shown, to refresh (it throttles).
    void updateMarginInfo() override;
    void onClickTradeButton() override;
    // The road of one order: checks, warnings, the confirmation, the send.
    void sendOperation(QWidget* sender) override;
    // True while a press is on its road (later presses are ignored).
    bool isSending() const { return sending_; }

protected:
    // The rows, then the trade button and the error box under them.
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<std::string> tradingCheck(const Order& order, const Account* account) const;
    // Sends the order made once; a market order takes its side's price again.
    void send(Order order);
    void layoutMarginBlock();

    Services services_;
    bool sending_ = false;
};

} // namespace quantelo
