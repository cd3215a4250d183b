#pragma once

#include "trading/Order.h"
#include "trading/OrderRoads.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "trading/shell/MarketOperationViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace quantelo {

class Alert;
enum class PropertyType : std::int32_t;

// The modal dialog that changes one working order: quantity, validity,
// prices and stop-loss/take-profit rows; account, instrument, side and type
// are fixed and shown in the information strip. The trade button confirms as
// the settings and the order's warnings require and sends one modification,
// then the dialog closes. While shown it follows the library's changes that
// alter what the server would accept, and closes when the order is filled,
// cancelled or gone after a reconnect. Main thread only.
class ModifyOrderViewController : public MarketOperationViewController {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(ModifyOrderViewController)

    // What the dialog hands the library; an empty member does without.
    struct Services {
        // The executor's modifyOrder; the handler hears the first answer.
        std::function<void(const Order& order, TradeAnswerHandler answer)> modifyOrder;
        // The library's checks of the modification (Validator::checkPriceLimits,
        // then checkModifyOrder, when empty).
        std::function<std::optional<std::string>(const Order& order)> modifyCheck;
        // Runs an alert modally; true on OK. Empty: Alert::show.
        std::function<bool(Alert& alert)> runAlert;
    };

    // The dialog of the working order; `selection` is the row that takes the
    // keyboard focus first.
    static std::unique_ptr<ModifyOrderViewController>
    makeForOrder(const PanelContext& context, std::shared_ptr<const Order> order,
                 std::optional<PropertyType> selection = std::nullopt);
    static std::unique_ptr<ModifyOrderViewController>
    makeForOrder(const PanelContext& context, std::shared_ptr<const Order> order,
                 std::optional<PropertyType> selection, OrderEntryEnvironment environment, Services services);
    // The context's order commands.
    static Services servicesOf(const PanelContext& context);

    ModifyOrderViewController(const PanelContext& context, std::shared_ptr<const Order> order,
                              std::shared_ptr<MarketOperationsBuilder> builder, Services services,
                              QWidget* parent = nullptr);
    ~ModifyOrderViewController() override;

    // Shows the dialog as a window-modal window of the presenter (the dialog
    // owns itself from then on) and gives it the keyboard on the next turn.
    static void present(std::unique_ptr<ModifyOrderViewController> dialog, QWidget* presenter);

    QVBoxLayout* mainStackView = nullptr;
    std::shared_ptr<const Order> orderForModification;

    void buildProperties() override;
    // level1: the library's checks of the modification, then the form's;
    // level2 keeps a level1 refusal; level0 the form's checks only.
    void validate(ValidationLevel level) override;
    void applyInfoBackground() override;
    void onClickTradeButton() override;
    void sendOperation(QWidget* sender) override;
    void confirmAndSend();
    // Sends the modification, unless nothing changed or the order is no
    // longer working; the dialog closes once the server takes it, and shows
    // a refusal (or no answer in time) in its message line.
    void sendModification();
    // True from the send until the modification's first answer.
    bool isSending() const { return roads_.isOnRoad(); }
    OrderRoads& roads() { return roads_; }
    // The order is still working: not filled, cancelled or gone from the
    // session's orders meanwhile.
    bool orderStillWorking() const;
    void fillInfoRows();
    void updateAfterReconnect() override;

    // The strip's value texts, in order (tests).
    std::vector<std::string> infoTexts() const { return infoTexts_; }
    bool isObserving() const { return !observers_.empty(); }
    bool isDismissed() const { return dismissed_; }

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<std::string> modifyCheck(const Order& order) const;
    void startObserving();
    void stopObserving();
    // Tells the user the order is gone (filled or cancelled) and closes after OK.
    void orderGone(const Notification& notification, const char* messageKey);
    bool runAlert(Alert& alert);
    void dismiss();

    Services services_;
    std::shared_ptr<NotificationCenter> center_;
    std::vector<ObserverRegistration> observers_;
    std::vector<std::string> infoTexts_;
    bool sending_ = false;
    bool dismissed_ = false;
    bool orderGone_ = false;
    OrderRoads roads_;
};

} // namespace quantelo
