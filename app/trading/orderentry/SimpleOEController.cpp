/*
 * Runs a compact order entry form: it lays the order's rows out in three columns and turns presses
 * of buy, sell, close all and cancel all into orders, closes and cancels. The order being edited
 * lives in a shared MarketOperationsBuilder, which the rows, the checks and the sending code read
 * through builder(). Quotes, setting changes and store notifications lead to a rebuild of the
 * rows, a validation pass or both, and validation decides the buttons' error texts and enabled
 * state. A press goes through the not-live check, a confirmation where one is asked for, and
 * roads_, which keeps a second request from going out before the first is answered. Quotes are
 * subscribed and the panel's notifications observed while the control is shown, so showing and
 * hiding must stay paired.
 */
#include "trading/orderentry/SimpleOEController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/buttons/DoubleClickGuard.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/views/LabelWithViewStack.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/NotLiveBanner.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/OrderPlacementQuestion.h"
#include "trading/Position.h"
#include "trading/RiskPlan.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/QuoteFrameCoalescer.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

QString simpleText(const std::string& text) { return QString::fromStdString(text); }

// The same instrument: route and tradable id.
bool sameTradedInstrument(const std::optional<SymbolID>& a, const SymbolID& b) {
    // An empty first ID matches nothing, so an order or position without an instrument is left out
    // of the close and cancel lists.
    return a && a->routeID() == b.routeID() && a->tradableID() == b.tradableID();
}

} // namespace

// The rows' requests, held weakly by the form builder.
class SimpleOEController::Relay : public MainDynBuilderDelegate {
public:
    explicit Relay(SimpleOEController* control) : control_(control) {}
    void rebuildProperties(bool resetPrices) override {
        // The focus chain is rebuilt after the rows, because the rebuild replaces the widgets the
        // chain was made of.
        if (control_) {
            control_->rebuildControls(resetPrices);
            control_->refreshFocusChain();
        }
    }
    void validate(ValidationLevel level) override {
        if (control_) {
            control_->validate(level);
        }
    }

private:
    // Becomes null when the control is destroyed, so a request that arrives later does nothing
    // instead of reaching a dead object.
    QPointer<SimpleOEController> control_;
};

// The quote store's listener: a level 1 quote moves to the main thread,
// where the control, if it is still there, handles it.
class SimpleOEController::Listener : public IQuoteListener {
public:
    // Made on the main thread with the control.
    explicit Listener(SimpleOEController* control)
        : quotes_([control = QPointer<SimpleOEController>(control)](const QuoteSnapshot&) {
              // The quote itself is not passed on: handleQuote works from the builder's current
              // state, so dropping the earlier quotes of a burst loses nothing here.
              if (control) {
                  control->handleQuote();
              }
          }) {}
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override {
        // The same listener is also registered for level 3, but those quotes stop here; a level 1
        // quote alone leads to validation.
        if (type == KXSubscriptionType::quoteLevel1) {
            quotes_.offer(quote);
        }
    }

private:
    // A burst of quotes is handled once a frame.
    QuoteFrameCoalescer quotes_;
};

// Turns the panel's order commands into plain functions. Each one holds its own shared pointer, so
// the commands live as long as the services do. Without commands in the context the functions stay
// empty, which is why the actions test them before a call. The check and alert hooks are not
// filled here, so the control then uses Validator and the alert's own dialog.
SimpleOEController::Services SimpleOEController::servicesOf(const PanelContext& context) {
    Services services;
    if (const std::shared_ptr<PanelOrderCommands> orders = context.orders) {
        services.placeOrder = [orders](const Order& order, TradeAnswerHandler answer) {
            orders->placeOrder(order, std::move(answer));
        };
        services.cancelOrders = [orders](std::vector<Order> list, KXPanelId panel,
                                         TradeAnswersHandler answers) {
            orders->cancelOrderList(std::move(list), panel, std::move(answers));
        };
        services.closePositions = [orders](std::vector<Position> list, KXPanelId panel,
                                           TradeAnswersHandler answers) {
            orders->closePositionList(std::move(list), panel, std::move(answers));
        };
        services.isRepeatOfLastSentOrder = [orders](std::int64_t seconds, const Order& order) {
            return orders->isRepeatOfLastSentOrder(seconds, order);
        };
    }
    return services;
}

SimpleOEController::SimpleOEController(const PanelContext& context,
                                       std::shared_ptr<MarketOperationsBuilder> builder, Services services,
                                       QWidget* parent)
    : QWidget(parent), context_(context), services_(std::move(services)), center_(context.notifications),
      relay_(std::make_shared<Relay>(this)), listener_(std::make_shared<Listener>(this)),
      dpBuilder_(
          std::make_shared<MainDynBuilder>(std::move(builder), Qt::Vertical, MainDynBuilderPanel::simpleOE)),
      roads_([this](std::int64_t, const TradeAnswer& answer) {
          // The key of the answer is ignored: one line serves all requests, so after a bulk close
          // the line shows the outcome of whichever answer came last. An accepted answer clears
          // and hides it.
          messageLine->setText(answer.isAccepted() ? QString() : simpleText(answer.text));
          messageLine->setHidden(answer.isAccepted());
      }) {
    dpBuilder_->setDelegate(relay_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    auto* stacks = new QHBoxLayout;
    stacks->setSpacing(6);
    // Fills areas_ with nine layouts, three per column, in the order rebuildControls counts on:
    // index = container * 3 + area. The centre area of the second column is 1 * 3 + 1 = 4.
    for (QWidget** container : {&stackContainer1, &stackContainer2, &stackContainer3}) {
        *container = new QWidget(this);
        auto* areas = new QVBoxLayout(*container);
        areas->setContentsMargins(0, 0, 0, 0);
        areas->setSpacing(0);
        // Top, centre and bottom areas; rows of one area keep their order.
        for (int area = 0; area < 3; ++area) {
            auto* rows = new QVBoxLayout;
            rows->setSpacing(0);
            areas->addLayout(rows);
            areas_.push_back(rows);
            // A stretch after the top and the centre area, none after the bottom one, pushes the
            // first rows up and the last rows down when the column has height to spare.
            if (area < 2) {
                areas->addStretch(1);
            }
        }
        stacks->addWidget(*container, 1, Qt::AlignTop);
    }
    column->addLayout(stacks);
    auto* buttons = new QHBoxLayout;
    leftButton = new QLTradeButton(this);
    rightButton = new QLTradeButton(this);
    closeAllButton = new QLButton(this);
    cancelAllButton = new QLButton(this);
    cancelAllButton->setAccessibleName(QStringLiteral("simpleOECancelAllBtnID"));
    closeAllButton->setAccessibleName(QStringLiteral("simpleOECloseAllBtnID"));
    leftButton->setAccessibleName(QStringLiteral("simpleOELeftBtnID"));
    rightButton->setAccessibleName(QStringLiteral("simpleOErightBtnID"));
    for (QLButton* button : {static_cast<QLButton*>(leftButton), static_cast<QLButton*>(rightButton),
                             closeAllButton, cancelAllButton}) {
        button->setFixedHeight(20);
        // Return on a focused button comes back here as "enterPressed".
        button->setNotifications(center_);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    messageLine = new QLabel(this);
    messageLine->setObjectName(QStringLiteral("simpleOEMessageLine"));
    messageLine->setWordWrap(true);
    messageLine->setAlignment(Qt::AlignCenter);
    messageLine->setHidden(true);
    column->addWidget(messageLine);
    connect(leftButton, &QAbstractButton::clicked, this, [this] { buySellAction(leftButton); });
    connect(rightButton, &QAbstractButton::clicked, this, [this] { buySellAction(rightButton); });
    connect(closeAllButton, &QAbstractButton::clicked, this, [this] { closeAllAction(); });
    connect(cancelAllButton, &QAbstractButton::clicked, this, [this] { cancelAllAction(); });
    DoubleClickGuard::install({leftButton, rightButton, closeAllButton, cancelAllButton});

    // The observers below hold a guarded pointer instead of a bare this, so a notification handled
    // after the control is gone is ignored.
    QPointer<SimpleOEController> self(this);
    themeObserver_ = observeColorTheme([self](const Notification&) {
        if (self) {
            self->applyThemeColors();
        }
    });
    // Needs messageLine, whose palette it changes, so it must come after the widgets are made.
    applyThemeColors();
    // This observer and the theme one are kept outside observers_, so they go on working while the
    // control is hidden: a new default time in force reaches the form even then.
    tifObserver_ = observe(center_, Settings::tifOffsetDidChangeNotification(), [self](const Notification&) {
        if (self) {
            self->builder()->applyDefaultTif();
            self->rebuildControls(false);
            self->refreshFocusChain();
        }
    });
    // The control is not visible yet, so this notes the instrument without subscribing to its
    // quotes; showEvent does that. The buttons follow, because applyButtonOrder ends with a
    // validation of the order the rows have just been built for.
    rebuildControls(false);
    applyButtonOrder();
}

SimpleOEController::~SimpleOEController() {
    stopObserving();
    // quotesOn_ is already false if the control was hidden first, so the quotes are not given up
    // twice.
    if (subscribedSymbolID && quotesOn_) {
        unsubscribe(*subscribedSymbolID);
    }
}

const std::shared_ptr<MarketOperationsBuilder>& SimpleOEController::builder() const {
    return dpBuilder_->marketOperationsBuilder();
}

// Keeps the order's own type while the cache offers it. Otherwise it takes the first of the
// offered set, which is its smallest value, and with no cache or nothing offered it falls back to
// general.
ProductType SimpleOEController::productType() const {
    const auto cache = builder()->environment().dataCache();
    const std::set<ProductType> offered =
        cache ? cache->availableProductTypes.get() : std::set<ProductType>{};
    if (offered.count(builder()->productType) > 0) {
        return builder()->productType;
    }
    return offered.empty() ? ProductType::general : *offered.begin();
}

// Buy is on the left unless the setting reverses the two. The setting is read again on each call,
// so the same side can move to the other button between calls; applyButtonOrder must then run to
// move the style, text and error with it.
QLTradeButton* SimpleOEController::buyButton() const {
    const auto settings = builder()->environment().settings;
    return settings && settings->reversButtonsOrders ? rightButton : leftButton;
}

QLTradeButton* SimpleOEController::sellButton() const {
    // Derived from buyButton so that the two sides can't end up on one button.
    return buyButton() == leftButton ? rightButton : leftButton;
}

void SimpleOEController::refreshFocusChain() {
    if (delegate) {
        delegate->rebuildFocusChain();
    }
}

// ---- Rows

void SimpleOEController::subscribe(const SymbolID& symbolID) {
    if (context_.quotes) {
        // Both levels use the one listener object, and unsubscribe must name the same pairs of
        // level and listener.
        context_.quotes->subscribe(KXSubscriptionType::quoteLevel1, symbolID, listener_);
        context_.quotes->subscribe(KXSubscriptionType::quoteLevel3, symbolID, listener_);
    }
}

void SimpleOEController::unsubscribe(const SymbolID& symbolID) {
    if (context_.quotes) {
        context_.quotes->unsubscribe(KXSubscriptionType::quoteLevel1, symbolID, listener_);
        context_.quotes->unsubscribe(KXSubscriptionType::quoteLevel3, symbolID, listener_);
    }
}

void SimpleOEController::applyThemeColors() {
    assertOnMainThread();
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.oeBackgroundColor());
    setPalette(palette);
    // A child widget paints its own Window colour only with this on; otherwise the parent's
    // background would show through.
    setAutoFillBackground(true);
    QPalette message = messageLine->palette();
    message.setColor(QPalette::WindowText, colors.ecErrorTextColor());
    messageLine->setPalette(message);
}

// Brings the rows in line with the builder's order. The order of steps matters: the flags and the
// instrument change are settled first, then the new rows are built, then the old ones are retired,
// and heights and captions are set last from the new list of views. It does not validate or
// rebuild the focus chain; the callers do that where they need it.
void SimpleOEController::rebuildControls(bool updatePrices) {
    MarketOperationsBuilder& order = *builder();
    // If these are still set when the next level 1 quote comes, handleQuote rebuilds the rows once
    // more and clears them.
    order.needUpdatePriceToCurrentPrice = updatePrices;
    order.needUpdatePrice2ToCurrentPrice = updatePrices;
    // Two missing instruments count as the same, so a form that never had one does not reset its
    // quantity at each rebuild.
    const bool same = (!order.symbolID && !subscribedSymbolID) ||
                      (order.symbolID && subscribedSymbolID && *order.symbolID == *subscribedSymbolID);
    if (!same) {
        // The quotes move with the instrument (the previous one's are given up).
        if (subscribedSymbolID && quotesOn_) {
            unsubscribe(*subscribedSymbolID);
        }
        quotesOn_ = false;
        // While hidden the instrument is only recorded below with quotesOn_ false; showEvent finds
        // that state and subscribes.
        if (order.symbolID && isVisible()) {
            subscribe(*order.symbolID);
            quotesOn_ = true;
        }
        subscribedSymbolID = order.symbolID;
        // The quantity starts again from the new instrument's default.
        order.amount.reset();
    }
    // The old rows are held here until the new ones exist, then handed with their views to
    // replacedRows_. A rebuild can be asked for by one of these very rows through the relay, so
    // they are not simply destroyed in this method.
    MainDynBuilder::RowDictionary replaced = std::move(dynProperties);
    dynProperties = dpBuilder_->buildDynProperties(true, false);
    order.productType = productType();
    replacedRows_.retireRows(std::exchange(labelWIthStackViews, {}), std::move(replaced));
    // Where a row goes: container is the column from 0 to 2, area is 0 for top, 1 for centre and 2
    // for bottom.
    struct Place {
        PropertyType type;
        int container;
        int area;
    };
    // The order of entries matters where two share a place: quantity is added before price2 and
    // productType before leverage, so they stand in that order from top to bottom. A type missing
    // from this table is not shown, even if the builder makes a row for it.
    static const Place places[] = {
        {PropertyType::quantity, 0, 2},    {PropertyType::orderType, 1, 0}, {PropertyType::price2, 0, 2},
        {PropertyType::price, 1, 1},       {PropertyType::trStop, 1, 2},    {PropertyType::fullTif, 2, 0},
        {PropertyType::productType, 2, 2}, {PropertyType::leverage, 2, 2},
    };
    // The floor of 60 keeps rows usable when the column has not been given a real width: a column
    // 30 wide gives 60, one 140 wide gives 140.
    const double width = std::max(60, stackContainer1->width());
    for (const Place& place : places) {
        const auto found = dynProperties.find(place.type);
        if (found == dynProperties.end() || !found->second) {
            continue;
        }
        QWidget* const containers[] = {stackContainer1, stackContainer2, stackContainer3};
        QWidget* view =
            found->second->makeLabeledView(Qt::Vertical, width, width, containers[place.container]);
        if (view == nullptr) {
            continue;
        }
        areas_[static_cast<std::size_t>(place.container * 3 + place.area)]->addWidget(view);
        // updateHeights counts the rows of a column by this property, so a view added without it
        // would be counted in the first column.
        view->setProperty("simpleOEContainer", place.container);
        labelWIthStackViews.push_back(view);
    }
    updateHeights();
    for (QWidget* view : labelWIthStackViews) {
        // Only a titled row has a caption: an untitled row is its editor,
        // whose own labels (the order type's information icon) keep the
        // visibility their editor gives them.
        if (auto* titled = dynamic_cast<LabelWithViewStack*>(view); titled && titled->labelView()) {
            titled->labelView()->setHidden(hiddenTitles);
        }
    }
}

// Fixes each column's height as its number of rows times the height of one row, with or without a
// title. A column holding fullTif, productType and leverage gets three row heights, an empty one
// gets zero. It must run again after the rows or hiddenTitles change.
void SimpleOEController::updateHeights() {
    const double row = hiddenTitles ? cellHeight : cellWithTitleHeight;
    for (int index = 0; index < 3; ++index) {
        QWidget* container = index == 0 ? stackContainer1 : index == 1 ? stackContainer2 : stackContainer3;
        int count = 0;
        for (QWidget* view : labelWIthStackViews) {
            count += view->property("simpleOEContainer").toInt() == index ? 1 : 0;
        }
        container->setFixedHeight(static_cast<int>(row * count));
    }
}

// Reads back what updateHeights set: setFixedHeight stores the height as both the minimum and the
// maximum, so the maximum gives it.
int SimpleOEController::containerHeight(int index) const {
    const QWidget* container = index == 0 ? stackContainer1 : index == 1 ? stackContainer2 : stackContainer3;
    return container->height() > 0 && container->minimumHeight() == container->maximumHeight()
               ? container->maximumHeight()
               : container->maximumHeight();
}

// ---- Buttons

void SimpleOEController::applyButtonOrder() {
    buyButton()->setBuyStyle();
    buyButton()->setText(simpleText(localized("general.marketOperation.buy")));
    sellButton()->setSellStyle();
    sellButton()->setText(simpleText(localized("general.marketOperation.sell")));
    closeAllButton->setText(simpleText(localized("panels.positions.buttons.closeAll")));
    cancelAllButton->setText(simpleText(localized("panels.orders.buttons.CancelAllButton")));
    // The errors belong to a side, not to a button. If buy moves from left to right with the same
    // error text, setButtonError would see no change and return early, leaving the right button
    // without its tooltip and disabled state. Clearing both fields and both buttons makes the
    // validation below write them anew.
    buyError_.reset();
    sellError_.reset();
    for (QWidget* button : {static_cast<QWidget*>(leftButton), static_cast<QWidget*>(rightButton)}) {
        button->setEnabled(true);
        setButtonToolTip(*button, QString());
    }
    validate(ValidationLevel::level1);
}

void SimpleOEController::setButtonError(std::optional<std::string>& field, QWidget* button,
                                        std::optional<std::string> text) {
    // An unchanged text skips the tooltip and the enabled state, which spares work on each quote.
    // A change of notLive_, or of what there is to close or cancel, therefore doesn't show up
    // here; applyEnabled covers that.
    if (field == text) {
        return;
    }
    field = std::move(text);
    // While not live the button takes presses, drawn disabled, to say why.
    button->setEnabled(notLive_ || !field);
    setButtonToolTip(*button, field ? simpleText(*field) : QString());
}

void SimpleOEController::setBuyError(std::optional<std::string> text) {
    setButtonError(buyError_, buyButton(), std::move(text));
}
void SimpleOEController::setSellError(std::optional<std::string> text) {
    setButtonError(sellError_, sellButton(), std::move(text));
}
void SimpleOEController::setCloseAllError(std::optional<std::string> text) {
    setButtonError(closeAllError_, closeAllButton, std::move(text));
}
void SimpleOEController::setCancelAllError(std::optional<std::string> text) {
    setButtonError(cancelAllError_, cancelAllButton, std::move(text));
}

void SimpleOEController::setAllErrors(const std::string& text) {
    setCloseAllError(text);
    setCancelAllError(text);
    setBuyError(text);
    setSellError(text);
}

// Returns the reason the order is refused, or nothing if it may be placed. A check given in the
// services replaces the Validator's entirely.
std::optional<std::string> SimpleOEController::tradingCheck(const Order& order,
                                                            const Account* account) const {
    if (services_.tradingCheck) {
        return services_.tradingCheck(order, account);
    }
    return Validator::checkPlaceOrder(*TradingContext::of(order), order, account, true);
}

// Without an instrument in the form nothing matches, so close all and cancel all find an empty
// list instead of touching the whole account.
bool SimpleOEController::matches(std::int64_t accountID, const std::optional<SymbolID>& symbolID) const {
    const auto& order = *builder();
    return order.symbolID && accountID == order.accountID && sameTradedInstrument(symbolID, *order.symbolID);
}

// Returns copies, so a list taken before a confirmation does not change while the dialog is open
// and the cache moves on. Without a cache it is empty.
std::vector<Order> SimpleOEController::matchingOrders() const {
    std::vector<Order> found;
    if (const auto cache = builder()->environment().dataCache()) {
        for (const auto& order : cache->ordersDictionary.allValues()) {
            if (order && matches(order->accountID, order->symbolID)) {
                found.push_back(*order);
            }
        }
    }
    return found;
}

std::vector<Position> SimpleOEController::matchingPositions() const {
    std::vector<Position> found;
    if (const auto cache = builder()->environment().dataCache()) {
        for (const auto& position : cache->positionsDictionary.allValues()) {
            if (position && matches(position->accountID, position->symbolID)) {
                found.push_back(*position);
            }
        }
    }
    return found;
}

// Works in levels. Level 1 checks closing, cancelling and the order as a whole, then the prices of
// each side; level 2, used for quotes, repeats the side checks alone. A level 1 refusal is
// remembered in lastErrorLevel and blocks level 2 until a later pass lifts it: after such a
// refusal, incoming quotes leave its text on both buttons. Level 0 runs the side checks whatever
// was remembered.
void SimpleOEController::validate(ValidationLevel level) {
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    // Without an account or, below, an instrument there is nothing to check against, so all four
    // buttons take the same reason and the pass ends.
    if (!account) {
        setAllErrors(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!symbol) {
        setAllErrors(localized("alert_incorrect_symbol"));
        return;
    }
    bool formChecks = true;
    if (level == ValidationLevel::level1) {
        setCloseAllError(services_.closeCheck
                             ? services_.closeCheck(*symbol, *account)
                             : Validator::checkClose(*TradingContext::of(symbol.get()), symbol.get(),
                                                     account.get(), OptionExerciseStatus::empty, true));
        setCancelAllError(services_.cancelCheck ? services_.cancelCheck(*symbol, *account)
                                                : Validator::checkCancel(*TradingContext::of(symbol.get()),
                                                                         symbol.get(), account.get(), true));
        const auto made = order.makeOrder();
        // No order could be made from the form, so there is nothing for the trading check to judge
        // and the buy and sell texts stay as they were.
        if (!made) {
            formChecks = false;
        } else if (auto refusal = tradingCheck(*made, account.get())) {
            setBuyError(refusal);
            setSellError(refusal);
            lastErrorLevel = ValidationLevel::level1;
            formChecks = false;
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        formChecks = false;
    }
    if (formChecks) {
        // Each side's own checks on a copy of the order.
        std::optional<std::string> sideText[2];
        for (const MarketOperationType side : {MarketOperationType::buy, MarketOperationType::sell}) {
            // The side is set on a copy, so trying out both sides leaves the side of the shared
            // order as the user's last press set it.
            MarketOperationsBuilder copy = MarketOperationsBuilder::initCopy(order);
            copy.side = side;
            auto& text = sideText[side == MarketOperationType::buy ? 0 : 1];
            text = MarketOperationUtils::slPriceError(copy, *account, *symbol);
            // Later texts win: a take profit error replaces a stop loss one, and the first error
            // of the form itself replaces both. If all three exist, both buttons show the form's
            // error.
            if (auto tp = MarketOperationUtils::tpPriceError(copy, *account, *symbol)) {
                text = std::move(tp);
            }
            if (!order.errors.empty()) {
                text = order.errors.begin()->second;
            }
        }
        // One refused side is enough for level 2; the sides still keep separate texts, so sell may
        // stay enabled while buy is refused.
        lastErrorLevel = sideText[0] || sideText[1] ? ValidationLevel::level2 : ValidationLevel::level0;
        setBuyError(sideText[0]);
        setSellError(sideText[1]);
    }
    // Needed even if no text changed, since setButtonError then leaves the buttons alone, while
    // the positions and orders to act on may have come or gone.
    applyEnabled();

    const Instrument* instrument = symbol->instrument().get();
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    bool allowed = false;
    // A session that blocks trading wins over an open period. With neither a block nor an open
    // period, or with no session known, the account's rule on trading out of session decides.
    if (session && session->isBlockTrading) {
        allowed = false;
    } else if (session && session->currentTradeSessionPeriod) {
        allowed = true;
    } else {
        allowed = account->rules.allowTradingOutOfSession;
    }
    // Comes last so that the session's reason replaces the texts written earlier in this pass.
    if (!allowed) {
        setAllErrors(localized("alert_operation_is_not_allowed_by_session"));
        closeAllButton->setEnabled(notLive_);
        cancelAllButton->setEnabled(notLive_);
    }
}

bool SimpleOEController::runAlert(Alert& alert) {
    if (services_.runAlert) {
        return services_.runAlert(alert);
    }
    bool accepted = false;
    // The answer is read as soon as show returns, so this counts on the accept callback having run
    // by then; a dialog closed in another way counts as a refusal.
    alert.show(this, [&accepted] { accepted = true; });
    return accepted;
}

void SimpleOEController::buySellAction(QWidget* sender) {
    const auto settings = builder()->environment().settings;
    // Must agree with buyButton: reversed, the left button sells. The side is written to the
    // shared order before sendOrder, which reads it from there.
    const bool reversed = settings && settings->reversButtonsOrders;
    if (sender == leftButton) {
        builder()->side = reversed ? MarketOperationType::sell : MarketOperationType::buy;
    } else if (sender == rightButton) {
        builder()->side = reversed ? MarketOperationType::buy : MarketOperationType::sell;
    }
    sendOrder();
}

void SimpleOEController::applyEnabled() {
    // Not live, every button takes a press to say why (drawn disabled, as
    // setNotLive draws it): the session's end makes the checks refuse, and a
    // button disabled by them would swallow the press.
    buyButton()->setEnabled(notLive_ || !buyError_);
    sellButton()->setEnabled(notLive_ || !sellError_);
    // Live, close all and cancel all only with something to close or cancel.
    closeAllButton->setEnabled(notLive_ || (!closeAllError_ && !matchingPositions().empty()));
    cancelAllButton->setEnabled(notLive_ || (!cancelAllError_ && !matchingOrders().empty()));
}

void SimpleOEController::setNotLive(NotLiveReason reason) {
    const bool notLive = reason != NotLiveReason::live;
    notLive_ = notLive;
    notLiveReason_ = reason;
    for (QLButton* button :
         std::initializer_list<QLButton*>{leftButton, rightButton, closeAllButton, cancelAllButton}) {
        if (button != nullptr) {
            button->setDrawnDisabled(notLive);
        }
    }
    // Runs after notLive_ is stored, because the enabled state is worked out from it.
    applyEnabled();
    // Once live again, the reason a press gave no longer holds.
    if (!notLive && NotLiveBanner::isNoOrderText(messageLine->text().toStdString())) {
        messageLine->clear();
        messageLine->setHidden(true);
    }
}

// An empty text hides the line.
void SimpleOEController::tellRefusal(const std::string& text) {
    messageLine->setText(simpleText(text));
    messageLine->setHidden(text.empty());
}

void SimpleOEController::tellNotLive() {
    messageLine->setText(simpleText(NotLiveBanner::noOrderText(notLiveReason_)));
    messageLine->setHidden(false);
}

void SimpleOEController::sendOrder() {
    // One press, one order: a press while the last order waits for its first
    // answer is ignored.
    if (sending_ || roads_.isOnRoad()) {
        return;
    }
    if (notLive_) {
        tellNotLive();
        return;
    }
    sending_ = true;
    // Lowers the flag on every way out of this method. A return that left it raised would make the
    // control ignore all later buy and sell presses.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sending_};
    MarketOperationsBuilder& order = *builder();
    // Done before anything reads the order's prices, so the question and the order made from it
    // see the updated ones.
    order.updateTrailingPrices();
    const auto account = order.account();
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!account || !symbol) {
        return;
    }
    // A buy trades at the ask and a sell at the bid, each as it applies to this account.
    const auto sidePrice = [&](MarketOperationType side) {
        return side == MarketOperationType::buy ? OperationTicks::askForAccount(*symbol, account->accountID)
                                                : OperationTicks::bidForAccount(*symbol, account->accountID);
    };
    if (order.orderType == OrderType::market) {
        const double price = sidePrice(order.side);
        if (!std::isfinite(price)) {
            // No price on the side: nothing is sent.
            setBuyError(order.side == MarketOperationType::buy
                            ? std::optional(localized("alert.noMarketPrice"))
                            : buyError_);
            setSellError(order.side == MarketOperationType::sell
                             ? std::optional(localized("alert.noMarketPrice"))
                             : sellError_);
            return;
        }
        // Gives the question a current price to work with; the price that is sent is read again
        // after the answer.
        order.price = Decimal::fromDouble(price);
    }
    OrderPlacementQuestion question;
    question.isRepeatOfLastSentOrder = services_.isRepeatOfLastSentOrder;
    question.runConfirmation = [this](Alert& alert) { return runAlert(alert); };
    question.alertEnvironment = context_.alertEnvironment;
    std::optional<Order> made = question.ask(order, *symbol, *account, this);
    // The order the dialog described; a market order takes its side's price now.
    if (!made) {
        return;
    }
    // Type and side come from the order that was made, not from the form, which may have changed
    // while the dialog was open.
    if (made->orderType == OrderType::market) {
        // Quotes move while the user decides. If the ask was 1.1050 when the question opened and
        // is 1.1053 at the confirmation, the buy goes out with 1.1053. If the price is gone by
        // now, nothing is sent.
        const double price = sidePrice(made->operationType);
        if (!std::isfinite(price)) {
            return;
        }
        made->setPrice(Decimal::fromDouble(price));
    }
    made->clientPanelID = clientPanelID;
    messageLine->setHidden(true);
    // The order of the tests matters: start is called only when there is a function to send with.
    // Otherwise the road would be taken with no answer to come, and later presses would be
    // ignored.
    if (services_.placeOrder && roads_.start()) {
        services_.placeOrder(*made, roads_.answerFor());
    }
}

// True means go ahead. With the setting off it returns at once without a dialog; count is what the
// user is told will be closed or cancelled.
bool SimpleOEController::confirmBulk(bool ask, const char* key, std::size_t count) {
    if (!ask) {
        return true;
    }
    const auto account = builder()->account();
    const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
    Alert alert(AlertStyle::confirmationStyle, context_.alertEnvironment, this);
    // The count, the instrument and the account in the text's %1, %2 and %3.
    QString text = simpleText(localized(key));
    // An instrument with an empty name is shown by its full symbol name, and a missing instrument
    // or account leaves its place blank.
    text.replace(QStringLiteral("%1"), QString::number(count))
        .replace(QStringLiteral("%2"),
                 symbol ? simpleText(symbol->name().empty() ? symbol->fullSymbolName() : symbol->name())
                        : QString())
        .replace(QStringLiteral("%3"), account ? simpleText(account->name) : QString());
    alert.setMessage(text);
    return runAlert(alert);
}

void SimpleOEController::closeAllAction() {
    if (notLive_) {
        tellNotLive();
        return;
    }
    std::vector<Position> positions = matchingPositions();
    // A position whose close is out takes no second one: nor a question.
    std::erase_if(positions,
                  [this](const Position& position) { return roads_.isOnRoad(position.positionID); });
    if (positions.empty()) {
        return;
    }
    const auto settings = builder()->environment().settings;
    if (!confirmBulk(settings && settings->confirmPositionClosing, "simpleOE.confirm.closeAll",
                     positions.size())) {
        return;
    }
    // The list is the one the user was asked about; positions opened while the dialog was up are
    // not added to it.
    if (services_.closePositions) {
        // One close per position until its answer; a refusal shows under the buttons.
        std::vector<std::int64_t> keys;
        std::vector<Position> taken;
        for (Position& position : positions) {
            // Tested again because a close of the same position may have started while the dialog
            // was open; such a position is left out. The key is read before the position is moved
            // away, and keys and taken stay in step, so the answers fit the closes that are sent.
            if (roads_.start(position.positionID)) {
                keys.push_back(position.positionID);
                taken.push_back(std::move(position));
            }
        }
        if (!taken.empty()) {
            messageLine->setHidden(true);
            services_.closePositions(std::move(taken), clientPanelID, roads_.answersFor(keys));
        }
    }
}

// Follows the same path as closeAllAction, with order IDs as the keys: not-live check, filter,
// question, then one start per order that is sent.
void SimpleOEController::cancelAllAction() {
    if (notLive_) {
        tellNotLive();
        return;
    }
    std::vector<Order> orders = matchingOrders();
    std::erase_if(orders, [this](const Order& order) { return roads_.isOnRoad(order.orderID); });
    if (orders.empty()) {
        return;
    }
    const auto settings = builder()->environment().settings;
    if (!confirmBulk(settings && settings->confirmOrderCancelation, "simpleOE.confirm.cancelAll",
                     orders.size())) {
        return;
    }
    // Tested before any start, so no order is marked as waiting when there is nothing to send the
    // cancel with.
    if (services_.cancelOrders) {
        std::vector<std::int64_t> keys;
        std::vector<Order> taken;
        for (Order& order : orders) {
            if (roads_.start(order.orderID)) {
                keys.push_back(order.orderID);
                taken.push_back(std::move(order));
            }
        }
        if (!taken.empty()) {
            messageLine->setHidden(true);
            services_.cancelOrders(std::move(taken), clientPanelID, roads_.answersFor(keys));
        }
    }
}

// Takes the same actions as a click, so the not-live check, the questions and the guard against
// repeats hold for the keyboard too. A button that is not one of these four is ignored.
void SimpleOEController::enterPressed(QWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == leftButton || button == rightButton) {
        buySellAction(button);
    } else if (button == cancelAllButton) {
        cancelAllAction();
    } else if (button == closeAllButton) {
        closeAllAction();
    }
}

void SimpleOEController::handleQuote() {
    MarketOperationsBuilder& order = *builder();
    // Set by a rebuild that asked for current prices; the first quote after it rebuilds the rows
    // once, and later quotes go straight to validation.
    if (order.needUpdatePriceToCurrentPrice || order.needUpdatePrice2ToCurrentPrice) {
        rebuildControls(false);
        refreshFocusChain();
        order.needUpdatePriceToCurrentPrice = false;
        order.needUpdatePrice2ToCurrentPrice = false;
    }
    // Level 2 is enough here: a moving price affects the stop loss and take profit checks of each
    // side, while a refusal found at level 1 stays in place.
    validate(ValidationLevel::level2);
}

// ---- Showing and the notifications

void SimpleOEController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown again: the instrument's quotes come back.
    if (subscribedSymbolID && !quotesOn_) {
        subscribe(*subscribedSymbolID);
        quotesOn_ = true;
    }
    validate(ValidationLevel::level1);
    // A change of the button order is not observed while hidden, so sides and texts are taken
    // again here.
    applyButtonOrder();
    startObserving();
}

void SimpleOEController::hideEvent(QHideEvent* event) {
    stopObserving();
    if (subscribedSymbolID && quotesOn_) {
        unsubscribe(*subscribedSymbolID);
        // subscribedSymbolID is kept while the flag is cleared: that pair tells showEvent which
        // quotes to bring back.
        quotesOn_ = false;
    }
    QWidget::hideEvent(event);
}

void SimpleOEController::startObserving() {
    // Already observing: registering again would run each handler twice per notification.
    if (!observers_.empty()) {
        return;
    }
    // The handlers capture a bare this, which is sound only because the wrapper calls them after
    // checking self.
    const auto add = [this](const std::string& name, std::function<void(const Notification&)> handler) {
        QPointer<SimpleOEController> self(this);
        observers_.push_back(observe(center_, name, [self, handler](const Notification& notification) {
            if (self) {
                handler(notification);
            }
        }));
    };
    const auto rebuildAndValidate = [this] {
        validate(ValidationLevel::level1);
        rebuildControls(false);
        refreshFocusChain();
    };
    add(FocusNotification::enterPressed(), [this](const Notification& n) {
        if (const auto* button = n.objectAs<QWidget*>()) {
            enterPressed(*button);
        }
    });
    add(StoreNotification::instrumentUpdated(), [this](const Notification& n) {
        const auto* updated = n.objectAs<std::shared_ptr<const Instrument>>();
        const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
        const auto instrument = symbol ? symbol->instrument() : nullptr;
        // Updates of other instruments are ignored. The comparison is by ID, because the
        // notification may carry a different object for the same instrument.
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
    add(StoreNotification::sessionUpdate(), [this, rebuildAndValidate](const Notification& n) {
        const auto* session = n.objectAs<std::shared_ptr<const TradeSession>>();
        const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
        const auto instrument = symbol ? symbol->instrument() : nullptr;
        if (session && *session && instrument && (*session)->tradeSessionID == instrument->tradeSessionID) {
            rebuildAndValidate();
        }
    });
    add(StoreNotification::sessionStatusUpdate(), [this, rebuildAndValidate](const Notification& n) {
        const auto* status = n.objectAs<std::shared_ptr<const TradeSessionStatus>>();
        const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
        const auto instrument = symbol ? symbol->instrument() : nullptr;
        if (status && *status && instrument && instrument->tradeSessionStatusId == (*status)->id) {
            rebuildAndValidate();
        }
    });
    add(SessionNotification::riskPlanUpdate(), [this, rebuildAndValidate](const Notification& n) {
        const auto account = builder()->account();
        // This notification comes with one of two payloads. A risk plan counts if the form's
        // account uses it, and the handler ends there either way; otherwise the payload is tried
        // as an account, which must be the form's own and have the same plan ID.
        if (const auto* plan = n.objectAs<std::shared_ptr<const RiskPlan>>(); plan && *plan) {
            if (account && account->riskPlanID == (*plan)->riskPlanID) {
                rebuildAndValidate();
            }
            return;
        }
        const auto* changed = n.objectAs<std::shared_ptr<const Account>>();
        if (changed && *changed && account && (*changed)->accountID == account->accountID &&
            (*changed)->riskPlanID == account->riskPlanID) {
            rebuildAndValidate();
        }
    });
    // Not filtered by account: any account update validates the form again.
    add(StoreNotification::accountUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(Settings::reverseButtonOrderNotification(), [this](const Notification&) { applyButtonOrder(); });
    add(Settings::showQuantityDidChangedNotification(), [this](const Notification&) {
        rebuildControls(false);
        refreshFocusChain();
    });
    add(SessionNotification::tradingLockStatusChanged(), [this](const Notification&) {
        // Level 0 runs the side checks even if a level 1 refusal is remembered, and replaces that
        // memory. Level 1 then judges the order under the new lock state, and level 2 adds nothing
        // if level 1 refused.
        validate(ValidationLevel::level0);
        validate(ValidationLevel::level1);
        validate(ValidationLevel::level2);
    });
    // The pass ends in applyEnabled, which looks for matching orders again: cancel all comes on
    // with the first such order and goes off with the last.
    add(StoreNotification::orderChange(), [this](const Notification&) { validate(ValidationLevel::level1); });
}

// Leaves the list empty, which is what startObserving tests before it registers the handlers
// again.
void SimpleOEController::stopObserving() { observers_.clear(); }

} // namespace quantelo
