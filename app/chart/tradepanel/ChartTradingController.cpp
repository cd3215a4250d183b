#include "chart/tradepanel/ChartTradingController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartContextMenuItem.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "platform/MainQueue.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/DynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace quantelo {

namespace {

constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 20;
constexpr int kSpacer = 5;

// Same route and tradable.
bool sameTradable(const std::optional<SymbolID>& a, const SymbolID& b) {
    return a && a->routeID() == b.routeID() && a->tradableID() == b.tradableID();
}

QWidget* spacer(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setFixedHeight(kSpacer);
    return view;
}

} // namespace

// The rows' requests, held weakly by the form builder.
class ChartTradingController::Relay : public MainDynBuilderDelegate {
public:
    explicit Relay(ChartTradingController* controller) : controller_(controller) {}
    void rebuildProperties(bool /*resetPrices*/) override {
        if (controller_) {
            controller_->rebuildOrderEntryViews();
            controller_->validateHotButtons();
        }
    }
    void validate(ValidationLevel level) override {
        if (controller_) {
            controller_->updateTradeButtonErrors(level);
        }
    }

private:
    QPointer<ChartTradingController> controller_;
};

// A quote of the subscribed instrument moves to the main thread, where the
// column, if it is still there, handles it.
class ChartTradingController::Listener : public IQuoteListener,
                                         public std::enable_shared_from_this<Listener> {
public:
    explicit Listener(ChartTradingController* controller) : controller_(controller) {}
    void newQuote(const QuoteSnapshot& /*quote*/, KXSubscriptionType type) override {
        if (type != KXSubscriptionType::quoteLevel1) {
            return;
        }
        std::weak_ptr<Listener> weak = weak_from_this();
        MainQueue::async([weak] {
            if (const auto self = weak.lock(); self && self->controller_) {
                self->controller_->quoteArrived();
            }
        });
    }

private:
    // Read on the main thread only.
    QPointer<ChartTradingController> controller_;
};

std::unique_ptr<ChartTradingController>
ChartTradingController::makeController(const PanelContext& context,
                                       std::shared_ptr<MarketOperationsBuilder> builder, KXPanelId outPanelID,
                                       KXPanelId innerPanelID, QWidget* parent) {
    return std::unique_ptr<ChartTradingController>(
        new ChartTradingController(context, std::move(builder), outPanelID, innerPanelID, parent));
}

ChartTradingController::ChartTradingController(const PanelContext& context,
                                               std::shared_ptr<MarketOperationsBuilder> builder,
                                               KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent)
    : QWidget(parent), outPanelID(outPanelID), innerPanelID(innerPanelID), context_(context),
      relay_(std::make_shared<Relay>(this)), listener_(std::make_shared<Listener>(this)),
      dpBuilder_(
          std::make_shared<MainDynBuilder>(std::move(builder), Qt::Vertical, MainDynBuilderPanel::chart)) {
    setObjectName(QStringLiteral("ChartTradingController"));
    dpBuilder_->setDelegate(relay_);
    setFixedWidth(panelWidth);
    containerStack_ = new QVBoxLayout(this);
    containerStack_->setContentsMargins(kSpacer, kSpacer, kSpacer, kSpacer);
    containerStack_->setSpacing(kSpacer);
    dynPropertyContainer = new QWidget(this);
    dynPropertyContainer->setObjectName(QStringLiteral("dynPropertyContainer"));
    dynPropertyContainer->setFixedWidth(kButtonWidth);
    rows_ = new QVBoxLayout(dynPropertyContainer);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(kSpacer);

    struct Made {
        QLTradeButton** field;
        bool buy;
        const char* title;
        std::optional<ViewInfoData> viewInfo;
    };
    const Made trade[] = {
        {&sellMarketButton, false, "panel.newOrderEntry.SellMarketButton", std::nullopt},
        {&sellBidButton, false, "panel.newOrderEntry.SellBidButton", ViewInfoData::chartBuyAskSellBid},
        {&addAskButton, false, "panel.newOrderEntry.AddAskButton", ViewInfoData::chartBuyBidSellAsk},
        {&addBidButton, true, "panel.newOrderEntry.AddBitButton", ViewInfoData::chartBuyBidSellAsk},
        {&buyAskButton, true, "panel.newOrderEntry.BuyAskButton", ViewInfoData::chartBuyAskSellBid},
        {&buyMarketButton, true, "panel.newOrderEntry.BuyMarketButton", std::nullopt},
    };
    for (const Made& made : trade) {
        auto* button = new QLTradeButton(this);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setText(QString::fromStdString(localized(made.title)));
        button->setViewInfo(made.viewInfo);
        *made.field = button;
    }
    const std::pair<QLButton**, const char*> hot[] = {
        {&closeButton, "chart.tradePanel.hotButtons.close"},
        {&reverseButton, "chart.tradePanel.hotButtons.reverse"},
        {&cancelBuyButton, "chart.tradePanel.hotButtons.cancelBuy"},
        {&cancelSellButton, "chart.tradePanel.hotButtons.cancelSell"},
        {&cancelAllButton, "chart.tradePanel.hotButtons.cancelAll"},
    };
    for (const auto& [field, title] : hot) {
        auto* button = new QLButton(this);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setText(QString::fromStdString(localized(title)));
        *field = button;
    }
    layoutPanel();
    changeColorTheme();
    buildContextMenu();
    rebuildOrderEntryViews();
    updateTradeButtonErrors(ValidationLevel::level1);
    validateHotButtons();
}

ChartTradingController::~ChartTradingController() {
    observers_.clear();
    if (subscribedSymbolID && quotesOn_) {
        unsubscribe(*subscribedSymbolID);
    }
}

const std::shared_ptr<MarketOperationsBuilder>& ChartTradingController::builder() const {
    return dpBuilder_->marketOperationsBuilder();
}

QLTradeButton* ChartTradingController::tradeButton(TradeButton button) const {
    switch (button) {
    case addBid: return addBidButton;
    case buyAsk: return buyAskButton;
    case buyMarket: return buyMarketButton;
    case sellMarket: return sellMarketButton;
    case sellBid: return sellBidButton;
    case addAsk: return addAskButton;
    }
    return nullptr;
}

// ---- Layout and colours

void ChartTradingController::layoutPanel() {
    while (QLayoutItem* item = containerStack_->takeAt(0)) {
        if (QWidget* view = item->widget();
            view != nullptr && view->objectName() == QLatin1String("spacer")) {
            view->deleteLater();
        }
        delete item;
    }
    const auto addSpacer = [this] {
        QWidget* view = spacer(this);
        view->setObjectName(QStringLiteral("spacer"));
        containerStack_->addWidget(view);
        return view;
    };
    containerStack_->addWidget(dynPropertyContainer, 0, Qt::AlignHCenter);
    const auto settings = builder()->environment().settings;
    const bool reversed = settings && settings->reversButtonsOrders;
    const std::array<QWidget*, 3> sells{addAskButton, sellBidButton, sellMarketButton};
    const std::array<QWidget*, 3> buys{buyMarketButton, buyAskButton, addBidButton};
    const std::array<QWidget*, 3> first =
        reversed ? std::array<QWidget*, 3>{addBidButton, buyAskButton, buyMarketButton} : sells;
    const std::array<QWidget*, 3> second =
        reversed ? std::array<QWidget*, 3>{sellMarketButton, sellBidButton, addAskButton} : buys;
    firstEmptyView = addSpacer();
    for (QWidget* button : first) {
        containerStack_->addWidget(button, 0, Qt::AlignHCenter);
    }
    secondEmptyView = addSpacer();
    for (QWidget* button : second) {
        containerStack_->addWidget(button, 0, Qt::AlignHCenter);
    }
    addSpacer();
    for (QWidget* button : {static_cast<QWidget*>(closeButton), static_cast<QWidget*>(reverseButton),
                            static_cast<QWidget*>(cancelBuyButton), static_cast<QWidget*>(cancelSellButton),
                            static_cast<QWidget*>(cancelAllButton)}) {
        containerStack_->addWidget(button, 0, Qt::AlignHCenter);
    }
    containerStack_->addStretch(1);
    updateSpacers();
}

void ChartTradingController::updateSpacers() {
    const auto hidden = [](const QLButton* button) {
        return button->isHidden() || button->isForbiddenByBranding();
    };
    const bool none = hidden(buyAskButton) && hidden(buyMarketButton) && hidden(addBidButton);
    for (QWidget* view : {firstEmptyView, secondEmptyView}) {
        if (view != nullptr) {
            view->setHidden(none);
        }
    }
}

void ChartTradingController::changeColorTheme() {
    const Colors& colors = Colors::shared();
    for (QWidget* view : {static_cast<QWidget*>(this), dynPropertyContainer}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, colors.oeBackgroundColor());
        view->setPalette(palette);
        view->setAutoFillBackground(true);
    }
    for (QLTradeButton* button : {addBidButton, buyAskButton, buyMarketButton}) {
        button->setBuyStyle();
    }
    for (QLTradeButton* button : {addAskButton, sellMarketButton, sellBidButton}) {
        button->setSellStyle();
    }
    for (QLButton* button :
         {closeButton, reverseButton, cancelBuyButton, cancelSellButton, cancelAllButton}) {
        button->applyStyle();
    }
}

// ---- Rows

void ChartTradingController::subscribe(const SymbolID& symbolID) {
    if (context_.quotes) {
        context_.quotes->subscribe(KXSubscriptionType::quoteLevel1, symbolID, listener_);
        context_.quotes->subscribe(KXSubscriptionType::quoteLevel3, symbolID, listener_);
    }
}

void ChartTradingController::unsubscribe(const SymbolID& symbolID) {
    if (context_.quotes) {
        context_.quotes->unsubscribe(KXSubscriptionType::quoteLevel1, symbolID, listener_);
        context_.quotes->unsubscribe(KXSubscriptionType::quoteLevel3, symbolID, listener_);
    }
}

void ChartTradingController::rebuildOrderEntryViews() {
    dynProperties = dpBuilder_->buildDynProperties(true, true);
    const std::optional<SymbolID>& symbolID = builder()->symbolID;
    const bool same = (!symbolID && !subscribedSymbolID) ||
                      (symbolID && subscribedSymbolID && *symbolID == *subscribedSymbolID);
    if (!same) {
        // The quotes move with the instrument; a hidden column subscribes
        // when it shows.
        if (subscribedSymbolID && quotesOn_) {
            unsubscribe(*subscribedSymbolID);
        }
        quotesOn_ = false;
        if (symbolID && isVisible()) {
            subscribe(*symbolID);
            quotesOn_ = true;
        }
        subscribedSymbolID = symbolID;
    }
    for (QWidget* view : labelWIthStackViews) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    labelWIthStackViews.clear();
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* view = item->widget()) {
            view->deleteLater();
        }
        delete item;
    }
    const double width = kButtonWidth;
    const auto add = [&](PropertyType type) -> bool {
        const auto found = dynProperties.find(type);
        if (found == dynProperties.end() || !found->second) {
            return false;
        }
        QWidget* view = found->second->makeLabeledView(Qt::Vertical, width, width);
        if (view == nullptr) {
            return false;
        }
        labelWIthStackViews.push_back(view);
        rows_->addWidget(view);
        return true;
    };
    add(PropertyType::quantity);
    add(PropertyType::fullTif);
    if (dynProperties.count(PropertyType::leverage) > 0) {
        rows_->addWidget(spacer(dynPropertyContainer));
        add(PropertyType::leverage);
    }
    add(PropertyType::productType);
    if (dynProperties.count(PropertyType::slPrice) > 0 || dynProperties.count(PropertyType::trStop) > 0 ||
        dynProperties.count(PropertyType::tpPrice) > 0) {
        rows_->addWidget(spacer(dynPropertyContainer));
    }
    for (const PropertyType type :
         {PropertyType::slPrice, PropertyType::slLimitPrice, PropertyType::trStop, PropertyType::tpPrice}) {
        add(type);
    }
    for (QWidget* view : labelWIthStackViews) {
        for (QLabel* caption : view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            caption->setHidden(hiddenTitles);
        }
    }
}

// ---- Errors

void ChartTradingController::setError(TradeButton button, std::optional<std::string> text) {
    std::optional<std::string>& field = errors_[static_cast<std::size_t>(button)];
    if (field == text) {
        return;
    }
    field = std::move(text);
    QLTradeButton* view = tradeButton(button);
    view->setEnabled(!field);
    view->setToolTip(field ? QString::fromStdString(*field) : QString());
}

void ChartTradingController::setAllErrors(const std::optional<std::string>& text) {
    for (int button = 0; button < tradeButtonCount; ++button) {
        setError(static_cast<TradeButton>(button), text);
    }
}

void ChartTradingController::updateTradeButtonErrors(ValidationLevel level) {
    MarketOperationsBuilder& order = *builder();
    const std::shared_ptr<const DataCache> cache = order.environment().dataCache();
    const std::shared_ptr<const Account> account = cache ? cache->accountWithID(order.accountID) : nullptr;
    if (!account) {
        setAllErrors(localized("alert_incorrect_account"));
        return;
    }
    const std::shared_ptr<const SymbolInfo> symbol =
        order.symbolID && cache ? cache->symbolWithID(*order.symbolID) : nullptr;
    if (!symbol) {
        setAllErrors(localized("alert_incorrect_symbol"));
        return;
    }
    if (level == ValidationLevel::level1) {
        const std::optional<Order> made = order.makeOrder();
        if (!made) {
            return;
        }
        if (const auto refusal = Validator::checkPlaceOrder(*made, account.get(), true)) {
            setAllErrors(refusal);
            lastErrorLevel = ValidationLevel::level1;
            return;
        }
        const auto limit = Validator::checkOrderTypeAllowed(symbol.get(), account.get(), OrderType::limit);
        const auto market = Validator::checkOrderTypeAllowed(symbol.get(), account.get(), OrderType::market);
        if (limit || market) {
            for (const TradeButton button : {addBid, buyAsk, sellBid, addAsk}) {
                setError(button, limit);
            }
            setError(buyMarket, market);
            setError(sellMarket, market);
            lastErrorLevel = ValidationLevel::level1;
            return;
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        // The order's own refusal stays until a check of level 0 or 1.
        return;
    }
    if (!order.errors.empty()) {
        setAllErrors(order.errors.begin()->second);
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    const std::shared_ptr<const Instrument> instrument = symbol->instrument();
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    bool allowed = false;
    if (!instrument || (session && session->isBlockTrading)) {
        allowed = false;
    } else if (session && session->currentTradeSessionPeriod) {
        allowed = true;
    } else {
        allowed = account->rules.allowTradingOutOfSession;
    }
    if (!allowed) {
        setAllErrors(localized("alert_operation_is_not_allowed_by_session"));
        return;
    }
    setAllErrors(std::nullopt);
    lastErrorLevel = ValidationLevel::level2;
}

void ChartTradingController::validateHotButtons() {
    MarketOperationsBuilder& order = *builder();
    if (!order.symbolID) {
        return;
    }
    const std::shared_ptr<const DataCache> cache = order.environment().dataCache();
    const std::shared_ptr<const SymbolInfo> symbol = cache ? cache->symbolWithID(*order.symbolID) : nullptr;
    const std::shared_ptr<const Account> account = cache ? cache->accountWithID(order.accountID) : nullptr;
    const std::array<QLButton*, 5> hot{closeButton, reverseButton, cancelBuyButton, cancelSellButton,
                                       cancelAllButton};
    if (!symbol || !account) {
        for (QLButton* button : hot) {
            button->setEnabled(false);
        }
        return;
    }
    const bool canClose =
        !Validator::checkClose(symbol.get(), account.get(), OptionExerciseStatus::empty, true).has_value();
    if (!order.makeOrder()) {
        return;
    }
    const bool canReverse =
        Validator::canReversePosition(symbol.get(), account.get(), true, order.productType);
    const bool canCancel = Validator::canCancelOrder(symbol.get(), account.get(), true);
    const SymbolID tradable = symbol->symbolID();
    bool hasBuy = false;
    bool hasSell = false;
    for (const auto& working : cache->ordersDictionary.allValues()) {
        if (working && working->accountID == account->accountID &&
            sameTradable(working->symbolID, tradable)) {
            hasBuy = hasBuy || working->isBuy();
            hasSell = hasSell || working->isSell();
        }
    }
    bool hasPosition = false;
    for (const auto& position : cache->positionsDictionary.allValues()) {
        if (position && position->accountID == account->accountID &&
            sameTradable(position->symbolID, tradable)) {
            hasPosition = true;
            break;
        }
    }
    closeButton->setEnabled(hasPosition && canClose);
    reverseButton->setEnabled(hasPosition && canReverse);
    cancelBuyButton->setEnabled(canCancel && hasBuy);
    cancelSellButton->setEnabled(canCancel && hasSell);
    cancelAllButton->setEnabled(canCancel && (hasBuy || hasSell));
}

void ChartTradingController::quoteArrived() {
    const MarketOperationsBuilder& order = *builder();
    if (order.needUpdatePriceToCurrentPrice || order.needUpdatePrice2ToCurrentPrice) {
        rebuildOrderEntryViews();
        validateHotButtons();
    }
    updateTradeButtonErrors(ValidationLevel::level2);
}

// ---- Context menu and settings rows

bool ChartTradingController::isButtonShown(const QLButton* button) {
    return button != nullptr && !button->isHidden() && !button->isForbiddenByBranding();
}

void ChartTradingController::setShowClosingOrders(bool on) {
    // The settings rows apply their value each time they are made (also when
    // the panel saves): the rows are rebuilt only when the choice changes.
    const bool changed = dpBuilder_->showClosingOrders != on;
    dpBuilder_->showClosingOrders = on;
    if (changed) {
        rebuildOrderEntryViews();
        validateHotButtons();
    }
    if (!on) {
        MarketOperationsBuilder& order = *builder();
        order.clearSlTp();
        order.slControlEnabled = false;
        order.tpControlEnabled = false;
    }
}

namespace {

// The buttons a menu entry or settings row shows and hides; the first one's
// state is the entry's.
struct ButtonChoice {
    const char* key;
    std::vector<QLButton*> buttons;
    std::optional<ViewInfoData> viewInfo;
};

} // namespace

void ChartTradingController::buildContextMenu() {
    delete contextMenu;
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("ChartTradingControllerMenu"));
    const QPointer<ChartTradingController> self(this);
    const auto title = [](const char* key) { return QString::fromStdString(localized(key)); };

    contextMenu->addAction(ChartContextMenuItem::withBlock(
        title("property.showCloseOrders"),
        [self] {
            if (self) {
                self->setShowClosingOrders(!self->dpBuilder_->showClosingOrders);
            }
        },
        [self](ChartContextMenuItem& item) {
            item.setChecked(self && self->dpBuilder_->showClosingOrders);
            return static_cast<bool>(self);
        },
        contextMenu));

    // Each button of an entry turns over on its own: a pair shown half stays
    // half shown, the other way round.
    const auto addChoices = [&](const std::vector<ButtonChoice>& choices) {
        contextMenu->addSeparator();
        for (const ButtonChoice& choice : choices) {
            const std::vector<QPointer<QLButton>> buttons(choice.buttons.begin(), choice.buttons.end());
            auto* item = ChartContextMenuItem::withBlock(
                title(choice.key),
                [self, buttons] {
                    if (!self) {
                        return;
                    }
                    for (const QPointer<QLButton>& button : buttons) {
                        if (button) {
                            button->setHidden(!button->isHidden());
                        }
                    }
                    self->updateSpacers();
                },
                [self, first = buttons.front()](ChartContextMenuItem& entry) {
                    entry.setChecked(self && isButtonShown(first));
                    return true;
                },
                contextMenu);
            item->setViewInfo(choice.viewInfo);
            contextMenu->addAction(item);
        }
    };
    addChoices({
        {"property.buy_SellMarket", {buyMarketButton, sellMarketButton}, std::nullopt},
        {"property.buyAsk_SellBid", {buyAskButton, sellBidButton}, ViewInfoData::chartBuyAskSellBid},
        {"property.buyBid_SellAsk", {addBidButton, addAskButton}, ViewInfoData::chartBuyBidSellAsk},
    });
    addChoices({
        {"chart.tradePanel.closePositions", {closeButton}, std::nullopt},
        {"chart.tradePanel.reversePositions", {reverseButton}, std::nullopt},
        {"chart.tradePanel.cancelBuy", {cancelBuyButton}, std::nullopt},
        {"chart.tradePanel.cancelSell", {cancelSellButton}, std::nullopt},
        {"chart.tradePanel.cancelAll", {cancelAllButton}, std::nullopt},
    });
    ChartContextMenuItem::validateOnShow(*contextMenu);
}

void ChartTradingController::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu != nullptr) {
        contextMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

DynPropertyList ChartTradingController::buildProperties(EPropertyGroupID group) {
    const auto subView = EPropertySubGroupID::view;
    const QPointer<ChartTradingController> self(this);
    DynPropertyList rows;
    rows.push_back(std::make_shared<LabelDynProperty>(localized("property.quickTrading"), group, subView));
    // A Boolean row tells its action of the initial value when made, so
    // building the rows applies the present choices again.
    rows.push_back(std::make_shared<BoolDynProperty>(
        dpBuilder_->showClosingOrders,
        DynProperty::localizedInit("property.showCloseOrders", "", std::nullopt, group, subView),
        [self](bool on) {
            if (self) {
                self->setShowClosingOrders(on);
            }
        }));
    const auto addChoices = [&](const std::vector<ButtonChoice>& choices, bool spacers) {
        for (const ButtonChoice& choice : choices) {
            const std::vector<QPointer<QLButton>> buttons(choice.buttons.begin(), choice.buttons.end());
            auto row = std::make_shared<BoolDynProperty>(
                isButtonShown(choice.buttons.front()),
                DynProperty::localizedInit(choice.key, "", std::nullopt, group, subView),
                [self, buttons, spacers](bool on) {
                    if (!self) {
                        return;
                    }
                    for (const QPointer<QLButton>& button : buttons) {
                        if (button) {
                            button->setHidden(!on);
                        }
                    }
                    if (spacers) {
                        self->updateSpacers();
                    }
                });
            row->viewInfo = choice.viewInfo;
            rows.push_back(row);
        }
    };
    addChoices(
        {
            {"property.buy_SellMarket", {buyMarketButton, sellMarketButton}, std::nullopt},
            {"property.buyAsk_SellBid", {buyAskButton, sellBidButton}, ViewInfoData::chartBuyAskSellBid},
            {"property.buyBid_SellAsk", {addBidButton, addAskButton}, ViewInfoData::chartBuyBidSellAsk},
        },
        true);
    rows.push_back(
        std::make_shared<LabelDynProperty>(localized("chart.tradePanel.hotButtons"), group, subView));
    addChoices(
        {
            {"chart.tradePanel.hotButtons.close", {closeButton}, std::nullopt},
            {"chart.tradePanel.hotButtons.reverse", {reverseButton}, std::nullopt},
            {"chart.tradePanel.hotButtons.cancelBuy", {cancelBuyButton}, std::nullopt},
            {"chart.tradePanel.hotButtons.cancelSell", {cancelSellButton}, std::nullopt},
            {"chart.tradePanel.hotButtons.cancelAll", {cancelAllButton}, std::nullopt},
        },
        false);
    return rows;
}

// ---- Showing and the notifications

void ChartTradingController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    changeColorTheme();
    if (subscribedSymbolID && !quotesOn_) {
        subscribe(*subscribedSymbolID);
        quotesOn_ = true;
    }
    rebuildOrderEntryViews();
    startObserving();
    updateTradeButtonErrors(ValidationLevel::level1);
    validateHotButtons();
}

void ChartTradingController::hideEvent(QHideEvent* event) {
    observers_.clear();
    // Hidden: every quote of the instrument is given up, and comes back when
    // the column shows again.
    if (subscribedSymbolID && quotesOn_) {
        unsubscribe(*subscribedSymbolID);
        quotesOn_ = false;
    }
    QWidget::hideEvent(event);
}

void ChartTradingController::startObserving() {
    if (!observers_.empty()) {
        return;
    }
    const std::shared_ptr<NotificationCenter> center = context_.notifications;
    const auto add = [this, &center](const std::string& name, std::function<void()> handler) {
        QPointer<ChartTradingController> self(this);
        observers_.push_back(observe(center, name, [self, handler](const Notification&) {
            if (self) {
                handler();
            }
        }));
    };
    const auto errorsAndHotButtons = [this] {
        updateTradeButtonErrors(ValidationLevel::level1);
        validateHotButtons();
    };
    for (const std::string& name :
         {StoreNotification::instrumentUpdated(), StoreNotification::sessionUpdate(),
          StoreNotification::sessionStatusUpdate(), StoreNotification::accountUpdate()}) {
        add(name, errorsAndHotButtons);
    }
    add(StoreNotification::routeUpdate(), [this] { updateTradeButtonErrors(ValidationLevel::level1); });
    add(SessionNotification::riskPlanUpdate(), [this] {
        updateTradeButtonErrors(ValidationLevel::level1);
        rebuildOrderEntryViews();
        validateHotButtons();
    });
    add(Settings::reverseButtonOrderNotification(), [this] { layoutPanel(); });
    add(Settings::showQuantityDidChangedNotification(), [this] {
        rebuildOrderEntryViews();
        validateHotButtons();
    });
    add(SessionNotification::tradingLockStatusChanged(), [this] {
        updateTradeButtonErrors(ValidationLevel::level0);
        updateTradeButtonErrors(ValidationLevel::level1);
        updateTradeButtonErrors(ValidationLevel::level2);
        validateHotButtons();
    });
    add(StoreNotification::orderChange(), [this] { validateHotButtons(); });
    add(StoreNotification::positionChange(), [this] { validateHotButtons(); });
    QPointer<ChartTradingController> self(this);
    observers_.push_back(observeColorTheme([self](const Notification&) {
        if (self) {
            self->changeColorTheme();
        }
    }));
}

} // namespace quantelo
