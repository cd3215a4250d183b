/*
 * Decides whether a new order needs the user's consent and returns the order to send, or none.
 * ask() has the builder make the order, gathers warnings about it and works out whether a
 * confirmation is due; with neither it returns without opening a box. Otherwise it fills an Alert
 * and leaves the showing to run(). The order returned is the one made before the box opened, so
 * time spent in the box does not refresh its price; sidePrice() reads the present one.
 */
#include "trading/OrderPlacementQuestion.h"

#include "accounts/Account.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "settings/Settings.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"

#include <QCheckBox>
#include <QStringList>

#include <cmath>

namespace quantelo {

namespace {

QString placementText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

std::optional<Order> OrderPlacementQuestion::ask(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                                                 const Account& account, QWidget* parent) const {
    const std::shared_ptr<Settings> settings = builder.environment().settings;
    QStringList warnings;
    std::optional<Order> made = builder.makeOrder();
    if (made) {
        if (settings && settings->warnIdenticalOrder && isRepeatOfLastSentOrder &&
            isRepeatOfLastSentOrder(settings->warnIdenticalOrderSec, *made)) {
            // The text may mark the seconds as %d or %@, so both are replaced: with 30 set, either
            // becomes 30.
            const QString seconds = QString::number(settings->warnIdenticalOrderSec);
            warnings << placementText(localized("alert.confirmation.identicalOrders"))
                            .replace(QStringLiteral("%d"), seconds)
                            .replace(QStringLiteral("%@"), seconds);
        }
        if (auto warning = Validator::limitPriceWarning(made->symbol().get(), made->operationType,
                                                        made->orderType, made->price().doubleValue())) {
            warnings << placementText(*warning);
        }
    }
    const bool confirmSetting = settings && settings->confirmOrderPlacement;
    // Kept apart from the other grounds for asking because the do-not-ask box below depends on it.
    const bool aggressive =
        made && settings && settings->warnIfAggressiveOrder && made->hasAggressivePriceWarning();
    const bool confirm = confirmSetting || (made && made->hasSurveillanceWarning()) || aggressive;
    if (!confirm && warnings.isEmpty()) {
        return made;
    }
    Alert alert(AlertStyle::confirmationStyle, alertEnvironment, parent);
    if (confirm) {
        const auto text =
            MarketOperationUtils::orderConfirmationText(builder, symbol, account, OrderAction::entry, true);
        alert.setMessage(placementText(text.message));
        alert.setTitle(placementText(text.title));
        // With the confirmation setting off, an aggressive price hides the box, while a placing
        // warning alone leaves it visible.
        if (alert.checkBox) {
            // Only an aggressive price asks: the do-not-ask box would not apply.
            alert.checkBox->setVisible(!(!confirmSetting && aggressive));
            alert.checkBox->setChecked(false);
        }
    }
    if (!warnings.isEmpty()) {
        alert.setSecondMessages(warnings);
    }
    alert.propertykey = "general.settings.confirm.OrderPlacement";
    // The box takes effect on OK only.
    alert.checkBoxHandler = [](bool) {};
    if (!run(alert)) {
        return std::nullopt;
    }
    // isHidden() tells whether the check box itself was hidden above. isVisible() would not do,
    // since it is false for every child once the alert's window has closed.
    if (confirm && settings && alert.checkBox && !alert.checkBox->isHidden() && alert.checkBox->isChecked()) {
        settings->confirmOrderPlacement = false;
        settings->save();
    }
    return made;
}

bool OrderPlacementQuestion::run(Alert& alert) const {
    if (runConfirmation) {
        return runConfirmation(alert);
    }
    bool accepted = false;
    // The callback writes to a local variable, so show() must not return before the box has
    // closed. Closing it without OK leaves the result false.
    alert.show(nullptr, [&accepted] { accepted = true; });
    return accepted;
}

std::optional<Decimal> OrderPlacementQuestion::sidePrice(const SymbolInfo& symbol, std::int64_t accountID,
                                                         MarketOperationType side) {
    const double price = side == MarketOperationType::buy ? OperationTicks::askForAccount(symbol, accountID)
                                                          : OperationTicks::bidForAccount(symbol, accountID);
    // A NaN or infinite quote means no price and is stopped before the conversion to Decimal.
    if (!std::isfinite(price)) {
        return std::nullopt;
    }
    return Decimal::fromDouble(price);
}

} // namespace quantelo
