/*
 * Runs a column of trade buttons and order rows for a chart, and the trading operations asked for
 * on the chart. The shared MarketOperationsBuilder holds the order being prepared; rows, checks
 * and placing read it. Quotes, moved to the main thread, and store notifications lead to the
 * checks, which enable the buttons and set their tooltips. The usual path of an operation is:
 * refuse while a box is open, ask if the settings want it, check by Validator, send through
 * PanelOrderCommands and tell a refusal. A box is modal, so the code tests afterwards whether the
 * column still exists.
 */
#include "chart/tradepanel/ChartTradingController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartContextMenuItem.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/DoubleClickGuard.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/DynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/OrderPlacementQuestion.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

// Sizes in pixels. The rows' container and the buttons share the width, so they line up in the
// column.
constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 20;
constexpr int kSpacer = 5;

// Same route and tradable.
bool sameTradable(const std::optional<SymbolID>& a, const SymbolID& b) {
    // Other parts of the two IDs may differ and they still count as the same instrument. An empty
    // optional matches nothing.
    return a && a->routeID() == b.routeID() && a->tradableID() == b.tradableID();
}

// The items whose request is out already leave the list.
template <typename Item, typename Key>
void dropThoseOnRoads(std::vector<Item>& items, const OrderRoads& roads, Key key) {
    // Run before the question, so that its count leaves out items already being sent: with
    // positions 1, 2 and 3, and 2 on its road, the user is asked about two.
    std::erase_if(items, [&](const Item& item) { return roads.isOnRoad(key(item)); });
}

// Starts a road for each item and hands those started to `send` with the
// handler that ends each road by its answer.
template <typename Item, typename Key, typename Send>
void sendOnRoads(OrderRoads& roads, std::vector<Item> items, Key key, Send send) {
    std::vector<std::int64_t> keys;
    std::vector<Item> taken;
    // An item whose road cannot start is left out, even if the question counted it. Keys and items
    // stay in step because both are added after the same successful start, and the key is read
    // before the item is moved away. With 1, 2 and 3, and 2 not started, `send` gets 1 and 3 and
    // the handler answers for the same two.
    for (Item& item : items) {
        if (roads.start(key(item))) {
            keys.push_back(key(item));
            taken.push_back(std::move(item));
        }
    }
    // With nothing started `send` is not called, so no empty list reaches the order commands.
    if (!taken.empty()) {
        send(std::move(taken), roads.answersFor(keys));
    }
}

std::int64_t positionKey(const Position& position) { return position.positionID; }
std::int64_t orderKey(const Order& order) { return order.orderID; }

QWidget* spacer(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setFixedHeight(kSpacer);
    return view;
}

} // namespace

// The rows' requests, held weakly by the form builder.
class ChartTradingController::Relay : public MainDynBuilderDelegate {
public:
    // The guarded pointer makes a request do nothing once the column has gone, whoever still holds
    // the relay.
    explicit Relay(ChartTradingController* controller) : controller_(controller) {}
    void rebuildProperties(bool /*resetPrices*/) override {
        if (controller_) {
            // The hot buttons are checked after the rows, since the check for a reversal reads the
            // product type from the builder.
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
    // Reads nothing of the column here, because a QPointer is not made for use across threads. The
    // weak pointer is locked in the main queue, so a quote under way ends quietly when the
    // listener or the column has gone. Level 3 is subscribed as well, but its quotes are passed
    // over and cause no check.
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

// The relay, the listener and the road handlers store `this` and use it later, once the members
// exist. The five roads lock different things but end in the same roadEnded, which ignores the
// key. The column is not visible yet, so the first rebuild notes the instrument and leaves the
// subscribing to showEvent.
ChartTradingController::ChartTradingController(const PanelContext& context,
                                               std::shared_ptr<MarketOperationsBuilder> builder,
                                               KXPanelId outPanelID, KXPanelId innerPanelID, QWidget* parent)
    : QWidget(parent), outPanelID(outPanelID), innerPanelID(innerPanelID), context_(context),
      relay_(std::make_shared<Relay>(this)), listener_(std::make_shared<Listener>(this)),
      dpBuilder_(
          std::make_shared<MainDynBuilder>(std::move(builder), Qt::Vertical, MainDynBuilderPanel::chart)),
      placeRoads_([this](std::int64_t, const TradeAnswer& answer) { roadEnded(answer); }),
      positionRoads_([this](std::int64_t, const TradeAnswer& answer) { roadEnded(answer); }),
      orderRoads_([this](std::int64_t, const TradeAnswer& answer) { roadEnded(answer); }),
      modifyRoads_([this](std::int64_t, const TradeAnswer& answer) { roadEnded(answer); }),
      clickRoads_([this](std::int64_t, const TradeAnswer& answer) { roadEnded(answer); }) {
    setObjectName(QStringLiteral("ChartTradingController"));
    // The delegate is set before the first rows are made, so that a row's request can reach the
    // column.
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
    // Pointers to the fields let one loop make the six buttons and store them where the rest of
    // the class looks for them.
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
    // From here on the eleven buttons must exist: connecting, laying out, colouring and the menu
    // take their pointers. The rows come before the two checks, which read the same builder.
    connectButtons();
    layoutPanel();
    changeColorTheme();
    buildContextMenu();
    rebuildOrderEntryViews();
    updateTradeButtonErrors(ValidationLevel::level1);
    validateHotButtons();
    // After the session's end the buttons look disabled until the next
    // logon is ready; a press says why.
    const auto drawEnded = [this](bool ended) {
        for (QLButton* button : std::initializer_list<QLButton*>{
                 addBidButton, buyAskButton, buyMarketButton, sellMarketButton, sellBidButton, addAskButton,
                 closeButton, reverseButton, cancelBuyButton, cancelSellButton, cancelAllButton}) {
            button->setDrawnDisabled(ended);
        }
        // Ended, every button takes a press to say why; live, the checks
        // decide again.
        for (const TradeButton button : {addBid, buyAsk, buyMarket, sellMarket, sellBid, addAsk}) {
            // Set directly and not through setError, which returns early when the text has not
            // changed and would then leave the enabled state from before the change of session.
            tradeButton(button)->setEnabled(ended || !errors_[static_cast<std::size_t>(button)]);
        }
        if (!ended) {
            updateTradeButtonErrors(ValidationLevel::level1);
        }
        validateHotButtons();
    };
    // A column opened after the session ended starts so.
    const NotLiveReason now = NotLiveFollower::reasonIn(context_);
    // The follower is stored before drawEnded runs below, because validateHotButtons asks it
    // whether the session has ended.
    notLive_ = NotLiveFollower(context_.notifications, *this, drawEnded, now);
    if (now != NotLiveReason::live) {
        drawEnded(true);
    }
}

ChartTradingController::~ChartTradingController() {
    // The observers go first, so that no notification handler runs while the column is torn down.
    // Quotes are given up if the subscription is running, which quotesOn_ tells; a hidden column
    // has none.
    observers_.clear();
    if (subscribedSymbolID && quotesOn_) {
        unsubscribe(*subscribedSymbolID);
    }
}

const std::shared_ptr<MarketOperationsBuilder>& ChartTradingController::builder() const {
    return dpBuilder_->marketOperationsBuilder();
}

// setAllErrors casts the numbers from 0 to tradeButtonCount − 1 to this enum, so its values must
// run without gaps and each needs a case here; setError uses the result without a null test.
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
    // Taking an item out of the layout leaves its widget alive as a child of the column. The
    // buttons and the rows' container are added again below; the spacers, known by their object
    // name, are deleted and made anew.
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
    // From top to bottom the normal order is add ask, sell bid, sell market, buy market, buy ask,
    // add bid, with the market buttons in the middle. Reversed, the six are read from the bottom
    // up. Without settings the normal order is used.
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
    // This spacer is not kept in a field, so updateSpacers leaves it visible above the hot
    // buttons.
    addSpacer();
    for (QWidget* button : {static_cast<QWidget*>(closeButton), static_cast<QWidget*>(reverseButton),
                            static_cast<QWidget*>(cancelBuyButton), static_cast<QWidget*>(cancelSellButton),
                            static_cast<QWidget*>(cancelAllButton)}) {
        containerStack_->addWidget(button, 0, Qt::AlignHCenter);
    }
    containerStack_->addStretch(1);
    // The two kept spacers are new, so they have to take over the state the buttons are in.
    updateSpacers();
}

// Both spacers go when the three buy buttons are hidden or forbidden by branding.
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

// Runs at construction, at each showing and on a theme notification. A hidden column does not
// observe, so showEvent has to catch up.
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
        // Subscribing and unsubscribing must name the same two levels, or one would keep running
        // after the column gives up the instrument.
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
    // The old rows are moved aside and stay alive until they are handed to replacedRows_ together
    // with their views; destroyed here, they would go before the views built from them.
    MainDynBuilder::RowDictionary replaced = std::move(dynProperties);
    dynProperties = dpBuilder_->buildDynProperties(true, true);
    const std::optional<SymbolID>& symbolID = builder()->symbolID;
    // Equal when both are unset or both name the same symbol. The subscription is then left alone,
    // so a mere change of rows does not interrupt the quotes.
    const bool same = (!symbolID && !subscribedSymbolID) ||
                      (symbolID && subscribedSymbolID && *symbolID == *subscribedSymbolID);
    if (!same) {
        // The quotes move with the instrument; a hidden column subscribes
        // when it shows.
        if (subscribedSymbolID && quotesOn_) {
            unsubscribe(*subscribedSymbolID);
        }
        quotesOn_ = false;
        // quotesOn_ follows what was really subscribed: for a hidden column it stays false, so
        // neither hideEvent nor the destructor gives up a subscription that was not made.
        if (symbolID && isVisible()) {
            subscribe(*symbolID);
            quotesOn_ = true;
        }
        subscribedSymbolID = symbolID;
    }
    replacedRows_.retireRows(std::exchange(labelWIthStackViews, {}), std::move(replaced));
    // takeAt hands over the item but not its widget, so both are dealt with. The widgets go by
    // deleteLater because a row's own handler can ask for this rebuild through the relay, and its
    // view must live until that handler returns.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* view = item->widget()) {
            view->deleteLater();
        }
        delete item;
    }
    const double width = kButtonWidth;
    // Adds the view of one row and remembers it; a type for which the builder made no row, or
    // whose row gives no view, is passed over. The builder thus decides which rows appear, and the
    // calls below set their order.
    const auto add = [&](PropertyType type) -> bool {
        const auto found = dynProperties.find(type);
        if (found == dynProperties.end() || !found->second) {
            return false;
        }
        QWidget* view = found->second->makeLabeledView(Qt::Vertical, width, width, dynPropertyContainer);
        if (view == nullptr) {
            return false;
        }
        labelWIthStackViews.push_back(view);
        rows_->addWidget(view);
        return true;
    };
    add(PropertyType::quantity);
    add(PropertyType::fullTif);
    // The spacer depends on the row, so that no gap is left where there is no leverage.
    if (dynProperties.count(PropertyType::leverage) > 0) {
        rows_->addWidget(spacer(dynPropertyContainer));
        add(PropertyType::leverage);
    }
    add(PropertyType::productType);
    // One gap before the protective prices if at least one of stop, trailing stop and take profit
    // has a row.
    if (dynProperties.count(PropertyType::slPrice) > 0 || dynProperties.count(PropertyType::trStop) > 0 ||
        dynProperties.count(PropertyType::tpPrice) > 0) {
        rows_->addWidget(spacer(dynPropertyContainer));
    }
    for (const PropertyType type :
         {PropertyType::slPrice, PropertyType::slLimitPrice, PropertyType::trStop, PropertyType::tpPrice}) {
        add(type);
    }
    for (QWidget* view : labelWIthStackViews) {
        // Direct children are the rows' captions; labels deeper inside an editor stay as they are.
        for (QLabel* caption : view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            caption->setHidden(hiddenTitles);
        }
    }
}

// ---- Errors

void ChartTradingController::setError(TradeButton button, std::optional<std::string> text) {
    std::optional<std::string>& field = errors_[static_cast<std::size_t>(button)];
    // An unchanged text ends here. The checks run on quotes too, so without this the widgets would
    // be touched at each price change.
    if (field == text) {
        return;
    }
    field = std::move(text);
    QLTradeButton* view = tradeButton(button);
    // After the session's end the button takes presses, drawn disabled, to
    // say why: the checks refuse then, and a disabled button would swallow
    // the press.
    view->setEnabled(!field || notLive_.isNotLive());
    view->setToolTip(field ? QString::fromStdString(*field) : QString());
}

void ChartTradingController::setAllErrors(const std::optional<std::string>& text) {
    for (int button = 0; button < tradeButtonCount; ++button) {
        setError(static_cast<TradeButton>(button), text);
    }
}

// Checks in turn and stops at the first obstacle: account, instrument, the order itself, the
// builder's field errors, the trade session. The order itself is tested at level1 alone. After its
// refusal lastErrorLevel is level1, and a level2 check from a quote returns early and leaves the
// text; a level1 check that passes throughout clears the text, sets level2 and lets quotes check
// again.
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
        // When no order can be made there is nothing to check, and the present errors stay.
        const std::optional<Order> made = order.makeOrder();
        if (!made) {
            return;
        }
        // The refusal concerns the order as a whole, so the six buttons show the same text.
        if (const auto refusal =
                Validator::checkPlaceOrder(*TradingContext::of(*made), *made, account.get(), true)) {
            setAllErrors(refusal);
            lastErrorLevel = ValidationLevel::level1;
            return;
        }
        // Limit and market orders are tested apart. If market orders are allowed but limit ones
        // are not, the four bid and ask buttons carry the refusal and the two market buttons are
        // cleared.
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
        // Of several field errors the buttons show the first in the map.
        setAllErrors(order.errors.begin()->second);
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    const std::shared_ptr<const Instrument> instrument = symbol->instrument();
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    bool allowed = false;
    // No instrument or a session marked as blocked refuses; a running period allows; outside a
    // period the account's own rule decides. An instrument without a session falls to the
    // account's rule as well.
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

// Each of the five buttons needs both a permission from Validator and something to act on: a
// position for close and reverse, a working order for the cancels. What there is to act on is read
// from the cache at each call, so changes of orders and positions have to lead here.
void ChartTradingController::validateHotButtons() {
    const std::array<QLButton*, 5> hotButtons{closeButton, reverseButton, cancelBuyButton, cancelSellButton,
                                              cancelAllButton};
    if (notLive_.isNotLive()) {
        // Drawn disabled, and a press says why.
        for (QLButton* button : hotButtons) {
            button->setEnabled(true);
        }
        return;
    }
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
        // Without instrument data or account nothing can be checked, so the buttons are switched
        // off instead of keeping an earlier answer.
        for (QLButton* button : hot) {
            button->setEnabled(false);
        }
        return;
    }
    const bool canClose = !Validator::checkClose(*TradingContext::of(symbol.get()), symbol.get(),
                                                 account.get(), OptionExerciseStatus::empty, true)
                               .has_value();
    if (!order.makeOrder()) {
        return;
    }
    const bool canReverse = Validator::canReversePosition(*TradingContext::of(symbol.get()), symbol.get(),
                                                          account.get(), true, order.productType);
    const bool canCancel =
        Validator::canCancelOrder(*TradingContext::of(symbol.get()), symbol.get(), account.get(), true);
    const SymbolID tradable = symbol->symbolID();
    bool hasBuy = false;
    bool hasSell = false;
    // Account and instrument also choose the items in matchingOrders and matchingPositions. If the
    // conditions here and there parted, a button could be enabled with nothing to act on.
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
    // With a position, one sell order and every permission given, this enables close, reverse,
    // cancel sell and cancel all, and leaves cancel buy off.
    closeButton->setEnabled(hasPosition && canClose);
    reverseButton->setEnabled(hasPosition && canReverse);
    cancelBuyButton->setEnabled(canCancel && hasBuy);
    cancelSellButton->setEnabled(canCancel && hasSell);
    cancelAllButton->setEnabled(canCancel && (hasBuy || hasSell));
}

void ChartTradingController::quoteArrived() {
    const MarketOperationsBuilder& order = *builder();
    // An order whose price follows the market needs its rows built again; doing so at every quote
    // would replace the editors under the user's hands.
    if (order.needUpdatePriceToCurrentPrice || order.needUpdatePrice2ToCurrentPrice) {
        rebuildOrderEntryViews();
        validateHotButtons();
    }
    // Level 2 leaves out the order's own check and keeps a refusal found by it.
    updateTradeButtonErrors(ValidationLevel::level2);
}

// ---- Context menu and settings rows

bool ChartTradingController::isButtonShown(const QLButton* button) {
    // isHidden is the button's own state, so the answer does not depend on the column being on
    // screen. A button forbidden by branding counts as not shown.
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
    // Runs also when the choice was off before. Without it a stop or target entered earlier would
    // stay in the builder and could go out with the next order.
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
    // The list may not be empty: its first button is read for the entry's state.
    std::vector<QLButton*> buttons;
    std::optional<ViewInfoData> viewInfo;
};

} // namespace

void ChartTradingController::buildContextMenu() {
    // Deleting a null pointer does nothing, so the first call works like a later one, which
    // replaces the menu.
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
            // Guarded copies, since the actions keep these pointers and run later.
            const std::vector<QPointer<QLButton>> buttons(choice.buttons.begin(), choice.buttons.end());
            auto* item = ChartContextMenuItem::withBlock(
                title(choice.key),
                [self, buttons] {
                    if (!self) {
                        return;
                    }
                    // With the market buy shown and the market sell hidden, one click swaps them;
                    // the tick follows the first button, so it goes off.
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
        // popup returns at once and the menu runs on. Accepting the event keeps it from going on
        // to the parent widget, which could open a menu of its own.
        contextMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

// Building this list is not a mere reading, because each switch runs its action with its starting
// value. A pair shown half is evened out by that: with market buy shown and market sell hidden,
// the row starts on and shows both. The guarded pointer lets the rows outlive the column.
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
                    // The trade pairs pass true and the hot buttons false, because the spacers
                    // depend on the buy buttons.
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
    // What changed while the column was hidden went unnoticed, as hideEvent drops observers and
    // quotes; so colours, rows and both checks are brought up to date here. The subscription is
    // taken up before the rebuild, which moves it if the builder has another instrument by now.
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
    // Observers and quotes are dropped together; showEvent starts both again.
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
    // A second call while observing does nothing; otherwise the handlers would run twice for one
    // notification.
    if (!observers_.empty()) {
        return;
    }
    const std::shared_ptr<NotificationCenter> center = context_.notifications;
    // The handlers capture `this` unguarded, so the wrapper tests the guarded pointer before it
    // calls one.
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
    // Three passes: level 0 is not held up by an earlier refusal and needs no order, level 1 then
    // tests the order itself, and level 2 returns at once if that refused. If no order can be
    // made, level 1 stops without a change and the result of level 0 stands.
    add(SessionNotification::tradingLockStatusChanged(), [this] {
        updateTradeButtonErrors(ValidationLevel::level0);
        updateTradeButtonErrors(ValidationLevel::level1);
        updateTradeButtonErrors(ValidationLevel::level2);
        validateHotButtons();
    });
    // A change of orders or positions leads to a check of the hot buttons alone, whose state hangs
    // on what the account holds.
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

// ---- Trading operations

namespace quantelo {

namespace {

// The keys tie a question to its setting: offerDoNotAsk stores one in the alert and
// chartConfirmationSetting turns it back into the flag to clear. A further kind of question needs
// a key here and a branch there, or its box would change nothing.
constexpr const char* kChartPlacementKey = "general.settings.confirm.OrderPlacement";
constexpr const char* kChartModificationsKey = "general.settings.confirm.OrderModifications";
constexpr const char* kChartClosingKey = "general.settings.confirm.PositionClosing";
constexpr const char* kChartCancelationKey = "general.settings.confirm.OrderCancelation";
constexpr const char* kChartAlortRemovingKey = "general.settings.confirm.AlortRemoving";

QString chartTradingText(const std::string& text) { return QString::fromStdString(text); }

// The title of a question about several items: the count in the format.
QString chartTradingCountTitle(const char* key, std::size_t count) {
    return chartTradingText(localizedFormat(key, {std::to_string(count)}));
}

// The confirmation a question's key turns off.
bool* chartConfirmationSetting(Settings& settings, const std::string& key) {
    if (key == kChartPlacementKey) {
        return &settings.confirmOrderPlacement;
    }
    if (key == kChartModificationsKey) {
        return &settings.confirmModifications;
    }
    if (key == kChartClosingKey) {
        return &settings.confirmPositionClosing;
    }
    if (key == kChartCancelationKey) {
        return &settings.confirmOrderCancelation;
    }
    if (key == kChartAlortRemovingKey) {
        return &settings.confirmAlortRemoving;
    }
    // For an unknown key ask finds no flag to clear and saves nothing.
    return nullptr;
}

// The item is copied into shared ownership, since the notification can outlive the caller's list.
// One overload per type lets postRefuseNotifications serve both orders and positions.
NotificationPointer chartRefusedItem(const Order& order) {
    return NotificationPointer(std::make_shared<const Order>(order));
}
NotificationPointer chartRefusedItem(const Position& position) {
    return NotificationPointer(std::make_shared<const Position>(position));
}

// The builder of a working order for its question; a trailing stop's
// offset follows the order's price.
MarketOperationsBuilder chartQuestionBuilder(const OrderEntryEnvironment& environment, const Order& order) {
    MarketOperationsBuilder builder =
        MarketOperationsBuilder::initWithOrder(environment, std::make_shared<const Order>(order));
    if (order.orderType == OrderType::trailingStop) {
        builder.trailingOffsetInTicks = order.currentTrailingOffset();
    }
    return builder;
}

} // namespace

std::shared_ptr<Settings> ChartTradingController::settings() const {
    // The builder's own settings come before the context's. The result may be null; the callers
    // then act as if the confirmations were turned off.
    const std::shared_ptr<Settings>& own = builder()->environment().settings;
    return own ? own : context_.settings;
}

Alert& ChartTradingController::newQuestion() {
    // The column owns the box, so the returned reference is good until the next question or the
    // column's end. Callers test asking_ first, which keeps a box on screen from being replaced.
    confirmationAler = std::make_unique<Alert>(AlertStyle::confirmationStyle, context_.alertEnvironment);
    Alert& alert = *confirmationAler;
    // The box takes effect on OK only.
    alert.checkBoxHandler = [](bool) {};
    return alert;
}

void ChartTradingController::offerDoNotAsk(Alert& alert, const char* settingKey, bool shown) {
    // The box starts without a tick, so the choice has to be made anew. The key is stored even
    // when the box is hidden; ask acts on it if the box is shown and ticked.
    if (alert.checkBox) {
        alert.checkBox->setVisible(shown);
        alert.checkBox->setChecked(false);
    }
    alert.propertykey = settingKey;
}

// Returns true for OK, and false for a refusal or when the column went while the box was open.
// After false a caller must test its own guarded pointer before it touches a member, and must
// leave the alert alone if the column has gone, since newQuestion's alert went with it.
bool ChartTradingController::ask(Alert& alert) {
    bool accepted = false;
    // The lambda writes to a local variable, which works because the box is modal and ends before
    // this function does.
    const auto ok = [&accepted] { accepted = true; };
    // The box runs modally: the column (and the box it owns) may go
    // meanwhile.
    const QPointer<ChartTradingController> self(this);
    asking_ = true;
    // A hook set by the host takes the place of the modal box; it accepts by running the alert's
    // OK action.
    if (runConfirmation) {
        alert.configureButtons(ok, {}, {});
        runConfirmation(alert);
    } else {
        // Over the window of the panel that asks (a chart, a SuperDOM).
        alert.show(this, ok);
    }
    // Tested before asking_ is reset: with the column gone even that write would reach freed
    // memory.
    if (!self) {
        return false;
    }
    asking_ = false;
    // isHidden and not isVisible: the box has closed by now, so its check box is no longer
    // visible, while isHidden still tells whether offerDoNotAsk hid it.
    if (accepted && alert.checkBox && !alert.checkBox->isHidden() && alert.checkBox->isChecked()) {
        const std::shared_ptr<Settings> current = settings();
        // The setting is turned off and saved after OK alone, so a ticked box followed by a
        // refusal changes nothing.
        if (bool* setting = current ? chartConfirmationSetting(*current, alert.propertykey) : nullptr) {
            *setting = false;
            current->save();
        }
    }
    return accepted;
}

void ChartTradingController::inform(const std::string& text) {
    // The alert is a local object, so a question kept in confirmationAler is not replaced. asking_
    // is set meanwhile, which makes other actions refuse and keeps roadEnded from opening a second
    // box over this one.
    Alert alert(AlertStyle::infoStyle, context_.alertEnvironment);
    alert.setMessage(chartTradingText(text));
    const QPointer<ChartTradingController> self(this);
    asking_ = true;
    if (showInformation) {
        alert.configureButtons({}, {}, {});
        showInformation(alert);
    } else {
        alert.show(this);
    }
    if (self) {
        asking_ = false;
    }
}

// The common end of the five roads: acceptance is silent, a refusal goes to the host's line if
// there is one and otherwise to a box.
void ChartTradingController::roadEnded(const TradeAnswer& answer) {
    if (answer.isAccepted()) {
        return;
    }
    if (tellAnswer) {
        tellAnswer(answer.text);
        return;
    }
    // A box open already keeps the screen: the event log has the refusal.
    if (!asking_) {
        inform(answer.text);
    }
}

// Returns true whenever the session has ended, also if an open box kept the text from being shown:
// the action must stop either way.
bool ChartTradingController::refusedAfterSessionEnd() {
    if (!notLive_.isNotLive()) {
        return false;
    }
    if (tellAnswer) {
        tellAnswer(NotLiveBanner::noOrderText(notLive_.reason()));
    } else if (!asking_) {
        inform(NotLiveBanner::noOrderText(notLive_.reason()));
    }
    return true;
}

void ChartTradingController::postRefuseNotification(const std::string& name,
                                                    NotificationPointer object) const {
    MainQueue::postNotification(context_.notifications, name, std::move(object));
}

template <typename Item>
void ChartTradingController::postRefuseNotifications(const std::string& name,
                                                     const std::vector<Item>& items) const {
    for (const Item& item : items) {
        postRefuseNotification(name, chartRefusedItem(item));
    }
}

// Operations asked for on the chart go out under outPanelID, those of the column's own buttons
// under innerPanelID, which matchingOrders, matchingPositions and placeFromButton use.
template <typename Item>
void ChartTradingController::forEachWithPanelID(std::vector<Item>& items) const {
    for (Item& item : items) {
        item.clientPanelID = outPanelID;
    }
}

// ---- Placing

void ChartTradingController::placeOrder() { placeOrder(false); }

// fromButton separates two ways of placing. A button press is dropped while the last one has no
// answer yet; a click on the chart is not held up by it. The builder's order is completed, shown
// in the question and then given to placeMade. Without account or instrument data nothing happens.
void ChartTradingController::placeOrder(bool fromButton) {
    assertOnMainThread();
    // The order of the tests matters: refusedAfterSessionEnd may show a message, so it comes last
    // and is not reached when a box is open or the press is a repeat.
    if (asking_ || (fromButton && placeRoads_.isOnRoad()) || refusedAfterSessionEnd()) {
        return;
    }
    MarketOperationsBuilder& order = *builder();
    if (!order.symbolID) {
        return;
    }
    const std::shared_ptr<const Account> account = context_.lookups.account(order.accountID);
    const std::shared_ptr<const SymbolInfo> symbol = context_.lookups.symbol(*order.symbolID);
    if (!account || !symbol) {
        return;
    }
    // Trailing prices are brought up to date before the question is made from this order.
    order.updateTrailingPrices();
    if (order.orderType == OrderType::market) {
        // A market order gets the current price of its side before the question is asked;
        // placeMade takes it again after the answer.
        const auto price = OrderPlacementQuestion::sidePrice(*symbol, account->accountID, order.side);
        if (!price) {
            inform(localized("alert.noMarketPrice"));
            return;
        }
        order.price = *price;
    }
    OrderPlacementQuestion question;
    if (const std::shared_ptr<PanelOrderCommands> orders = context_.orders) {
        question.isRepeatOfLastSentOrder = [orders](std::int64_t seconds, const Order& made) {
            return orders->isRepeatOfLastSentOrder(seconds, made);
        };
    }
    // The question's own alert runs through ask, which gives it the asking_ lock and the handling
    // of the do-not-ask box.
    question.runConfirmation = [this](Alert& alert) { return ask(alert); };
    question.alertEnvironment = context_.alertEnvironment;
    const QPointer<ChartTradingController> self(this);
    std::optional<Order> made = question.ask(order, *symbol, *account, this);
    // The column may have gone while the question was open; the order is then dropped.
    if (self && made) {
        placeMade(std::move(*made), fromButton);
    }
}

void ChartTradingController::placeMade(Order order, bool fromButton) {
    // What the question showed goes out; a market order takes its side's
    // price now.
    if (order.orderType == OrderType::market && order.symbol()) {
        const auto price =
            OrderPlacementQuestion::sidePrice(*order.symbol(), order.accountID, order.operationType);
        if (!price) {
            inform(localized("alert.noMarketPrice"));
            return;
        }
        order.setPrice(*price);
    }
    // Checked after the question, because the state of the account or session may have changed
    // while it was open.
    if (auto refusal = Validator::checkPlaceOrder(*TradingContext::of(order), order,
                                                  context_.lookups.account(order.accountID).get(), true)) {
        inform(*refusal);
        return;
    }
    if (!context_.orders) {
        return;
    }
    // A chart click gets a new number as its road key, so several click orders can be out at once.
    // Button orders share one road without a key, which stays taken until the answer.
    if (!fromButton) {
        // A click order's answer comes back too: a refusal is told.
        const std::int64_t click = ++lastClick_;
        if (clickRoads_.start(click)) {
            context_.orders->placeOrder(order, clickRoads_.answerFor(click));
        }
    } else if (placeRoads_.start()) {
        context_.orders->placeOrder(order, placeRoads_.answerFor());
    }
}

void ChartTradingController::placeOrderAtPrice(const Order& templateOrder) {
    assertOnMainThread();
    // Tested before the builder is written, so an open question keeps the order it describes.
    if (asking_) {
        return;
    }
    MarketOperationsBuilder& order = *builder();
    // The template gives type, side and prices; quantity, time in force and the protective prices
    // stay as the column has them.
    order.clientPanelID = outPanelID;
    order.orderType = templateOrder.orderType;
    order.side = templateOrder.operationType;
    order.price = templateOrder.price();
    if (templateOrder.price2()) {
        order.price2 = templateOrder.price2();
    }
    placeOrder();
}

std::optional<ProductType> ChartTradingController::quickTradingProductType() const {
    // The choice of product type in the column counts while the column is visible; hidden, it
    // gives way to general.
    return isVisible() ? builder()->productType : ProductType::general;
}

// atBid chooses the quote and side the direction, so the four limit buttons are the four
// combinations. With a bid of 99 and an ask of 100, addBid buys at 99, buyAsk buys at 100, sellBid
// sells at 99 and addAsk sells at 100. For a market order atBid has no effect, as placeOrder finds
// the price.
void ChartTradingController::placeFromButton(OrderType type, MarketOperationType side, bool atBid) {
    // The second press of a double click finds the first order on its road.
    if (asking_ || placeRoads_.isOnRoad() || refusedAfterSessionEnd()) {
        return;
    }
    // The guards above come before the first write, so a press refused there leaves the builder
    // unchanged.
    MarketOperationsBuilder& order = *builder();
    order.clientPanelID = innerPanelID;
    order.orderType = type;
    order.side = side;
    if (type == OrderType::limit) {
        if (!order.symbolID) {
            return;
        }
        const auto symbol = context_.lookups.symbol(*order.symbolID);
        const auto account = context_.lookups.account(order.accountID);
        if (!symbol || !account) {
            return;
        }
        // The side passed is that of the quote and not of the order: a seller's price is the bid,
        // a buyer's the ask.
        const auto price = OrderPlacementQuestion::sidePrice(
            *symbol, account->accountID, atBid ? MarketOperationType::sell : MarketOperationType::buy);
        if (!price) {
            inform(localized("alert.noMarketPrice"));
            return;
        }
        order.price = *price;
    }
    placeOrder(true);
}

void ChartTradingController::addBidAction() {
    placeFromButton(OrderType::limit, MarketOperationType::buy, true);
}
void ChartTradingController::buyAskAction() {
    placeFromButton(OrderType::limit, MarketOperationType::buy, false);
}
void ChartTradingController::sellBidAction() {
    placeFromButton(OrderType::limit, MarketOperationType::sell, true);
}
void ChartTradingController::addAskAction() {
    placeFromButton(OrderType::limit, MarketOperationType::sell, false);
}
void ChartTradingController::placeMarketOrder(MarketOperationType side) {
    placeFromButton(OrderType::market, side, false);
}

// ---- Buttons

void ChartTradingController::connectButtons() {
    // Four limit and five hot actions are member functions without arguments and fit a table; the
    // two market buttons are connected below because their action takes a side.
    const std::pair<QAbstractButton*, void (ChartTradingController::*)()> actions[] = {
        {addBidButton, &ChartTradingController::addBidAction},
        {buyAskButton, &ChartTradingController::buyAskAction},
        {sellBidButton, &ChartTradingController::sellBidAction},
        {addAskButton, &ChartTradingController::addAskAction},
        {closeButton, &ChartTradingController::closeAllPositions},
        {reverseButton, &ChartTradingController::reversePositions},
        {cancelBuyButton, &ChartTradingController::cancelBuy},
        {cancelSellButton, &ChartTradingController::cancelSell},
        {cancelAllButton, &ChartTradingController::cancelAll},
    };
    for (const auto& [button, action] : actions) {
        connect(button, &QAbstractButton::clicked, this, [this, action = action] { (this->*action)(); });
    }
    connect(buyMarketButton, &QAbstractButton::clicked, this,
            [this] { placeMarketOrder(MarketOperationType::buy); });
    connect(sellMarketButton, &QAbstractButton::clicked, this,
            [this] { placeMarketOrder(MarketOperationType::sell); });
    DoubleClickGuard::install({addBidButton, buyAskButton, buyMarketButton, sellMarketButton, sellBidButton,
                               addAskButton, closeButton, reverseButton, cancelBuyButton, cancelSellButton,
                               cancelAllButton});
}

std::vector<Position> ChartTradingController::matchingPositions() const {
    // The result holds copies, so later changes in the cache do not alter the list a question is
    // about. innerPanelID marks them as the column's own action, and sorting by ID makes the order
    // of sending independent of the dictionary's.
    std::vector<Position> found;
    const MarketOperationsBuilder& order = *builder();
    const std::shared_ptr<const DataCache> cache = order.environment().dataCache();
    if (!order.symbolID || !cache) {
        return found;
    }
    for (const auto& position : cache->positionsDictionary.allValues()) {
        if (position && position->accountID == order.accountID &&
            sameTradable(position->symbolID, *order.symbolID)) {
            found.push_back(*position);
            found.back().clientPanelID = innerPanelID;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Position& a, const Position& b) { return a.positionID < b.positionID; });
    return found;
}

std::vector<Order> ChartTradingController::matchingOrders(std::optional<MarketOperationType> side) const {
    std::vector<Order> found;
    const MarketOperationsBuilder& order = *builder();
    const std::shared_ptr<const DataCache> cache = order.environment().dataCache();
    if (!order.symbolID || !cache) {
        return found;
    }
    for (const auto& working : cache->ordersDictionary.allValues()) {
        if (!working || working->accountID != order.accountID ||
            !sameTradable(working->symbolID, *order.symbolID)) {
            continue;
        }
        // Without a side both kinds pass. For buy an order that is not a buy is skipped, for sell
        // one that is not a sell.
        if (side && (*side == MarketOperationType::buy ? !working->isBuy() : !working->isSell())) {
            continue;
        }
        found.push_back(*working);
        found.back().clientPanelID = innerPanelID;
    }
    std::sort(found.begin(), found.end(),
              [](const Order& a, const Order& b) { return a.orderID < b.orderID; });
    return found;
}

bool ChartTradingController::confirmHotAction(bool askFirst, const char* key, std::size_t count) {
    // With the confirmation off the answer is yes without a box.
    if (!askFirst) {
        return true;
    }
    const MarketOperationsBuilder& order = *builder();
    const auto account = context_.lookups.account(order.accountID);
    const auto symbol = order.symbolID ? context_.lookups.symbol(*order.symbolID) : nullptr;
    // The count, the instrument and the account in the text's %1, %2 and %3.
    QString text = chartTradingText(localized(key));
    // An instrument without a short name appears under its full symbol name; a missing instrument
    // or account leaves its place in the text empty.
    text.replace(QStringLiteral("%1"), QString::number(count))
        .replace(QStringLiteral("%2"),
                 symbol ? chartTradingText(symbol->name().empty() ? symbol->fullSymbolName() : symbol->name())
                        : QString())
        .replace(QStringLiteral("%3"), account ? chartTradingText(account->name) : QString());
    Alert& alert = newQuestion();
    alert.setMessage(text);
    return ask(alert);
}

// Close, reverse and cancel share a plan: collect the matching items, drop those already out, ask
// with the remaining count, then send. The list is fixed before the question, so what the user
// agreed to is what is sent, less the items whose road cannot start.
void ChartTradingController::closeAllPositions() {
    assertOnMainThread();
    if (asking_ || refusedAfterSessionEnd()) {
        return;
    }
    std::vector<Position> positions = matchingPositions();
    dropThoseOnRoads(positions, positionRoads_, positionKey);
    if (positions.empty()) {
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    const QPointer<ChartTradingController> self(this);
    if (!confirmHotAction(current && current->confirmPositionClosing, "simpleOE.confirm.closeAll",
                          positions.size()) ||
        !self) {
        return;
    }
    if (const std::shared_ptr<PanelOrderCommands> orders = context_.orders) {
        // sendOnRoads calls the lambda before it returns, so capturing by reference is enough
        // here.
        sendOnRoads(positionRoads_, std::move(positions), positionKey,
                    [&](std::vector<Position> taken, TradeAnswersHandler answers) {
                        orders->closePositionList(std::move(taken), innerPanelID, std::move(answers));
                    });
    }
}

void ChartTradingController::reversePositions() {
    assertOnMainThread();
    if (asking_ || refusedAfterSessionEnd()) {
        return;
    }
    std::vector<Position> positions = matchingPositions();
    // Uses the same roads as closing, so a position whose close is out is dropped here, and the
    // other way round. The confirmation setting for closing governs the reversal as well.
    dropThoseOnRoads(positions, positionRoads_, positionKey);
    if (positions.empty()) {
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    const QPointer<ChartTradingController> self(this);
    if (!confirmHotAction(current && current->confirmPositionClosing, "chart.tradePanel.confirm.reverse",
                          positions.size()) ||
        !self) {
        return;
    }
    if (const std::shared_ptr<PanelOrderCommands> orders = context_.orders) {
        sendOnRoads(positionRoads_, std::move(positions), positionKey,
                    [&](std::vector<Position> taken, TradeAnswersHandler answers) {
                        orders->reversePositionList(std::move(taken), innerPanelID, std::move(answers));
                    });
    }
}

void ChartTradingController::cancelMatching(std::optional<MarketOperationType> side) {
    assertOnMainThread();
    if (asking_ || refusedAfterSessionEnd()) {
        return;
    }
    std::vector<Order> orders = matchingOrders(side);
    // These roads are shared with sendCancels, so an order whose cancel was asked for on the chart
    // is not cancelled again by a button.
    dropThoseOnRoads(orders, orderRoads_, orderKey);
    if (orders.empty()) {
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    const QPointer<ChartTradingController> self(this);
    if (!confirmHotAction(current && current->confirmOrderCancelation, "simpleOE.confirm.cancelAll",
                          orders.size()) ||
        !self) {
        return;
    }
    if (const std::shared_ptr<PanelOrderCommands> commands = context_.orders) {
        sendOnRoads(orderRoads_, std::move(orders), orderKey,
                    [&](std::vector<Order> taken, TradeAnswersHandler answers) {
                        commands->cancelOrderList(std::move(taken), innerPanelID, std::move(answers));
                    });
    }
}

void ChartTradingController::cancelBuy() { cancelMatching(MarketOperationType::buy); }
void ChartTradingController::cancelSell() { cancelMatching(MarketOperationType::sell); }
void ChartTradingController::cancelAll() { cancelMatching(std::nullopt); }

// ---- Orders

void ChartTradingController::modifyOrders(std::vector<Order> orders) {
    assertOnMainThread();
    if (orders.empty()) {
        return;
    }
    // While a box is open the change is given up, and the refusal notification lets the chart put
    // the dragged lines back.
    if (asking_) {
        postRefuseNotifications(StoreNotification::orderActionInnerRefuse(), orders);
        return;
    }
    std::optional<std::string> warning;
    // The loop stops at the first order with a warning, whose text stands for the whole list.
    for (const Order& order : orders) {
        warning = Validator::limitPriceWarning(order.symbol().get(), order.operationType, order.orderType,
                                               order.price().doubleValue());
        if (warning) {
            break;
        }
    }
    const std::shared_ptr<Settings> current = settings();
    const bool confirmSetting = current && current->confirmModifications;
    const bool warnAggressive = current && current->warnIfAggressiveOrder;
    const Order* single = orders.size() == 1 ? &orders.front() : nullptr;
    const bool aggressive = single && warnAggressive && single->hasAggressivePriceWarning();
    const bool confirm = confirmSetting || (single && single->hasSurveillanceWarning()) || aggressive;
    if (!confirm && !warning) {
        sendModifyOrders(std::move(orders));
        return;
    }
    std::optional<MarketOperationUtils::Confirmation> text;
    if (confirm && single) {
        // An order that cannot be described is not sent, and its line goes
        // back at once.
        const auto symbol = single->symbolID ? context_.lookups.symbol(*single->symbolID) : nullptr;
        const auto account = context_.lookups.account(single->accountID);
        if (!symbol || !account) {
            postRefuseNotifications(StoreNotification::orderActionInnerRefuse(), orders);
            return;
        }
        // A builder of its own serves the text; the column's builder, with the order being
        // prepared, is not touched.
        MarketOperationsBuilder described = chartQuestionBuilder(builder()->environment(), *single);
        text = MarketOperationUtils::orderConfirmationText(described, *symbol, *account, OrderAction::modify,
                                                           true);
    }
    Alert& alert = newQuestion();
    if (confirm) {
        if (text) {
            alert.setMessage(chartTradingText(text->message));
            alert.setTitle(chartTradingText(text->title));
        } else {
            alert.setTitle(chartTradingCountTitle("alert.confirmation.modifyOrders", orders.size()));
        }
        // Only the aggressive price of the one order asks: the do-not-ask box
        // would not apply.
        offerDoNotAsk(alert, kChartModificationsKey, !(single && !confirmSetting && aggressive));
    }
    // When the warning alone led here, title, message and the do-not-ask key are left as
    // newQuestion made them.
    if (warning) {
        alert.setSecondMessages({chartTradingText(*warning)});
    }
    const QPointer<ChartTradingController> self(this);
    if (!ask(alert)) {
        // ask returns false in both cases, so the pointer tells a refusal, where the lines go
        // back, from a column that has gone.
        if (self) {
            postRefuseNotifications(StoreNotification::orderActionInnerRefuse(), orders);
        }
        return;
    }
    // Sent once the box has closed, while the column still exists.
    MainQueue::async([self, orders = std::move(orders)]() mutable {
        if (self) {
            self->sendModifyOrders(std::move(orders));
        }
    });
}

// One refused order does not hold up the others. A refusal is posted as it occurs, but the user
// gets a single box after the loop, with the first text: of five changed orders with two refused
// by the rules, three go out and one message appears.
void ChartTradingController::sendModifyOrders(std::vector<Order> orders) {
    forEachWithPanelID(orders);
    std::optional<std::string> refusal;
    for (Order& order : orders) {
        sendModifyOrder(std::move(order), refusal);
    }
    if (refusal) {
        inform(*refusal);
    }
}

void ChartTradingController::sendModifyOrder(Order order, std::optional<std::string>& refusal) {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // The cached order is the measure: an order that has left the cache, or that does not differ
    // from the cached one, is not sent. Its line is put back without a message, as no rule was
    // broken.
    const std::shared_ptr<const Order> stored =
        cache ? cache->ordersDictionary.valueForKey(order.orderID).value_or(nullptr) : nullptr;
    if (!stored || !order.isModified(stored.get())) {
        postRefuseNotification(StoreNotification::orderActionInnerRefuse(), chartRefusedItem(order));
        return;
    }
    // Checked again at send time: the rules may have changed since the question.
    if (auto refused = Validator::checkModifyOrder(*TradingContext::of(order), order, true)) {
        postRefuseNotification(StoreNotification::orderActionInnerRefuse(), chartRefusedItem(order));
        if (!refusal) {
            refusal = std::move(refused);
        }
        return;
    }
    // On a road, as a cancel is: a refusal is told where the change was
    // asked. A change made while the order's last change is out still goes
    // (a second drag of its line), told then in the notice only.
    if (context_.orders) {
        const bool onRoad = modifyRoads_.start(order.orderID);
        context_.orders->modifyOrder(order,
                                     onRoad ? modifyRoads_.answerFor(order.orderID) : TradeAnswerHandler{});
    }
}

void ChartTradingController::cancelOrders(std::vector<Order> orders) {
    assertOnMainThread();
    if (orders.empty()) {
        return;
    }
    if (asking_) {
        postRefuseNotifications(StoreNotification::orderActionInnerRefuse(), orders);
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    // Without settings, or with the confirmation off, the cancels go out at once.
    if (!current || !current->confirmOrderCancelation) {
        sendCancels(std::move(orders));
        return;
    }
    std::optional<MarketOperationUtils::Confirmation> text;
    // A single order is described in full, which needs its account and instrument; without them
    // there is neither a question nor a cancel. A list is asked about by its count.
    if (orders.size() == 1) {
        Order& order = orders.front();
        order.clientPanelID = outPanelID;
        const auto account = context_.lookups.account(order.accountID);
        if (!account) {
            postRefuseNotification(StoreNotification::orderActionInnerRefuse(), chartRefusedItem(order));
            return;
        }
        if (!order.symbolID) {
            return;
        }
        const auto symbol = context_.lookups.symbol(*order.symbolID);
        if (!symbol) {
            postRefuseNotification(StoreNotification::orderActionInnerRefuse(), chartRefusedItem(order));
            return;
        }
        MarketOperationsBuilder described = chartQuestionBuilder(builder()->environment(), order);
        text = MarketOperationUtils::orderConfirmationText(described, *symbol, *account, OrderAction::cancel,
                                                           false);
    }
    Alert& alert = newQuestion();
    if (text) {
        alert.setMessage(chartTradingText(text->message));
        alert.setTitle(chartTradingText(text->title));
    } else {
        alert.setTitle(chartTradingCountTitle("alert.confirmation.cancelOrders", orders.size()));
    }
    offerDoNotAsk(alert, kChartCancelationKey);
    const QPointer<ChartTradingController> self(this);
    const bool accepted = ask(alert);
    // First the pointer, then the answer: a refusal has to be posted through the column.
    if (!self) {
        return;
    }
    if (!accepted) {
        postRefuseNotifications(StoreNotification::orderActionInnerRefuse(), orders);
        return;
    }
    sendCancels(std::move(orders));
}

void ChartTradingController::sendCancels(std::vector<Order> orders) {
    forEachWithPanelID(orders);
    std::optional<std::string> refusal;
    std::vector<Order> sent;
    for (Order& order : orders) {
        // Checked order by order, so one that may not be cancelled does not stop the rest. The
        // first refusal text is kept and shown once after the loop.
        if (auto refused = Validator::checkCancelOrder(*TradingContext::of(order), order, true)) {
            postRefuseNotification(StoreNotification::orderActionInnerRefuse(), chartRefusedItem(order));
            if (!refusal) {
                refusal = std::move(refused);
            }
            continue;
        }
        sent.push_back(std::move(order));
    }
    // On their roads: the platform's refusal is told where it was asked (the
    // host's line, or a box), and a cancel still out is not sent twice.
    if (const std::shared_ptr<PanelOrderCommands> commands = context_.orders; !sent.empty() && commands) {
        sendOnRoads(orderRoads_, std::move(sent), orderKey,
                    [&](std::vector<Order> taken, TradeAnswersHandler answers) {
                        commands->cancelOrderList(std::move(taken), outPanelID, std::move(answers));
                    });
    }
    // Told after sending, because inform opens a modal box and the cancels should not wait for it.
    if (refusal) {
        inform(*refusal);
    }
}

// ---- Positions

void ChartTradingController::modifyPosition(const Position& position) {
    assertOnMainThread();
    if (asking_) {
        postRefuseNotification(StoreNotification::positionActionInnerRefuse(), chartRefusedItem(position));
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    if (!current || !current->confirmModifications) {
        sendModifyPosition(position);
        return;
    }
    if (!position.symbolID) {
        return;
    }
    const auto symbol = context_.lookups.symbol(*position.symbolID);
    const auto account = context_.lookups.account(position.accountID);
    if (!symbol || !account) {
        return;
    }
    MarketOperationsBuilder described = MarketOperationsBuilder::initWithPosition(
        builder()->environment(), std::make_shared<const Position>(position), true);
    const auto text =
        MarketOperationUtils::positionConfirmationText(described, *symbol, *account, PositionAction::modify);
    Alert& alert = newQuestion();
    alert.setMessage(chartTradingText(text.message));
    alert.setTitle(chartTradingText(text.title));
    offerDoNotAsk(alert, kChartModificationsKey);
    const QPointer<ChartTradingController> self(this);
    if (!ask(alert)) {
        if (self) {
            postRefuseNotification(StoreNotification::positionActionInnerRefuse(),
                                   chartRefusedItem(position));
        }
        return;
    }
    // The position is copied into the queued call, since the caller's reference may be gone when
    // it runs.
    MainQueue::async([self, position] {
        if (self) {
            self->sendModifyPosition(position);
        }
    });
}

void ChartTradingController::sendModifyPosition(Position position) {
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // The cache must still know the position; one closed in the meantime is refused without a
    // message.
    const std::shared_ptr<const Position> stored =
        cache ? cache->positionsDictionary.valueForKey(position.positionID).value_or(nullptr) : nullptr;
    if (!stored) {
        postRefuseNotification(StoreNotification::positionActionInnerRefuse(), chartRefusedItem(position));
        return;
    }
    position.clientPanelID = outPanelID;
    // Time may have passed in the question, so the rules are checked against the present state.
    // The refusal is posted before inform, whose box is modal, so the line need not wait for OK.
    if (auto refusal = Validator::checkModifyPosition(*TradingContext::of(position), position, true)) {
        postRefuseNotification(StoreNotification::positionActionInnerRefuse(), chartRefusedItem(position));
        inform(*refusal);
        return;
    }
    if (context_.orders) {
        context_.orders->modifyPosition(position);
    }
    // Reported after the command has been handed over, without waiting for its answer.
    if (context_.trading.addPositionModifyEvent) {
        context_.trading.addPositionModifyEvent(position);
    }
}

void ChartTradingController::closePositions(std::vector<Position> positions) {
    assertOnMainThread();
    if (positions.empty()) {
        return;
    }
    if (asking_) {
        postRefuseNotifications(StoreNotification::positionActionInnerRefuse(), positions);
        return;
    }
    const std::shared_ptr<Settings> current = settings();
    if (!current || !current->confirmPositionClosing) {
        sendCloses(std::move(positions));
        return;
    }
    std::optional<MarketOperationUtils::Confirmation> text;
    QString errorText;
    // One position is described in full and its quantity checked; a list gets a title with the
    // count and no quantity check.
    if (positions.size() == 1) {
        Position& position = positions.front();
        position.clientPanelID = outPanelID;
        const auto account = context_.lookups.account(position.accountID);
        if (!account || !position.symbolID) {
            return;
        }
        const auto symbol = context_.lookups.symbol(*position.symbolID);
        if (!symbol) {
            return;
        }
        MarketOperationsBuilder described = MarketOperationsBuilder::initWithPosition(
            builder()->environment(), std::make_shared<const Position>(position), false);
        text = MarketOperationUtils::positionConfirmationText(described, *symbol, *account,
                                                              PositionAction::close);
        // The quantity to close against the account's limits: an error
        // always shows, a warning while the settings ask for it.
        const std::optional<std::string> locale = FormattingSettings::installedNumberLocale();
        // The quantity is written and read back under the same locale; a different one could take
        // a decimal comma for a thousands separator.
        const std::string quantity = position.amountText(true, locale, false);
        const std::string localeText = locale.value_or(std::string());
        const auto check =
            Validator::validateQuantityText(*symbol, *account, quantity, true, std::nullopt, localeText);
        if (const auto problem =
                Validator::numericValueError(*symbol, *account, quantity, true, std::nullopt, localeText)) {
            // validateQuantityText supplies the code, numericValueError the text. With the code
            // greaterThanMaxWarning the text shows if the setting is on; with another code it
            // shows whatever the setting.
            const bool isError = check.code != Validator::greaterThanMaxWarning;
            if (isError || current->warnIfQtyToCloseMoreMaxLot) {
                errorText = chartTradingText(*problem);
            }
        }
    }
    Alert& alert = newQuestion();
    if (text) {
        alert.setMessage(chartTradingText(text->message));
        alert.setTitle(chartTradingText(text->title));
        alert.setErrorText(errorText);
    } else {
        alert.setTitle(chartTradingCountTitle("alert.confirmation.closePositions", positions.size()));
    }
    offerDoNotAsk(alert, kChartClosingKey);
    const QPointer<ChartTradingController> self(this);
    const bool accepted = ask(alert);
    if (!self) {
        return;
    }
    if (!accepted) {
        postRefuseNotifications(StoreNotification::positionActionInnerRefuse(), positions);
        return;
    }
    sendCloses(std::move(positions));
}

void ChartTradingController::sendCloses(std::vector<Position> positions) {
    forEachWithPanelID(positions);
    std::optional<std::string> refusal;
    std::vector<Position> sent;
    for (Position& position : positions) {
        // A refused position is posted and left out; the others go in one list, and the first
        // refusal text is told after they are sent.
        if (auto refused = Validator::checkClosePosition(*TradingContext::of(position), position, true)) {
            postRefuseNotification(StoreNotification::positionActionInnerRefuse(),
                                   chartRefusedItem(position));
            if (!refusal) {
                refusal = std::move(refused);
            }
            continue;
        }
        sent.push_back(std::move(position));
    }
    if (!sent.empty() && context_.orders) {
        context_.orders->closePositionList(std::move(sent), outPanelID);
    }
    if (refusal) {
        inform(*refusal);
    }
}

// ---- Price alerts

void ChartTradingController::removeAlort(const AlortModel& alort) {
    assertOnMainThread();
    // A shared copy serves the refusal notification, which may be read after the caller's object
    // has gone.
    const auto model = std::make_shared<const AlortModel>(alort);
    const auto refuse = [this, model] {
        postRefuseNotification(SessionNotification::alertActionInnerRefuse(), NotificationPointer(model));
    };
    if (asking_) {
        refuse();
        return;
    }
    // The command is copied out of the context, so that the queued deletion below does not need
    // the column.
    const auto command = context_.alorts.command;
    const std::shared_ptr<Settings> current = settings();
    if (!current || !current->confirmAlortRemoving) {
        if (command) {
            command(alort.alortID, AlortCommand::delete_);
        }
        return;
    }
    Alert& alert = newQuestion();
    alert.setMessage(QString());
    alert.setTitle(chartTradingText(localized("alert.confirmation.cancelAlert")));
    offerDoNotAsk(alert, kChartAlortRemovingKey);
    const QPointer<ChartTradingController> self(this);
    if (!ask(alert)) {
        // The refusal needs the column, because it is posted through the column's context.
        if (self) {
            refuse();
        }
        return;
    }
    // Deleted once the box has closed, also when the column has gone since.
    MainQueue::async([command, alortID = alort.alortID] {
        if (command) {
            command(alortID, AlortCommand::delete_);
        }
    });
}

void ChartTradingController::editAlort(const AlortModel& alort) {
    assertOnMainThread();
    // An editor is not opened over a question.
    if (asking_) {
        return;
    }
    if (context_.alorts.openEditor) {
        context_.alorts.openEditor(alort, PanelContext::Alorts::EditorType::edit);
    }
}

void ChartTradingController::createAlort(const AlortModel& alort) {
    assertOnMainThread();
    // Creating asks no question here, so asking_ is not tested; without a handler in the context
    // nothing happens.
    if (context_.alorts.create) {
        context_.alorts.create(alort);
    }
}

void ChartTradingController::modifyAlort(const AlortModel& alort) {
    assertOnMainThread();
    // Goes out at once as a replacement, without a question or a refusal notification.
    if (context_.alorts.replace) {
        context_.alorts.replace(alort);
    }
}

} // namespace quantelo
