/*
 * Drives a SimpleOEController through real button presses, key strokes and notifications, and
 * checks which orders, cancels and closes it sends, what it asks first and which quotes it
 * subscribes to. The fixture builds the control over an in-memory world and hands it service
 * callbacks that record each request and keep its answer handler, so a request stays out until the
 * test itself answers it. The callbacks, the settings and the cache are shared through the
 * fixture, so a test sets them up, calls makeControl, and then reads the recorded lists. Answers
 * take effect later, not inside the handler call, which is why tests wait for the result.
 */
#include "trading/orderentry/SimpleOEController.h"

#include "../OrderEntryTestSupport.h"
#include "../TradingGestures.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/FocusNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// Every subscribe and unsubscribe, in order.
class RecordingCompactQuoteStore : public PanelQuoteStore {
public:
    // Writes down the sign, the number of the subscription kind and the symbol, and ignores the
    // listener. A kind with value 3 would be recorded as "+3" here and as "-3" when it is given
    // up, so a test can check both the order and the pairing of calls.
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>&) override {
        calls.emplace_back("+" + std::to_string(static_cast<int>(kind)), symbolID);
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>&) override {
        calls.emplace_back("-" + std::to_string(static_cast<int>(kind)), symbolID);
    }
    void scheduleSubscriptionUpdate() override {}
    std::vector<std::pair<std::string, SymbolID>> calls;
};

// Googletest builds a new fixture for each test, so nothing recorded in one test reaches another.
// The members must be public: the case tables hold callbacks that take a SimpleOEControllerTest&,
// and a TEST_F body belongs to a derived class, which could not reach protected members through a
// reference to the base.
class SimpleOEControllerTest : public ::testing::Test {
public:
    // The application has to exist before the first QWidget is made, so testApplication() comes
    // first. The environment is taken last, after the account rules, the symbol and the settings
    // are in place.
    void SetUp() override {
        test::testApplication();
        hostWidget = std::make_unique<QWidget>();
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        world.account->rules.allowTradingOutOfSession = true;
        world.symbolBuilder().instrument(std::make_shared<Instrument>());
        // Placing starts without a question and cancelling starts with one. Nothing is set here
        // for closing positions, so a test that presses close all sets confirmPositionClosing
        // itself.
        world.settings->confirmOrderPlacement = false;
        world.settings->warnIdenticalOrder = false;
        world.settings->confirmOrderCancelation = true;
        environment = world.environment();
        context.notifications = center;
        context.quotes = quotes;
    }
    // The controls are locals of the test bodies and are destroyed before this runs. A destroyed
    // child leaves its Qt parent, so the host does not delete a control a second time.
    void TearDown() override { hostWidget.reset(); }

    // Each call replaces the order member with a new builder, so after a second call "order" no
    // longer refers to the builder of the earlier control. Change settings that affect
    // construction, and the environment if the quote changed, before calling this.
    std::unique_ptr<SimpleOEController> makeControl(OrderType type = OrderType::market) {
        order = std::make_shared<MarketOperationsBuilder>(environment);
        order->accountID = OrderEntryWorld::kAccountID;
        order->symbolID = world.symbolID;
        order->orderType = type;
        order->amount = Decimal::one();
        // Matters for the limit cases: a stop loss of 49.5 lies above this price, which is wrong
        // for a buy and right for a sell. Market orders go out at the quote's price instead.
        order->price = Decimal::fromDouble(49.0);
        SimpleOEController::Services services;
        // The answer is stored and not called, which keeps the request out until the test runs the
        // handler. The callbacks capture the fixture, so they must not be called after it is gone.
        services.placeOrder = [this](const Order& placed, TradeAnswerHandler answer) {
            sent.push_back(placed);
            answers.push_back(std::move(answer));
        };
        services.cancelOrders = [this](std::vector<Order> orders, KXPanelId panel,
                                       TradeAnswersHandler answer) {
            // Assigned, not appended: "cancelled" holds the orders of the latest call alone, while
            // cancelAnswers grows by one per call. Count requests by the handlers and look at the
            // content here. closePositions below works in the same way.
            cancelled = std::move(orders);
            cancelPanel = panel;
            cancelAnswers.push_back(std::move(answer));
        };
        services.closePositions = [this](std::vector<Position> positions, KXPanelId,
                                         TradeAnswersHandler answer) {
            closed = std::move(positions);
            closeAnswers.push_back(std::move(answer));
        };
        // Reads the fixture's refusal at the time of the check, so a test can set it after the
        // control is built and see it on the next validation.
        services.tradingCheck = [this](const Order&, const Account*) { return refusal; };
        services.closeCheck = [](const SymbolInfo&, const Account&) { return std::optional<std::string>(); };
        services.cancelCheck = [](const SymbolInfo&, const Account&) { return std::optional<std::string>(); };
        // Stands in for the modal question: it records the text and returns the answer at once, so
        // no dialog blocks the test.
        services.runAlert = [this](Alert& alert) {
            asked.push_back(alert.message ? alert.message->toStdString() : std::string());
            // The callback is taken out before it is run. If it stayed in place, a second question
            // raised by the nested press would run it again, and so on without end.
            if (auto again = std::exchange(pressAgain, nullptr)) {
                again();
            }
            return answerOK;
        };
        auto control = std::make_unique<SimpleOEController>(context, order, services, hostWidget.get());
        control->clientPanelID = KXPanelId::desktop_MarketDepth;
        hostWidget->resize(420, 160);
        return control;
    }

    // The position belongs to the world's own account and symbol, which makes it one that close
    // all can act on. Tests refer to it by its ID, 700, which is also its key in the cache.
    void addPosition() {
        auto held = std::make_shared<Position>();
        held->positionID = 700;
        held->accountID = OrderEntryWorld::kAccountID;
        held->setSymbol(world.symbol);
        world.cache->positionsDictionary.setValue(held, 700);
    }

    // Counterpart of addPosition for cancel all, with 900 as both ID and key. It posts no
    // notification, so a control already on show learns of the order only through a later post or
    // validation.
    void addWorkingOrder() {
        auto working = std::make_shared<Order>();
        working->orderID = 900;
        working->accountID = OrderEntryWorld::kAccountID;
        working->setSymbol(world.symbol);
        world.cache->ordersDictionary.setValue(working, 900);
    }

    // Declared first and therefore destroyed last, after the members below that may still refer to
    // the queue.
    ScopedQtMainQueue mainQueue_;
    OrderEntryWorld world;
    OrderEntryEnvironment environment;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<RecordingCompactQuoteStore> quotes = std::make_shared<RecordingCompactQuoteStore>();
    PanelContext context;
    std::unique_ptr<QWidget> hostWidget;
    std::shared_ptr<MarketOperationsBuilder> order;
    // Empty means that the trading check lets the order pass; a text means that it is refused for
    // that reason.
    std::optional<std::string> refusal;
    bool answerOK = true;
    std::vector<Order> sent;
    std::vector<TradeAnswerHandler> answers;
    std::vector<Order> cancelled;
    std::vector<Position> closed;
    std::vector<TradeAnswersHandler> cancelAnswers;
    std::vector<TradeAnswersHandler> closeAnswers;
    // Starts at a value different from the one makeControl gives the control, so finding
    // desktop_MarketDepth here shows that the cancel request carried the control's panel.
    KXPanelId cancelPanel = KXPanelId::server_Other;
    std::vector<std::string> asked;
    // A second press while the confirmation is open.
    std::function<void()> pressAgain;
};

TEST_F(SimpleOEControllerTest, ButtonsFollowTheOrderAndTheRefusals) {
    struct Case {
        const char* what;
        bool reversed;
        std::function<void(SimpleOEControllerTest&, SimpleOEController&)> change;
        bool left;
        bool right;
        bool closeAll;
        bool cancelAll;
    };
    // The last four columns are the expected enabled states of left, right, close all and cancel
    // all. The cache holds no order or position during this loop, so the last two stay false
    // throughout.
    const Case cases[] = {
        {"nothing to close or cancel", false, [](SimpleOEControllerTest&, SimpleOEController&) {}, true, true,
         false, false},
        {"a stop loss above a buy limit disables only buy", false,
         [](SimpleOEControllerTest& t, SimpleOEController&) {
             t.order->orderType = OrderType::limit;
             t.order->slControlEnabled = true;
             t.order->slPrice = Decimal::fromDouble(49.5);
         },
         false, true, false, false},
        {"reversed: the buy error sits on the right", true,
         [](SimpleOEControllerTest& t, SimpleOEController&) {
             t.order->orderType = OrderType::limit;
             t.order->slControlEnabled = true;
             t.order->slPrice = Decimal::fromDouble(49.5);
         },
         true, false, false, false},
        {"a library refusal disables both sides", false,
         [](SimpleOEControllerTest& t, SimpleOEController&) { t.refusal = "refused"; }, false, false, false,
         false},
        {"out of session: all four", false,
         [](SimpleOEControllerTest& t, SimpleOEController&) {
             t.world.account->rules.allowTradingOutOfSession = false;
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        world.settings->reversButtonsOrders = c.reversed;
        // The refusal and the session rule live in the fixture and outlast a case, so both are
        // reset here, before the case makes its own change.
        refusal.reset();
        world.account->rules.allowTradingOutOfSession = true;
        auto control = makeControl();
        // The change is made to a finished control, so it shows on the buttons only after the
        // validate call that follows.
        c.change(*this, *control);
        control->validate(ValidationLevel::level1);
        EXPECT_EQ(control->leftButton->isEnabled(), c.left) << c.what;
        EXPECT_EQ(control->rightButton->isEnabled(), c.right) << c.what;
        EXPECT_EQ(control->closeAllButton->isEnabled(), c.closeAll) << c.what;
        EXPECT_EQ(control->cancelAllButton->isEnabled(), c.cancelAll) << c.what;
        EXPECT_EQ(control->leftButton->text().toStdString(),
                  localized(c.reversed ? "general.marketOperation.sell" : "general.marketOperation.buy"))
            << c.what;
        if (!c.left) {
            EXPECT_FALSE(control->leftButton->toolTip().isEmpty()) << c.what;
        }
    }
    world.settings->reversButtonsOrders = false;
    // The last case left trading out of session forbidden, which disables cancel all whatever the
    // cache holds.
    world.account->rules.allowTradingOutOfSession = true;

    // An order of the instrument appears: the next "ORDER_CHANGE" enables cancel all.
    auto control = makeControl();
    // The control has to be on show to react to notifications. No validate call follows the post
    // below, so the button can become enabled only through the notification.
    hostWidget->show();
    control->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->cancelAllButton->isEnabled());
    addWorkingOrder();
    center->post(Notification(StoreNotification::orderChange()));
    EXPECT_TRUE(control->cancelAllButton->isEnabled());
}

TEST_F(SimpleOEControllerTest, OnePressPlacesOneOrderAtItsSidesPrice) {
    struct Case {
        bool left;
        MarketOperationType side;
        double price;
    };
    // Buy takes 50.02 and sell takes 49.98 from the world's quote. The builder's own price of 49.0
    // must not appear, since these are market orders.
    for (const Case& c :
         {Case{true, MarketOperationType::buy, 50.02}, Case{false, MarketOperationType::sell, 49.98}}) {
        sent.clear();
        auto control = makeControl();
        (c.left ? control->leftButton : control->rightButton)->click();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().operationType, c.side);
        EXPECT_DOUBLE_EQ(sent.front().price().doubleValue(), c.price);
        EXPECT_EQ(sent.front().clientPanelID, KXPanelId::desktop_MarketDepth);
    }
    // A press while the confirmation is open places nothing more.
    sent.clear();
    world.settings->confirmOrderPlacement = true;
    auto control = makeControl();
    SimpleOEController* raw = control.get();
    // Runs inside the question of the first press, before it is answered. The nested press must
    // neither ask nor send, so the counts end at one question and one order; a nested question
    // would make "asked" two. The raw pointer is good because the control outlives the click.
    pressAgain = [raw] { raw->buySellAction(raw->leftButton); };
    control->leftButton->click();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(asked.size(), 1u);
    // No price on the side: nothing is sent.
    sent.clear();
    world.settings->confirmOrderPlacement = false;
    world.quote = Quote();
    // The environment must be taken again after the quote changes and before the control is built,
    // or the new control would work with the earlier one.
    environment = world.environment();
    auto priceless = makeControl();
    priceless->leftButton->click();
    EXPECT_TRUE(sent.empty());
}

// One gesture, one order; a refusal shows under the buttons; no finite price
// on the side sends nothing.
TEST_F(SimpleOEControllerTest, ADoubleClickPlacesOneOrderUntilItsAnswer) {
    auto control = makeControl();
    // Three presses in all, two here and one on the next line, and no answer yet: the first sends,
    // the other two must be dropped.
    test::doubleClick(*control->leftButton);
    control->leftButton->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(control->isSending());
    answers.front()(TradeAnswer::refused("Not enough margin"));
    // The handler does not change the control at once, so the end of sending is waited for before
    // the message line is read.
    ASSERT_TRUE(test::waitUntil([&] { return !control->isSending(); }));
    EXPECT_FALSE(control->messageLine->isHidden());
    EXPECT_EQ(control->messageLine->text().toStdString(), "Not enough margin");
    control->rightButton->click();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(control->messageLine->isHidden()) << "a new order clears the last refusal";

    sent.clear();
    Quote infinite = world.quote;
    // An infinite ask is a value that is present, so a check for a missing price would let it
    // through. Only the ask is changed, as it is the price a buy would use.
    infinite.setRealAsk(std::numeric_limits<double>::infinity());
    world.quote = infinite;
    environment = world.environment();
    auto unpriced = makeControl();
    unpriced->leftButton->click();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(unpriced->buyError(), localized("alert.noMarketPrice"));
    // The reason reaches screen readers too.
    EXPECT_EQ(unpriced->buyButton()->accessibleDescription().toStdString(), localized("alert.noMarketPrice"));
}

// With every confirmation on, each of the four buttons asks once for a
// double click and sends once, even when the answer came between the two
// presses; a press while its request is out asks nothing (a question whose
// OK could send nothing).
TEST_F(SimpleOEControllerTest, EachButtonAsksOnceAndNotWhileItsRequestIsOut) {
    addWorkingOrder();
    addPosition();
    world.settings->confirmOrderPlacement = true;
    world.settings->confirmOrderCancelation = true;
    world.settings->confirmPositionClosing = true;
    struct Case {
        const char* what;
        QAbstractButton* (*button)(SimpleOEController&);
        // Counts the requests that the button has sent. For closing and cancelling it counts
        // answer handlers, because "closed" and "cancelled" keep just the latest list.
        std::function<std::size_t(SimpleOEControllerTest&)> requests;
        std::function<void(SimpleOEControllerTest&)> answer;
    };
    const auto placed = [](SimpleOEControllerTest& t) { return t.sent.size(); };
    const auto answerPlaced = [](SimpleOEControllerTest& t) { t.answers.back()(TradeAnswer::accepted()); };
    const Case cases[] = {
        {"buy", [](SimpleOEController& c) -> QAbstractButton* { return c.leftButton; }, placed, answerPlaced},
        {"sell", [](SimpleOEController& c) -> QAbstractButton* { return c.rightButton; }, placed,
         answerPlaced},
        {"close all", [](SimpleOEController& c) -> QAbstractButton* { return c.closeAllButton; },
         [](SimpleOEControllerTest& t) { return t.closeAnswers.size(); },
         [](SimpleOEControllerTest& t) { t.closeAnswers.back()(700, TradeAnswer::accepted()); }},
        {"cancel all", [](SimpleOEController& c) -> QAbstractButton* { return c.cancelAllButton; },
         [](SimpleOEControllerTest& t) { return t.cancelAnswers.size(); },
         [](SimpleOEControllerTest& t) { t.cancelAnswers.back()(900, TradeAnswer::accepted()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        sent.clear();
        answers.clear();
        closeAnswers.clear();
        cancelAnswers.clear();
        auto control = makeControl();
        control->validate(ValidationLevel::level1);
        QAbstractButton* button = c.button(*control);
        ASSERT_TRUE(button->isEnabled());
        // Both presses fall while the first request is unanswered. Expected counts through this
        // case: one question and one request here, still one and one after the extra click, then
        // two and two after the second double click.
        test::doubleClick(*button);
        EXPECT_EQ(asked.size(), 1u) << "one question for the gesture";
        ASSERT_EQ(c.requests(*this), 1u);
        button->click();
        EXPECT_EQ(asked.size(), 1u) << "no question while the request is out";
        EXPECT_EQ(c.requests(*this), 1u);
        // An ASSERT inside this lambda leaves the lambda alone, not the test body. The wait covers
        // all three kinds of request, position 700, order 900 and a placed order, so one lambda
        // serves every case.
        const auto answered = [&] {
            c.answer(*this);
            ASSERT_TRUE(test::waitUntil([&] {
                return !control->roads().isOnRoad(700) && !control->roads().isOnRoad(900) &&
                       !control->isSending();
            }));
        };
        answered();
        // Answered between the two presses of the next double click: still
        // one question and one request for the gesture.
        test::doubleClick(*button, answered);
        EXPECT_EQ(asked.size(), 2u) << "answered: the next press asks again";
        EXPECT_EQ(c.requests(*this), 2u);
    }
}

// Return released on a focused button of the control is that button's
// press, for each of its four buttons; on a button of someone else's it is
// nothing.
TEST_F(SimpleOEControllerTest, ReturnOnAFocusedButtonPressesIt) {
    addWorkingOrder();
    addPosition();
    // SetUp turns the cancelling question on. Both questions are off here so that a key press
    // leads straight to a request.
    world.settings->confirmOrderCancelation = false;
    world.settings->confirmPositionClosing = false;
    struct Case {
        const char* what;
        QLButton* (*button)(SimpleOEController&);
        // What the press sent: the side of the order placed, or the order
        // cancelled, or the position closed.
        std::string sent;
    };
    const Case cases[] = {
        {"buy", [](SimpleOEController& c) -> QLButton* { return c.buyButton(); }, "buy"},
        {"sell", [](SimpleOEController& c) -> QLButton* { return c.sellButton(); }, "sell"},
        {"cancel all", [](SimpleOEController& c) -> QLButton* { return c.cancelAllButton; }, "cancel 900"},
        {"close all", [](SimpleOEController& c) -> QLButton* { return c.closeAllButton; }, "close 700"},
    };
    // Joins everything that was sent into one text, so one comparison also catches extras: a buy
    // together with a cancel would read "buycancel 900" and match no case.
    const auto whatWasSent = [this] {
        std::string what;
        for (const Order& placed : sent) {
            what += placed.operationType == MarketOperationType::buy    ? "buy"
                    : placed.operationType == MarketOperationType::sell ? "sell"
                                                                        : "other";
        }
        for (const Order& order : cancelled) {
            what += "cancel " + std::to_string(order.orderID);
        }
        for (const Position& position : closed) {
            what += "close " + std::to_string(position.positionID);
        }
        return what;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        cancelled.clear();
        closed.clear();
        auto control = makeControl();
        auto* layout = new QVBoxLayout(hostWidget.get());
        layout->addWidget(control.get());
        control->show();
        hostWidget->show();
        hostWidget->activateWindow();
        // Qt gives keyboard focus only within the active window, so activation is waited for
        // before setFocus is called.
        ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == hostWidget.get(); }));
        control->validate(ValidationLevel::level1);
        ASSERT_TRUE(control->isObserving());
        QLButton* button = c.button(*control);
        // A hidden or disabled widget does not take the focus, and the key press would then go
        // elsewhere.
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        button->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(button->isFocused());
        ASSERT_TRUE(test::keyInFocus(Qt::Key_Return));
        EXPECT_EQ(whatWasSent(), c.sent);
        // A widget holds one layout at a time, so this one must go before the next case installs
        // its own. Deleting a layout leaves its widgets alive; the control still belongs to its
        // unique_ptr.
        delete layout;
    }

    // Someone else's button: nothing.
    sent.clear();
    cancelled.clear();
    closed.clear();
    auto control = makeControl();
    control->show();
    QCoreApplication::processEvents();
    // Without this check the empty result below could simply mean that the control was not
    // listening.
    ASSERT_TRUE(control->isObserving());
    QPushButton stranger;
    // Posted directly, with the stranger as its object, so the control has to compare the object
    // with its own buttons before it presses anything.
    center->post(Notification(FocusNotification::enterPressed(), static_cast<QWidget*>(&stranger)));
    EXPECT_EQ(whatWasSent(), "");
}

TEST_F(SimpleOEControllerTest, CancelAllAsksFirstAndCancelsTheInstrumentsOrders) {
    addWorkingOrder();
    // Same symbol but account 99. It has to stay out of the request, which is why exactly one
    // order, 900, is expected below.
    auto foreign = std::make_shared<Order>();
    foreign->orderID = 901;
    foreign->accountID = 99;
    foreign->setSymbol(world.symbol);
    world.cache->ordersDictionary.setValue(foreign, 901);
    auto control = makeControl();
    control->validate(ValidationLevel::level1);
    ASSERT_TRUE(control->cancelAllButton->isEnabled());
    // A refused question must send nothing and must leave the order free, so that the next press
    // can ask again and cancel it.
    answerOK = false;
    control->cancelAllButton->click();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(cancelled.empty());
    answerOK = true;
    control->cancelAllButton->click();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled.front().orderID, 900);
    EXPECT_EQ(cancelPanel, KXPanelId::desktop_MarketDepth);
    EXPECT_NE(asked.back().find("ACME"), std::string::npos);
    // Without the setting it does not ask.
    world.settings->confirmOrderCancelation = false;
    asked.clear();
    // The cancel sent above is still unanswered, so order 900 may not be sent a second time and
    // the number of handlers stays at one.
    control->cancelAllButton->click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(cancelAnswers.size(), 1u) << "the order waits for its cancel's answer";
    // The refusal of the cancel reaches the user under the buttons.
    cancelAnswers.front()(900, TradeAnswer::refused("Order is being executed"));
    ASSERT_TRUE(test::waitUntil([&] { return !control->messageLine->isHidden(); }));
    EXPECT_EQ(control->messageLine->text().toStdString(), "Order is being executed");
    // The refusal has released order 900, so this press sends it again and the handlers go from
    // one to two.
    control->cancelAllButton->click();
    EXPECT_EQ(cancelAnswers.size(), 2u);
}

// Close all asks by the closing confirmation and cancel all by the
// cancelling one, each whatever the other says.
TEST_F(SimpleOEControllerTest, CloseAllAndCancelAllEachAskByTheirOwnSetting) {
    addWorkingOrder();
    auto held = std::make_shared<Position>();
    held->positionID = 700;
    held->accountID = OrderEntryWorld::kAccountID;
    held->setSymbol(world.symbol);
    world.cache->positionsDictionary.setValue(held, 700);
    const struct {
        const char* what;
        // A pointer to member, so the table can name a button before any control exists; it is
        // applied to each new control below.
        QLButton* SimpleOEController::*button;
        bool confirmClosing;
        bool confirmCancel;
        bool asks;
    } cases[] = {
        {"close all, closing asked", &SimpleOEController::closeAllButton, true, false, true},
        {"close all, only cancelling asked", &SimpleOEController::closeAllButton, false, true, false},
        {"cancel all, cancelling asked", &SimpleOEController::cancelAllButton, false, true, true},
        {"cancel all, only closing asked", &SimpleOEController::cancelAllButton, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.settings->confirmPositionClosing = c.confirmClosing;
        world.settings->confirmOrderCancelation = c.confirmCancel;
        asked.clear();
        closed.clear();
        cancelled.clear();
        auto control = makeControl();
        control->validate(ValidationLevel::level1);
        QLButton* button = control.get()->*c.button;
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u);
        // The cache holds one position and one order, and each button sends its own kind. The sum
        // is therefore one in every row, whether or not a question came first.
        EXPECT_EQ(closed.size() + cancelled.size(), 1u) << "answered OK or not asked: sent";
    }

    // An instrument without a short name is named by its full name.
    world.settings->confirmPositionClosing = true;
    asked.clear();
    auto control = makeControl();
    // The names change after the control is built, so the question has to take the name from the
    // symbol when the button is pressed.
    world.symbol->editFields().name.clear();
    world.symbol->setDefaultFullSymbolName("ACME Corporation");
    control->validate(ValidationLevel::level1);
    control->closeAllButton->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked.back().find("position(s) of ACME Corporation on account"), std::string::npos)
        << asked.back();
}

TEST_F(SimpleOEControllerTest, RowHeightsQuotesAndPictures) {
    auto control = makeControl(OrderType::limit);
    auto* layout = new QVBoxLayout(hostWidget.get());
    layout->addWidget(control.get());
    struct Case {
        bool hiddenTitles;
        int rowHeight;
        const char* picture;
    };
    for (const Case& c :
         {Case{false, 41, "compact-control-titles.png"}, Case{true, 24, "compact-control-no-titles.png"}}) {
        control->hiddenTitles = c.hiddenTitles;
        // Setting hiddenTitles has no effect on the existing rows until they are rebuilt.
        control->rebuildControls(false);
        // The quantity and the price sit in the first stack.
        EXPECT_EQ(control->containerHeight(0) % c.rowHeight, 0) << c.picture;
        // Needed beside the remainder check, since a height of zero would also divide evenly by 41
        // or 24.
        EXPECT_GT(control->containerHeight(0), 0) << c.picture;
        hostWidget->show();
        QCoreApplication::processEvents();
        const QImage picture = hostWidget->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // The picture is kept for a person to look at; the test compares it with nothing.
        picture.save(QString::fromStdString((test::artefactFolder("trading") / c.picture).string()));
    }
    // Reversed order, and a disabled side with its tool tip.
    world.settings->reversButtonsOrders = true;
    order->slControlEnabled = true;
    order->slPrice = Decimal::fromDouble(49.5);
    // No separate validate call follows, so applying the order must also refresh the enabled
    // states. Buy is the refused side, with its stop at 49.5 over a limit of 49.0, and it now sits
    // on the right.
    control->applyButtonOrder();
    EXPECT_FALSE(control->rightButton->isEnabled());
    QCoreApplication::processEvents();
    hostWidget->grab().toImage().save(
        QString::fromStdString((test::artefactFolder("trading") / "compact-control-reversed.png").string()));
    world.settings->reversButtonsOrders = false;

    // Quotes: subscribed while shown, given up on a switch and on hide, back on show.
    ASSERT_FALSE(quotes->calls.empty());
    EXPECT_EQ(quotes->calls.front().first,
              "+" + std::to_string(static_cast<int>(KXSubscriptionType::quoteLevel1)));
    quotes->calls.clear();
    const SymbolID other(100, 2, false, 2001);
    order->symbolID = other;
    control->rebuildControls(false);
    // There are two subscriptions for a symbol, so a switch records two removals of the old symbol
    // at 0 and 1, followed by two additions of the new one from 2 on.
    ASSERT_GE(quotes->calls.size(), 4u);
    EXPECT_EQ(quotes->calls[0].first.front(), '-');
    EXPECT_EQ(quotes->calls[0].second, world.symbolID);
    EXPECT_EQ(quotes->calls[2].first.front(), '+');
    EXPECT_EQ(quotes->calls[2].second, other);
    EXPECT_FALSE(order->amount) << "a new instrument starts from its default quantity";
    quotes->calls.clear();
    control->hide();
    ASSERT_EQ(quotes->calls.size(), 2u);
    EXPECT_EQ(quotes->calls[0].first.front(), '-');
    control->show();
    // The list was not cleared after hiding: entries 0 and 1 are the removals, so the additions
    // made on show begin at 2.
    ASSERT_EQ(quotes->calls.size(), 4u);
    EXPECT_EQ(quotes->calls[2].first.front(), '+');
}

} // namespace
} // namespace quantelo
