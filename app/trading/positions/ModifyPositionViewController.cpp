/*
 * Edits the protection of one open position in the builder's form, checks it in levels and sends
 * the result. changedPosition lays the builder's values over a copy of the starting position, and
 * that copy is both what the trading rules check and what is sent. Instrument, route, session and
 * lock notices lead to validate, which sets or clears the one error. A press goes straight to
 * sendModification or through a confirmation box first; roads_ then holds off further presses
 * until the answer closes the dialog or shows its text.
 */
#include "trading/positions/ModifyPositionViewController.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCheckBox>

namespace quantelo {

namespace {

QString modifyPositionText(const std::string& text) { return QString::fromStdString(text); }

// The sender may have posted the object as const or not, so both pointer types are tried. Another
// payload gives null, which the handlers take as no match.
template <typename T>
std::shared_ptr<const T> objectOf(const Notification& notification) {
    if (const auto* value = notification.objectAs<std::shared_ptr<const T>>()) {
        return *value;
    }
    if (const auto* value = notification.objectAs<std::shared_ptr<T>>()) {
        return *value;
    }
    return nullptr;
}

bool sameStopLoss(const Position& a, const Position& b) {
    const bool aOn = a.stopLossPrice.has_value() || a.slPriceType == PriceType::trailingOffset;
    const bool bOn = b.stopLossPrice.has_value() || b.slPriceType == PriceType::trailingOffset;
    if (aOn != bOn) {
        return false;
    }
    // Both are off, so a limit or an offset left in the fields makes no difference.
    if (!aOn) {
        return true;
    }
    const bool aTrailing = a.slPriceType == PriceType::trailingOffset;
    const bool bTrailing = b.slPriceType == PriceType::trailingOffset;
    // Turning a plain stop into a trailing one is a change, even at the same price.
    if (aTrailing != bTrailing) {
        return false;
    }
    if (aTrailing) {
        return a.slTrailingOffset == b.slTrailingOffset;
    }
    return a.stopLossPrice == b.stopLossPrice && a.slLimitPrice == b.slLimitPrice;
}

// Nothing the dialog edits differs: product type, stop loss, take profit.
bool sameProtection(const Position& changed, const Position& current) {
    return changed.productType == current.productType && sameStopLoss(changed, current) &&
           changed.takeProfitPrice == current.takeProfitPrice;
}

} // namespace

ModifyPositionViewController::ModifyPositionViewController(const PanelContext& context,
                                                           std::shared_ptr<const Position> position,
                                                           std::shared_ptr<MarketOperationsBuilder> builder,
                                                           PositionDialogServices services, QWidget* parent)
    : CommonPositionOperationViewController(context, std::move(position), kNibName, std::move(builder),
                                            std::move(services), parent),
      roads_([this](std::int64_t, const TradeAnswer& answer) {
          if (answer.isAccepted()) {
              dismiss();
          } else {
              setMessageLine(answer.text);
          }
      }) {
    identifierPanel = kNibName;
}

// observers_ is declared before alert_ and roads_, so left alone it would be destroyed after them.
// Clearing it here drops the blocks first, while what they use still exists.
ModifyPositionViewController::~ModifyPositionViewController() { observers_.clear(); }

void ModifyPositionViewController::viewDidLoad() {
    CommonPositionOperationViewController::viewDidLoad();
    setupTradeButton();
    addNotLiveBanner();
    tradeButton->setText(modifyPositionText(localized("screen.modifyOrder.modify")));
    rebuildProperties(false);
}

void ModifyPositionViewController::buildProperties() {
    // Emptied first, so that a rebuild replaces the rows rather than adding a second set.
    marketOperationsDynProperties.clear();
    for (auto& row : dpBuilder()->modifyPositionProperties()) {
        marketOperationsDynProperties.push_back(row);
    }
}

void ModifyPositionViewController::showEvent(QShowEvent* event) {
    CommonPositionOperationViewController::showEvent(event);
    // The trade button in the modify colours, the window and the block in
    // the dialog's own.
    Colors& colors = Colors::shared();
    if (tradeButton) {
        QPalette palette = tradeButton->palette();
        palette.setColor(QPalette::ButtonText, colors.textFieldTextColor());
        palette.setColor(QPalette::Button, colors.modifyButtonBackgroundColor());
        tradeButton->setPalette(palette);
    }
    QPalette window = palette();
    window.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(window);
    setAutoFillBackground(true);
    // Without a symbol only the colours are set: nothing is observed and nothing is checked.
    if (!position()->symbolID) {
        return;
    }
    setWindowTitle(modifyPositionText(localized("screen.modifyOrder.modifyPosition")));
    startObserving();
    // The starting state is taken once, at the first show, and validate measures additions and
    // removals against it. A stop loss that was off, is switched on and survives a hide and a show
    // still counts as added. The first field stands for both.
    if (!slControlEnabled) {
        slControlEnabled = builder()->slControlEnabled;
        tpControlEnabled = builder()->tpControlEnabled;
    }
    // Checked at once, so a refusal shows before the user edits anything.
    validate(ValidationLevel::level1);
}

void ModifyPositionViewController::hideEvent(QHideEvent* event) {
    CommonPositionOperationViewController::hideEvent(event);
    observers_.clear();
}

void ModifyPositionViewController::startObserving() {
    // A filled list means the dialog is observing already; a second set would run each handler
    // twice.
    if (!observers_.empty()) {
        return;
    }
    const auto& center = panelContext().notifications;
    auto add = [&](const std::string& name, std::function<void(const Notification&)> block) {
        observers_.push_back(observe(center, name, std::move(block)));
    };
    add(SessionNotification::profitsUpdated(), [this](const Notification&) { profitsUpdate(); });
    add(StoreNotification::instrumentUpdated(),
        [this](const Notification& n) { handleInstrumentUpdated(n); });
    add(StoreNotification::routeUpdate(), [this](const Notification& n) { handleRouteUpdated(n); });
    // Session notices are not matched to the position's instrument: each one runs the check again.
    add(StoreNotification::sessionUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(StoreNotification::sessionStatusUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(StoreNotification::positionRemove(), [this](const Notification& n) { handlePositionRemoved(n); });
    add(SessionNotification::tradingLockStatusChanged(),
        [this](const Notification&) { tradingLockStatusChanged(); });
    add(StoreNotification::orderActivated(), [this](const Notification& n) { handleOrderActivated(n); });
}

std::optional<Position> ModifyPositionViewController::changedPosition() const {
    const auto& order = builder();
    // The builder may have been made from another kind of operation, for which the cast gives
    // null.
    const auto* source = order ? dynamic_cast<const Position*>(order->initMarketOperation.get()) : nullptr;
    if (!source) {
        return std::nullopt;
    }
    // The edits go into a copy, so the source remains the state the dialog started from.
    Position copy = *source;
    copy.productType = order->productType;
    order->applySlTp(copy);
    return copy;
}

std::optional<std::string> ModifyPositionViewController::tradingCheck(const Position& changed) const {
    // A check given by the services replaces both steps below, the price limits included.
    if (services().modifyCheck) {
        return services().modifyCheck(changed);
    }
    // Asked first, so its text is the one shown when the trading rules would refuse as well.
    if (auto refusal = Validator::checkPriceLimits(changed)) {
        return refusal;
    }
    return Validator::checkModifyPosition(*TradingContext::of(changed), changed, true);
}

bool ModifyPositionViewController::operationAllowed(const SymbolInfo& symbol, const Account& account,
                                                    TradeSessionAllowedOperationType operation) const {
    if (services().operationAllowed) {
        return services().operationAllowed(symbol, account, operation);
    }
    // Just these three rules are taken over from the account; the other fields keep their
    // defaults.
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return symbol.sessionAllowsOperation(operation, rules);
}

// Works through the checks in order and stops at the first that fails. The level says how much is
// asked: level1 includes the trading rules, level0 passes over them, and level2 does so too but
// gives way to a level1 refusal already shown. lastErrorLevel carries that memory from one call to
// the next.
void ModifyPositionViewController::validate(ValidationLevel level) {
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    // With no symbol chosen there is nothing to check, and the error shown stays as it is.
    if (!order.symbolID) {
        return;
    }
    const auto symbol = order.symbolInfo();
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    if (level == ValidationLevel::level1) {
        if (const auto changed = changedPosition()) {
            if (auto refusal = tradingCheck(*changed)) {
                setError(std::move(refusal));
                lastErrorLevel = ValidationLevel::level1;
                return;
            }
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        // The trading rules' refusal stays until a level0 or level1 check.
        return;
    }
    // What the trading session lets the account add or remove now.
    const auto& positionSymbol = position()->symbol();
    // Without symbol information on the position the session is not asked, and both operations
    // count as allowed.
    const bool entryAllowed =
        !positionSymbol ||
        operationAllowed(*positionSymbol, *account, TradeSessionAllowedOperationType::orderEntry);
    const bool cancelAllowed = !positionSymbol || operationAllowed(*positionSymbol, *account,
                                                                   TradeSessionAllowedOperationType::cancel);
    // Off to on is an addition, on to off a removal. On to on with a new price is neither, so the
    // session does not stop it here. Before the first show there is no starting state, and neither
    // applies.
    const auto adds = [](const std::optional<bool>& was, bool now) { return was && !*was && now; };
    const auto removes = [](const std::optional<bool>& was, bool now) { return was && *was && !now; };
    const bool adding =
        adds(slControlEnabled, order.slControlEnabled) || adds(tpControlEnabled, order.tpControlEnabled);
    const bool removing = removes(slControlEnabled, order.slControlEnabled) ||
                          removes(tpControlEnabled, order.tpControlEnabled);
    const std::string entryWord = localized("operation_order_entry");
    const std::string cancelWord = localized("operation_cancel");
    // Adding a stop loss while removing the take profit, with the session refusing both, gives one
    // message that names both operations. If only the entry is refused, just that one is named.
    if (!entryAllowed && adding) {
        lastErrorLevel = ValidationLevel::level2;
        if (!cancelAllowed && removing) {
            setError(localizedFormat("alert_operation_is_not_allowed_advanced", {entryWord, cancelWord}));
        } else {
            setError(localizedFormat("alert_operation_is_not_allowed", {entryWord}));
        }
        return;
    }
    // Reached when nothing refused is being added, so only the removal is left to report.
    if (!cancelAllowed && removing) {
        lastErrorLevel = ValidationLevel::level2;
        setError(localizedFormat("alert_operation_is_not_allowed", {cancelWord}));
        return;
    }
    // One error is shown at a time: the stop loss price first, then the take profit price, then
    // the first entry of the form's own errors.
    std::optional<std::string> own = MarketOperationUtils::slPriceError(order, *account, *symbol);
    if (!own) {
        own = MarketOperationUtils::tpPriceError(order, *account, *symbol);
    }
    if (!own && !order.errors.empty()) {
        own = order.errors.begin()->second;
    }
    if (own) {
        setError(std::move(own));
        // Recorded as level2, so the next level2 check looks again instead of returning early.
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    lastErrorLevel = ValidationLevel::level0;
    setError(std::nullopt);
}

bool ModifyPositionViewController::confirmModifications() const {
    if (services().confirmModifications) {
        return services().confirmModifications();
    }
    // Without settings the change is sent without asking.
    const auto& settings = panelContext().settings;
    return settings && settings->confirmModifications;
}

void ModifyPositionViewController::onClickTradeButton() {
    if (roads_.isOnRoad()) {
        return;
    }
    // The text of an earlier refusal goes before a new attempt.
    setMessageLine(std::nullopt);
    MarketOperationsBuilder& order = *builder();
    // Done before the two ways part, so that the confirmation text and the position sent are both
    // made after it.
    order.updateTrailingPrices();
    if (!confirmModifications()) {
        sendModification();
        return;
    }
    // The confirmation text is made from the account and the instrument, so without them no box is
    // shown.
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    if (!order.symbolID) {
        return;
    }
    const auto symbol = order.symbolInfo();
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    const auto texts =
        MarketOperationUtils::positionConfirmationText(order, *symbol, *account, PositionAction::modify);
    // Held in a member, so the box outlives this call; a box from an earlier press is replaced.
    alert_ = std::make_unique<Alert>(AlertStyle::confirmationStyle, panelContext().alertEnvironment);
    alert_->setMessage(modifyPositionText(texts.message));
    alert_->setTitle(modifyPositionText(texts.title));
    alert_->checkBox->setVisible(true);
    alert_->checkBox->setChecked(false);
    alert_->propertykey = kConfirmKey;
    // Ticking the box turns the confirmation off, once the user confirms:
    // a tick and then Cancel changes nothing.
    auto ticked = std::make_shared<bool>(false);
    alert_->checkBoxHandler = [ticked](bool checked) { *ticked = checked; };
    const std::weak_ptr<bool> alive = alive_;
    runAlert(
        *alert_,
        [alive, this, ticked, write = services().writeSetting] {
            // The handler holds the tick and the writer itself and needs nothing of the dialog
            // here, so the choice is stored even if the dialog has gone.
            if (*ticked && write) {
                write(kConfirmKey, false);
            }
            // Sent on a later turn of the main queue, where the dialog may no longer exist; this
            // is dereferenced only after the token shows it does.
            MainQueue::async([alive, this] {
                if (alive.lock()) {
                    sendModification();
                }
            });
        },
        [] {});
}

void ModifyPositionViewController::sendModification() {
    // Asked again here, since a confirmed box arrives later than the press that opened it.
    if (roads_.isOnRoad()) {
        return;
    }
    // Comes before the comparison, so it also plays for a form that turns out unchanged.
    if (services().playModifySound) {
        services().playModifySound();
    }
    const auto changed = changedPosition();
    if (!changed) {
        return;
    }
    // An unchanged form has nothing to send.
    const auto& commands = panelContext().orders;
    // The values are compared, not the edits: a take profit moved from 1.20 to 1.25 and back to
    // 1.20 counts as unchanged. Without order commands the dialog closes too.
    if (sameProtection(*changed, *position()) || !commands) {
        dismiss();
        return;
    }
    // The change is marked as on its way before the command is called, so that an answer given
    // from inside the call finds it started.
    if (!roads_.start()) {
        return;
    }
    commands->modifyPosition(*changed, roads_.answerFor());
    // Logs what was handed over, not whether it was accepted.
    if (services().logModification) {
        services().logModification(*changed);
    }
}

void ModifyPositionViewController::handleInstrumentUpdated(const Notification& notification) {
    const auto instrument = objectOf<Instrument>(notification);
    const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
    // Matched by id, so a new record of the same instrument is recognised too.
    if (instrument && symbol && symbol->instrument() &&
        instrument->instrumentID == symbol->instrument()->instrumentID) {
        validate(ValidationLevel::level1);
    }
}

void ModifyPositionViewController::handleRouteUpdated(const Notification& notification) {
    const auto route = objectOf<Route>(notification);
    const auto& symbolID = builder()->symbolID;
    // Notices about other routes are dropped without a check.
    if (route && symbolID && route->routeID == symbolID->routeID()) {
        validate(ValidationLevel::level1);
    }
}

void ModifyPositionViewController::handleOrderActivated(const Notification& notification) {
    const auto order = objectOf<Order>(notification);
    const auto* source = dynamic_cast<const Position*>(builder()->initMarketOperation.get());
    // Only the stop loss order of the starting position matters here; the rows are then built
    // again from the builder.
    if (order && source && source->stopLossOrder() && source->stopLossOrder()->orderID == order->orderID) {
        rebuildProperties(false);
    }
}

void ModifyPositionViewController::handlePositionRemoved(const Notification& notification) {
    const auto removed = objectOf<Position>(notification);
    if (!removed || removed->positionID != position()->positionID) {
        return;
    }
    // Takes the place of a confirmation box that is still held.
    alert_ = std::make_unique<Alert>(AlertStyle::alertStyle, panelContext().alertEnvironment);
    alert_->setTitle(modifyPositionText(localized("alert.confirmation.modifyPosition") + " #" +
                                        std::to_string(position()->positionID)));
    alert_->setMessage(modifyPositionText(localized("screen.modifyPosition.positionWasClosed")));
    const std::weak_ptr<bool> alive = alive_;
    // Given for both ways the box can end, so either one closes the dialog. It waits for a later
    // turn and checks that the dialog is still there.
    auto close = [alive, this] {
        MainQueue::async([alive, this] {
            if (alive.lock()) {
                dismiss();
            }
        });
    };
    // From the position's removal: the box does not hold the handler.
    presentAlert(alert_, close, close);
}

void ModifyPositionViewController::tradingLockStatusChanged() {
    // The order matters. Level0 passes over the trading rules, so a refusal kept from them no
    // longer holds; level1 then asks them afresh. Level2 returns early if they refused, and
    // otherwise repeats the session and price checks.
    validate(ValidationLevel::level0);
    validate(ValidationLevel::level1);
    validate(ValidationLevel::level2);
}

} // namespace quantelo
