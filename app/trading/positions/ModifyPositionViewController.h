#pragma once

#include "trading/OrderRoads.h"
#include "trading/positions/CommonPositionOperationViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class Alert;

// The dialog in which the user changes the stop loss (with its limit and
// trailing stop where the form offers them) and the take profit of one open
// position. The trade button hands the wanted state of the position to the
// position store (through the context's order commands), which places,
// replaces or cancels the protective orders, and closes the dialog; with
// "general.settings.confirm.OrderModifications" on it asks first. One error
// at a time replaces the trade button: the account or instrument unknown,
// the trading rules' refusal of the changed position (level1, kept by quote
// checks), the session refusing order entry or cancelling for what is added
// or removed, a price out of its range, a form field's own error. An
// unchanged form sends nothing and closes. The position closed meanwhile
// shows an alert and closes the dialog. Opened by the positions panel and by
// the working orders panel (for an order protecting a position). Main thread.
class ModifyPositionViewController : public CommonPositionOperationViewController {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(ModifyPositionViewController)

    static constexpr const char* kNibName = "ModifyPositionViewController";
    static constexpr const char* kConfirmKey = "general.settings.confirm.OrderModifications";

    // The builder is MarketOperationsBuilder::initWithPosition of the same
    // position, with currentSelection set to the row to focus (slPrice,
    // tpPrice, or none).
    ModifyPositionViewController(const PanelContext& context, std::shared_ptr<const Position> position,
                                 std::shared_ptr<MarketOperationsBuilder> builder,
                                 PositionDialogServices services, QWidget* parent = nullptr);
    ~ModifyPositionViewController() override;

    // Whether the position had a stop loss / take profit when the dialog was
    // first shown; none before.
    std::optional<bool> slControlEnabled;
    std::optional<bool> tpControlEnabled;

    void buildProperties() override;
    void validate(ValidationLevel level) override;
    void onClickTradeButton() override;
    // Sends the changed position and closes once the server takes it (at
    // once when unchanged); a refusal, or no answer in time, shows in the
    // message line and keeps the dialog open. A press while the change waits
    // for its answer sends nothing.
    void sendModification();
    bool isSending() const { return roads_.isOnRoad(); }
    OrderRoads& roads() { return roads_; }

    // The notification handlers, by what they follow.
    void handleInstrumentUpdated(const Notification& notification);
    void handleRouteUpdated(const Notification& notification);
    void handleOrderActivated(const Notification& notification);
    void handlePositionRemoved(const Notification& notification);
    void tradingLockStatusChanged();

    // The position as the form would send it: a copy of the one the builder
    // was made from with the builder's product type and protective orders;
    // none when the builder was not made from a position.
    std::optional<Position> changedPosition() const;

    // The last box the dialog showed (the confirmation or the closed
    // position's alert); null before.
    Alert* lastAlert() const { return alert_.get(); }

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startObserving();
    std::optional<std::string> tradingCheck(const Position& changed) const;
    bool operationAllowed(const SymbolInfo& symbol, const Account& account,
                          TradeSessionAllowedOperationType operation) const;
    bool confirmModifications() const;

    std::vector<ObserverRegistration> observers_;
    std::unique_ptr<Alert> alert_;
    OrderRoads roads_;
};

} // namespace quantelo
