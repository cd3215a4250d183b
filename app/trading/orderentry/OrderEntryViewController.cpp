#include "trading/orderentry/OrderEntryViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "settings/Settings.h"
#include "trading/OperationTicks.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"

#include <QCheckBox>
#include <QResizeEvent>
#include <QStringList>

#include <cmath>

namespace quantelo {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

} // namespace

OrderEntryViewController::OrderEntryViewController(const PanelContext& context,
                                                   std::shared_ptr<MarketOperationsBuilder> builder,
                                                   Services services, QWidget* parent)
    : MarketOperationViewController(context, std::move(builder), std::string("OrderEntryViewController"),
                                    parent),
      services_(std::move(services)) {
    marginViewController = new OEMarginViewController(services_.margin, this);
    marginViewController->dpBuilder = dpBuilder();
    layoutMarginBlock();
}

OrderEntryViewController::~OrderEntryViewController() = default;

void OrderEntryViewController::viewDidLoad() {
    MarketOperationViewController::viewDidLoad();
    setupTradeButton();
}

void OrderEntryViewController::buildProperties() {
    auto rows = dpBuilder()->orderEntryProperties();
    marketOperationsDynProperties.clear();
    for (auto& row : rows.list) {
        marketOperationsDynProperties.push_back(row);
    }
    marketOperationsDynPropertyDict = std::move(rows.dictionary);
}

std::optional<std::string> OrderEntryViewController::tradingCheck(const Order& order,
                                                                  const Account* account) const {
    if (services_.tradingCheck) {
        return services_.tradingCheck(order, account);
    }
    return Validator::checkPlaceOrder(order, account, true);
}

void OrderEntryViewController::validate(ValidationLevel level) {
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    if (level == ValidationLevel::level1) {
        const auto made = order.makeOrder();
        if (!made) {
            return;
        }
        if (auto refusal = tradingCheck(*made, account.get())) {
            setError(std::move(refusal));
            lastErrorLevel = ValidationLevel::level1;
            return;
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        // The trading check's refusal stays until a level1 validation clears it.
        return;
    }
    std::optional<std::string> own = MarketOperationUtils::slPriceError(order, *account, *symbol);
    if (!own) {
        own = MarketOperationUtils::tpPriceError(order, *account, *symbol);
    }
    if (!own && order.calculatorIsOpened) {
        own = MarketOperationUtils::quantityError(order, *symbol);
    }
    if (!own) {
        own = MarketOperationUtils::disclosedQuantityError(order, *symbol);
    }
    if (!own && !order.errors.empty()) {
        own = order.errors.begin()->second;
    }
    if (own) {
        setError(std::move(own));
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    const Instrument* instrument = symbol->instrument().get();
    if (instrument == nullptr) {
        // Nothing to judge the session by: no error of the session rule.
    } else {
        const auto session = instrument->tradeSession();
        bool allowed = true;
        if (session && session->isBlockTrading) {
            allowed = false;
        } else if (!session || !session->currentTradeSessionPeriod) {
            allowed = account->rules.allowTradingOutOfSession;
        }
        if (!allowed) {
            setError(localized("alert_operation_is_not_allowed_by_session"));
            return;
        }
    }
    lastErrorLevel = ValidationLevel::level0;
    setError(std::nullopt);
}

void OrderEntryViewController::updateMarginInfo() {
    if (marginViewController && !marginViewController->isHidden()) {
        marginViewController->dpBuilder = dpBuilder();
        marginViewController->updateMarginInfo();
    }
}

void OrderEntryViewController::onClickTradeButton() { sendOperation(tradeButton); }

void OrderEntryViewController::sendOperation(QWidget* sender) {
    // One press, one order: a press while the last is on its road is ignored.
    if (sending_) {
        return;
    }
    sending_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sending_};

    if (sender && sender->window() && sender->window()->focusWidget()) {
        // Ends any edit in progress, which commits its value to the order.
        sender->window()->focusWidget()->clearFocus();
    }
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    order.updateTrailingPrices();
    if (order.orderType == OrderType::market) {
        const double price = order.side == MarketOperationType::buy
                                 ? OperationTicks::askForAccount(*symbol, account->accountID)
                                 : OperationTicks::bidForAccount(*symbol, account->accountID);
        if (std::isnan(price)) {
            setError(localized("alert.noMarketPrice"));
            return;
        }
        order.price = Decimal::fromDouble(price);
    }
    const std::shared_ptr<Settings> settings = order.environment().settings;
    const bool confirmSetting = settings && settings->confirmOrderPlacement;
    const bool warnAggressive = settings && settings->warnIfAggressiveOrder;

    QStringList warnings;
    auto made = order.makeOrder();
    if (made) {
        if (settings && settings->warnIdenticalOrder && services_.isRepeatOfLastSentOrder &&
            services_.isRepeatOfLastSentOrder(settings->warnIdenticalOrderSec, *made)) {
            warnings << QString::fromStdString(localized("alert.confirmation.identicalOrders"))
                            .replace(QStringLiteral("%d"), QString::number(settings->warnIdenticalOrderSec))
                            .replace(QStringLiteral("%@"), QString::number(settings->warnIdenticalOrderSec));
        }
        if (auto warning = Validator::limitPriceWarning(made->symbol().get(), made->operationType,
                                                        made->orderType, made->price().doubleValue())) {
            warnings << qs(*warning);
        }
    }
    const bool aggressive = made && warnAggressive && made->hasAggressivePriceWarning();
    const bool confirm = confirmSetting || (made && made->hasSurveillanceWarning()) || aggressive;

    std::optional<Order> toSend = made;
    if (!confirm && warnings.isEmpty()) {
        if (toSend) {
            send(std::move(*toSend));
        }
    } else {
        Alert alert(AlertStyle::confirmationStyle, this);
        if (confirm) {
            const auto text = MarketOperationUtils::orderConfirmationText(order, *symbol, *account,
                                                                          OrderAction::entry, true);
            alert.setMessage(qs(text.message));
            alert.setTitle(qs(text.title));
            if (alert.checkBox) {
                // Only an aggressive price asks: the do-not-ask box would not apply.
                alert.checkBox->setVisible(!(made && !confirmSetting && aggressive));
                alert.checkBox->setChecked(false);
            }
        }
        if (!warnings.isEmpty()) {
            alert.setSecondMessages(warnings);
        }
        alert.propertykey = "general.settings.confirm.OrderPlacement";
        // The box takes effect on OK only.
        alert.checkBoxHandler = [](bool) {};
        bool accepted = false;
        if (services_.runConfirmation) {
            accepted = services_.runConfirmation(alert);
        } else {
            alert.show(nullptr, [&accepted] { accepted = true; });
        }
        if (accepted) {
            if (settings && alert.checkBox && !alert.checkBox->isHidden() && alert.checkBox->isChecked()) {
                settings->confirmOrderPlacement = false;
                settings->save();
            }
            if (toSend) {
                send(std::move(*toSend));
            }
        }
    }
    if (tradeButton) {
        tradeButton->buttonTextColor = Qt::white;
        tradeButton->update();
    }
}

void OrderEntryViewController::send(Order order) {
    // The order the dialog described; a market order takes its side's price now.
    if (order.orderType == OrderType::market) {
        if (const auto& symbol = order.symbol()) {
            const double price = order.operationType == MarketOperationType::buy
                                     ? OperationTicks::askForAccount(*symbol, order.accountID)
                                     : OperationTicks::bidForAccount(*symbol, order.accountID);
            if (std::isnan(price)) {
                setError(localized("alert.noMarketPrice"));
                return;
            }
            order.setPrice(Decimal::fromDouble(price));
        }
    }
    // Checked again at send time: a refusal goes to the error box.
    if (auto refusal = tradingCheck(order, builder()->account().get())) {
        setError(std::move(refusal));
        lastErrorLevel = ValidationLevel::level1;
        return;
    }
    order.clientPanelID = KXPanelId::desktop_OE;
    if (services_.playOrderSound) {
        services_.playOrderSound();
    }
    if (services_.placeOrder) {
        services_.placeOrder(order);
    }
}

void OrderEntryViewController::resizeEvent(QResizeEvent* event) {
    MarketOperationViewController::resizeEvent(event);
    layoutMarginBlock();
}

void OrderEntryViewController::layoutMarginBlock() {
    if (!marginViewController) {
        return;
    }
    // The block sits beside the form once the panel has room for both.
    const int blockWidth = static_cast<int>(marginViewControllerWidth);
    const int formWidth = 230;
    if (width() >= formWidth + blockWidth) {
        marginViewController->setGeometry(width() - blockWidth, 0, blockWidth, height());
        if (marketOperationContainerView) {
            marketOperationContainerView->setMaximumWidth(width() - blockWidth);
        }
    } else {
        marginViewController->setGeometry(width(), 0, blockWidth, height());
    }
}

} // namespace quantelo
