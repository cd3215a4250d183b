#include "trading/orderentry/ModifyOrderViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/MainQueue.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "trading/RiskPlan.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCheckBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString modifyText(const std::string& text) { return QString::fromStdString(text); }

// The order's own number in the alert titles: "Modify order #12".
std::string titleWithNumber(std::int64_t orderID) {
    return localized("alert.confirmation.modifyOrder") + " #" + std::to_string(orderID);
}

} // namespace

ModifyOrderViewController::Services ModifyOrderViewController::servicesOf(const PanelContext& context) {
    Services services;
    if (const std::shared_ptr<PanelOrderCommands> orders = context.orders) {
        services.modifyOrder = [orders](const Order& order, TradeAnswerHandler answer) {
            orders->modifyOrder(order, std::move(answer));
        };
    }
    return services;
}

std::unique_ptr<ModifyOrderViewController>
ModifyOrderViewController::makeForOrder(const PanelContext& context, std::shared_ptr<const Order> order,
                                        std::optional<PropertyType> selection) {
    return makeForOrder(context, std::move(order), selection,
                        OrderEntryViewController::environmentOf(context), servicesOf(context));
}

std::unique_ptr<ModifyOrderViewController>
ModifyOrderViewController::makeForOrder(const PanelContext& context, std::shared_ptr<const Order> order,
                                        std::optional<PropertyType> selection,
                                        OrderEntryEnvironment environment, Services services) {
    if (!order) {
        return nullptr;
    }
    auto builder = std::make_shared<MarketOperationsBuilder>(
        MarketOperationsBuilder::initWithOrder(std::move(environment), order));
    if (order->orderType == OrderType::trailingStop && order->trailingOffset && order->symbol()) {
        // The form edits the trailing offset in ticks.
        if (const auto& group = order->symbol()->defaultTickGroup(); group && group->tickSize() > 0) {
            builder->trailingOffsetInTicks = *order->trailingOffset / group->tickSizeDN();
        }
    }
    builder->currentSelection = selection;
    return std::make_unique<ModifyOrderViewController>(context, std::move(order), std::move(builder),
                                                       std::move(services));
}

ModifyOrderViewController::ModifyOrderViewController(const PanelContext& context,
                                                     std::shared_ptr<const Order> order,
                                                     std::shared_ptr<MarketOperationsBuilder> builder,
                                                     Services services, QWidget* parent)
    : MarketOperationViewController(context, std::move(builder), std::string("ModifyOrderViewController"),
                                    parent),
      orderForModification(std::move(order)), services_(std::move(services)), center_(context.notifications),
      roads_([this](std::int64_t, const TradeAnswer& answer) {
          if (answer.isAccepted()) {
              dismiss();
          } else {
              setMessageLine(answer.text);
          }
      }) {}

ModifyOrderViewController::~ModifyOrderViewController() { stopObserving(); }

void ModifyOrderViewController::present(std::unique_ptr<ModifyOrderViewController> dialog,
                                        QWidget* presenter) {
    if (!dialog) {
        return;
    }
    ModifyOrderViewController* shown = dialog.release();
    if (presenter) {
        shown->setParent(presenter->window(), Qt::Dialog);
    } else {
        shown->setWindowFlags(Qt::Dialog);
    }
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setWindowModality(Qt::WindowModal);
    shown->loadViewIfNeeded();
    shown->show();
    QPointer<ModifyOrderViewController> weak(shown);
    MainQueue::async([weak] {
        if (weak) {
            weak->activateWindow();
            weak->raise();
        }
    });
}

void ModifyOrderViewController::viewDidLoad() {
    MarketOperationViewController::viewDidLoad();
    auto* column = qobject_cast<QVBoxLayout*>(marketOperationContainerView->layout());
    if (column) {
        column->insertWidget(0, makeSpacer(10));
    }
    setupTradeButton();
    addNotLiveBanner();
    setupInfoStack();
    fillInfoRows();

    // The dialog takes the size of its rows: a refusal line or an error in
    // place of the button makes it taller rather than covering the last rows.
    mainStackView = makeDialogLayout();
    mainStackView->addWidget(infoStackVeiw);
    mainStackView->addWidget(makeSpacer(10));
    auto* form = new QWidget(this);
    auto* margins = new QVBoxLayout(form);
    margins->setContentsMargins(20, 0, 20, 0);
    margins->addWidget(marketOperationContainerView);
    mainStackView->addWidget(form, 1);

    tradeButton->setText(modifyText(localized("screen.modifyOrder.modify")));
    rebuildProperties(false);
}

void ModifyOrderViewController::fillInfoRows() {
    infoTexts_.clear();
    const Order& order = *orderForModification;
    const auto& symbol = order.symbol();
    if (!symbol) {
        return;
    }
    auto* strip = infoStackVeiw->layout();
    strip->addWidget(makeSpacer(10));
    const auto row = [this](const char* caption, const std::string& value,
                            const std::optional<QColor>& color = std::nullopt) {
        addInfoRow(modifyText(localized(caption)), modifyText(value), color);
        infoTexts_.push_back(value);
    };
    row("screen.modifyOrder.orderNumber", std::to_string(order.orderID));
    // The display name: the full name, else the short one.
    const std::string fullName = symbol->fullSymbolName();
    row("screen.modifyOrder.instrument", fullName.empty() ? symbol->name() : fullName);
    if (!symbol->fields().routeAppendix.empty() && symbol->route()) {
        row("screen.modifyOrder.route", symbol->route()->name);
    }
    const LocalizationSettings& wording = wordingOrDefaults(builder()->environment().wording);
    row("screen.modifyOrder.ordertype",
        LocalizationUtils::orderTypeText(order.orderType, wording.protectiveWording(!order.isOpen), -1,
                                         false));
    const Colors& colors = Colors::shared();
    row("screen.modifyOrder.operation", LocalizationUtils::operationText(order.operationType),
        order.operationType == MarketOperationType::buy ? colors.defaultTextColorBuy()
                                                        : colors.defaultTextColorSell());
    if (order.leverageShort) {
        row("panel.orders.leverage", LocalizationUtils::leverageText(*order.leverageShort));
    }
    strip->addWidget(makeSpacer(10));
}

void ModifyOrderViewController::applyInfoBackground() {
    const Colors& colors = Colors::shared();
    if (tradeButton) {
        tradeButton->buttonTextColor = colors.textFieldTextColor();
        tradeButton->backgroundColor = colors.modifyButtonBackgroundColor();
        tradeButton->highlightedBackgroundColor = colors.ecActiveColor();
        tradeButton->borderColor = colors.modifyButtonBorderColor();
        tradeButton->update();
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(palette);
    setAutoFillBackground(true);
    if (infoStackVeiw) {
        QPalette strip = infoStackVeiw->palette();
        strip.setColor(QPalette::Window, colors.marketOperationInfoBackground());
        infoStackVeiw->setPalette(strip);
        infoStackVeiw->setAutoFillBackground(true);
    }
}

void ModifyOrderViewController::buildProperties() {
    marketOperationsDynProperties = dpBuilder()->modifyOrderProperties();
}

std::optional<std::string> ModifyOrderViewController::modifyCheck(const Order& order) const {
    if (services_.modifyCheck) {
        return services_.modifyCheck(order);
    }
    if (auto refusal = Validator::checkPriceLimits(order)) {
        return refusal;
    }
    return Validator::checkModifyOrder(*TradingContext::of(order), order, true);
}

void ModifyOrderViewController::validate(ValidationLevel level) {
    MarketOperationsBuilder& order = *builder();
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
    if (level == ValidationLevel::level1) {
        if (const auto made = order.makeOrder()) {
            if (auto refusal = modifyCheck(*made)) {
                setError(std::move(refusal));
                lastErrorLevel = ValidationLevel::level1;
                return;
            }
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        return;
    }
    std::optional<std::string> own = MarketOperationUtils::slPriceError(order, *account, *symbol);
    if (!own) {
        own = MarketOperationUtils::tpPriceError(order, *account, *symbol);
    }
    if (own) {
        setError(std::move(own));
        lastErrorLevel = level;
        return;
    }
    own = MarketOperationUtils::disclosedQuantityError(order, *symbol);
    if (!own && !order.errors.empty()) {
        own = order.errors.begin()->second;
    }
    if (own) {
        setError(std::move(own));
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    lastErrorLevel = ValidationLevel::level0;
    setError(std::nullopt);
}

void ModifyOrderViewController::onClickTradeButton() { sendOperation(tradeButton); }

void ModifyOrderViewController::sendOperation(QWidget* sender) {
    if (sender && sender->window() && sender->window()->focusWidget()) {
        sender->window()->focusWidget()->clearFocus();
    }
    confirmAndSend();
}

bool ModifyOrderViewController::runAlert(Alert& alert) {
    if (services_.runAlert) {
        return services_.runAlert(alert);
    }
    bool accepted = false;
    alert.show(this, [&accepted] { accepted = true; });
    return accepted;
}

void ModifyOrderViewController::confirmAndSend() {
    // One press, one modification: a press while the dialog asks, or while
    // the modification sent waits for its answer, is ignored.
    if (sending_ || dismissed_ || roads_.isOnRoad()) {
        return;
    }
    // An order that filled or went while the dialog missed the news (hidden
    // with its window) asks nothing: the dialog says so.
    if (!orderStillWorking()) {
        setMessageLine(localized("alert.order.notWorking"));
        return;
    }
    setMessageLine(std::nullopt);
    sending_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sending_};

    MarketOperationsBuilder& order = *builder();
    order.updateTrailingPrices();
    const std::shared_ptr<Settings> settings = order.environment().settings;
    QStringList warnings;
    const auto made = order.makeOrder();
    if (made) {
        if (auto warning = Validator::limitPriceWarning(made->symbol().get(), made->operationType,
                                                        made->orderType, made->price().doubleValue())) {
            warnings << modifyText(*warning);
        }
    }
    const bool confirmSetting = settings && settings->confirmModifications;
    const bool aggressive =
        made && settings && settings->warnIfAggressiveOrder && made->hasAggressivePriceWarning();
    const bool confirm = confirmSetting || (made && made->hasSurveillanceWarning()) || aggressive;
    if (!confirm && warnings.isEmpty()) {
        sendModification();
        return;
    }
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
    Alert alert(AlertStyle::confirmationStyle, panelContext().alertEnvironment, this);
    if (confirm) {
        const auto text =
            MarketOperationUtils::orderConfirmationText(order, *symbol, *account, OrderAction::modify, true);
        alert.setMessage(modifyText(text.message));
        alert.setTitle(modifyText(text.title));
        alert.propertykey = "general.settings.confirm.OrderModifications";
        if (alert.checkBox) {
            // Only an aggressive price asks: the do-not-ask box would not apply.
            alert.checkBox->setVisible(!(!confirmSetting && aggressive));
            alert.checkBox->setChecked(false);
        }
    }
    if (!warnings.isEmpty()) {
        alert.setSecondMessages(warnings);
    }
    // The box takes effect on OK only.
    alert.checkBoxHandler = [](bool) {};
    if (!runAlert(alert)) {
        return;
    }
    if (confirm && settings && alert.checkBox && !alert.checkBox->isHidden() && alert.checkBox->isChecked()) {
        settings->confirmModifications = false;
        settings->save();
    }
    // The order may have filled or gone while the user read the box.
    if (dismissed_) {
        return;
    }
    if (orderGone_) {
        setMessageLine(localized("alert.order.notWorking"));
        return;
    }
    sendModification();
}

bool ModifyOrderViewController::orderStillWorking() const {
    if (orderGone_) {
        return false;
    }
    const auto cache = builder()->environment().dataCache();
    if (!cache) {
        return true;
    }
    const auto found = cache->ordersDictionary.valueForKey(orderForModification->orderID);
    if (!found || !*found) {
        return false;
    }
    const OrderStatus status = (*found)->status;
    return status != OrderStatus::filled && status != OrderStatus::cancelled &&
           status != OrderStatus::refused;
}

void ModifyOrderViewController::sendModification() {
    const auto made = builder()->makeOrder();
    if (!made) {
        return;
    }
    // Checked again at send time: a refusal stays in the error box.
    if (auto refusal = modifyCheck(*made)) {
        setError(std::move(refusal));
        lastErrorLevel = ValidationLevel::level1;
        return;
    }
    if (!orderStillWorking()) {
        setMessageLine(localized("alert.order.notWorking"));
        return;
    }
    // Nothing changed: nothing to send.
    if (!made->isModified(orderForModification.get()) || !services_.modifyOrder) {
        dismiss();
        return;
    }
    if (roads_.start()) {
        services_.modifyOrder(*made, roads_.answerFor());
    }
}

void ModifyOrderViewController::dismiss() {
    if (dismissed_) {
        return;
    }
    dismissed_ = true;
    stopObserving();
    close();
}

void ModifyOrderViewController::showEvent(QShowEvent* event) {
    MarketOperationViewController::showEvent(event);
    if (isWindow()) {
        setWindowTitle(modifyText(localized("screen.modifyOrder.modify.title")));
    }
    startObserving();
    validate(ValidationLevel::level1);
}

void ModifyOrderViewController::hideEvent(QHideEvent* event) {
    stopObserving();
    MarketOperationViewController::hideEvent(event);
}

void ModifyOrderViewController::startObserving() {
    if (!observers_.empty()) {
        return;
    }
    const auto add = [this](const std::string& name, std::function<void(const Notification&)> handler) {
        QPointer<ModifyOrderViewController> self(this);
        observers_.push_back(observe(center_, name, [self, handler](const Notification& notification) {
            if (self) {
                handler(notification);
            }
        }));
    };
    add(StoreNotification::instrumentUpdated(), [this](const Notification& n) {
        const auto* updated = n.objectAs<std::shared_ptr<const Instrument>>();
        const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
        const auto instrument = symbol ? symbol->instrument() : nullptr;
        if (updated && *updated && instrument && instrument->instrumentID == (*updated)->instrumentID) {
            validate(ValidationLevel::level1);
        }
    });
    add(StoreNotification::routeUpdate(), [this](const Notification& n) {
        const auto* route = n.objectAs<std::shared_ptr<const Route>>();
        if (route && *route && builder()->symbolID && builder()->symbolID->routeID() == (*route)->routeID) {
            validate(ValidationLevel::level1);
        }
    });
    add(StoreNotification::sessionUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(StoreNotification::sessionStatusUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(StoreNotification::orderFilled(),
        [this](const Notification& n) { orderGone(n, "screen.modifyOrder.orderWasFilledMessage"); });
    // A cancelled order closes the dialog too: it would modify nothing.
    add(StoreNotification::orderRemoved(),
        [this](const Notification& n) { orderGone(n, "screen.modifyOrder.orderWasCanceledMessage"); });
    add(SessionNotification::tradingLockStatusChanged(), [this](const Notification&) {
        validate(ValidationLevel::level0);
        validate(ValidationLevel::level1);
        validate(ValidationLevel::level2);
    });
    add(StoreNotification::orderActivated(), [this](const Notification& n) {
        const auto* activated = n.objectAs<std::shared_ptr<const Order>>();
        const auto& source = builder()->initMarketOperation;
        if (activated && *activated && source && source->orderID == (*activated)->orderID) {
            rebuildProperties(false);
        }
    });
    add(SessionNotification::riskPlanUpdate(), [this](const Notification& n) {
        const auto account = builder()->account();
        if (const auto* plan = n.objectAs<std::shared_ptr<const RiskPlan>>(); plan && *plan) {
            if (account && account->riskPlanID == (*plan)->riskPlanID) {
                validate(ValidationLevel::level1);
                rebuildProperties(false);
            }
            return;
        }
        const auto* changed = n.objectAs<std::shared_ptr<const Account>>();
        if (changed && *changed && account && (*changed)->accountID == account->accountID) {
            validate(ValidationLevel::level1);
            rebuildProperties(false);
        }
    });
}

void ModifyOrderViewController::stopObserving() { observers_.clear(); }

void ModifyOrderViewController::orderGone(const Notification& notification, const char* messageKey) {
    const auto* gone = notification.objectAs<std::shared_ptr<const Order>>();
    if (gone == nullptr || !*gone || (*gone)->orderID != orderForModification->orderID || dismissed_) {
        return;
    }
    // No further notification reaches the dialog while the user reads the message.
    orderGone_ = true;
    stopObserving();
    Alert alert(AlertStyle::alertStyle, panelContext().alertEnvironment, this);
    alert.setTitle(modifyText(titleWithNumber(orderForModification->orderID)));
    alert.setMessage(modifyText(localized(messageKey)));
    runAlert(alert);
    QPointer<ModifyOrderViewController> self(this);
    MainQueue::async([self] {
        if (self) {
            self->dismiss();
        }
    });
}

void ModifyOrderViewController::updateAfterReconnect() {
    MarketOperationViewController::updateAfterReconnect();
    const auto cache = builder()->environment().dataCache();
    const auto found =
        cache ? cache->ordersDictionary.valueForKey(orderForModification->orderID) : std::nullopt;
    if (!found || !*found) {
        dismiss();
        return;
    }
    orderForModification = *found;
    rebuildProperties(false);
}

} // namespace quantelo
