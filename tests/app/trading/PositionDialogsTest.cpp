/*
 * Drives the modify and exercise position dialogs as real widgets against a fake order sender. One
 * fixture builds the account, cache, notification center and dialog services. The services are
 * lambdas that read fixture fields at the moment of the call, so a test can change a refusal or an
 * answer while a dialog is open. The modify tests edit the form by writing to the builder they
 * share with the dialog, then call validate or click the trade button. What gets sent lands in the
 * fake's vectors, and a test plays the server by calling a stored answer handler. Closing shows up
 * as a QPointer turning null, which is read after the event queue has been drained.
 */
#include "OrderEntryTestSupport.h"
#include "TradingGestures.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "session/connection/SessionNotification.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/quote/CenterInfoView.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo::positiondialogs {
namespace {

// Runs several passes because handling one event can post others, such as a layout request or a
// deletion that follows a close. The count is fixed, so a widget that keeps posting events cannot
// hang a test.
void drainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Records what the dialogs send and never answers by itself. A modification therefore stays
// pending until the test calls the stored handler. The exercise handler is dropped, so an exercise
// never gets an answer here.
class DialogCommands : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    void modifyPosition(const Position& edited, TradeAnswerHandler answer) override {
        modified.push_back(edited);
        // Pushed in step with modified, so equal indexes match only while both vectors are cleared
        // together; a test that clears modified alone has to take the newest handler from the
        // back.
        answers.push_back(std::move(answer));
    }
    void exercisePosition(const Position& position, TradeAnswerHandler) override {
        exercised.push_back(position.positionID);
    }
    std::vector<Position> modified;
    std::vector<std::int64_t> exercised;
    // The handlers of the modifications, in the order sent.
    std::vector<TradeAnswerHandler> answers;
};

enum class Answer { ok, cancel };

class PositionDialogsTest : public ::testing::Test {
public:
    // Each lambda captures the fixture and looks at its fields when called. Changing entryAllowed
    // or exerciseRefusal after a dialog has opened thus affects its next check without reopening
    // it.
    void SetUp() override {
        test::testApplication();
        installTradingPropertyEditors();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        world.account->rules.allowSLTP = true;
        world.account->rules.allowTrading = true;
        environment = world.environment();
        context.orders = commands;
        context.notifications = center;
        // The lookups read the same cache that makePosition and the tests write to, which is how a
        // replaced or removed position reaches an open dialog.
        context.lookups = SessionLookups::over(world.cache);
        services.modifyCheck = [this](const Position&) {
            // Counted so that a test can tell how many validation passes asked the trading rules.
            ++tradingChecks;
            return tradingRefusal;
        };
        services.exerciseCheck = [this](const Position&) { return exerciseRefusal; };
        services.operationAllowed = [this](const SymbolInfo&, const Account&,
                                           TradeSessionAllowedOperationType op) {
            // Only order entry and cancelling follow the flags; other operations pass, so a
            // refusal seen in a test comes from one of these two.
            return op == TradeSessionAllowedOperationType::orderEntry ? entryAllowed
                   : op == TradeSessionAllowedOperationType::cancel   ? cancelAllowed
                                                                      : true;
        };
        services.confirmModifications = [this] { return confirm; };
        services.writeSetting = [this](const std::string& key, bool value) {
            // Stored as key=0 or key=1, so one string comparison covers both the setting and its
            // value.
            written.push_back(key + "=" + (value ? "1" : "0"));
        };
        // Answers the alert inside the call, with no window shown and no nested event loop. The
        // title is copied first, because the alert may not outlive its answer.
        services.presentAlert = [this](Alert& alert) {
            ++alerts;
            alertTitle = alert.titleLabel->text().toStdString();
            // The alert is not shown here, so isHidden is asked, which reports an explicit hide;
            // isVisible would be false for a child of an unshown window. The box must be ticked
            // before the answer, since the answer is what acts on it.
            if (tickBox && alert.checkBox && !alert.checkBox->isHidden()) {
                alert.checkBox->click();
            }
            if (answer == Answer::ok) {
                alert.okAction();
            } else {
                alert.cancelAction();
            }
        };
    }
    // A dialog that has closed itself left its QPointer null, and deleting null does nothing.
    // Deleting here, before the members go, keeps a dialog from outliving the services and
    // notification center it uses; the drain then handles leftover events while they still exist.
    void TearDown() override {
        delete modify.data();
        delete exercise.data();
        drainQueue();
    }

    // A buy of 2 ACME at 50 with, when asked, a stop loss at 49 (order 71)
    // and a take profit at 52 (order 72).
    std::shared_ptr<Position> makePosition(bool withStopLoss, bool withTakeProfit) {
        auto made = std::make_shared<Position>();
        made->positionID = 5;
        made->account = world.account;
        made->accountID = world.account->accountID;
        made->setSymbol(world.symbol);
        made->operationType = MarketOperationType::buy;
        made->setAmount(Decimal(std::int64_t{2}));
        made->setPrice(Decimal(std::int64_t{50}));
        made->currentPrice = 49.98;
        made->createdDate = dateFromMilliseconds(test::OrderEntryWorld::kNow);
        if (withStopLoss) {
            // The order is stored, copied back, given its ID and stored again. The take profit
            // below gets its ID before it is stored; both end up as orders with an ID on the
            // position.
            made->setStopLossOrder(made->makeSlTpOrder(OrderType::stop, Decimal(std::int64_t{49}),
                                                       std::nullopt, SLTPTriggerType::noValue));
            auto order = *made->stopLossOrder();
            order.orderID = 71;
            made->setStopLossOrder(order);
        }
        if (withTakeProfit) {
            auto order = made->makeSlTpOrder(OrderType::limit, Decimal(std::int64_t{52}), std::nullopt,
                                             SLTPTriggerType::noValue);
            order.orderID = 72;
            made->setTakeProfitOrder(order);
        }
        // Stored under ID 5 so that the dialog finds the position when it looks it up again after
        // a reconnection.
        world.cache->positionsDictionary.setValue(made, made->positionID);
        return made;
    }
    // Opens a dialog without a parent, so it lives until it closes itself or a test deletes it.
    // Opening a second one only redirects the QPointer and does not delete the first, which is why
    // the loops delete the dialog at the end of each round. The drain lets the layout settle
    // before sizes or visibility are read.
    ModifyPositionViewController& openModify(bool withStopLoss = false, bool withTakeProfit = false) {
        position = makePosition(withStopLoss, withTakeProfit);
        // Kept in the fixture as well as handed to the dialog, so that writing slPrice or
        // slControlEnabled here edits what the dialog validates and sends.
        builder = std::make_shared<MarketOperationsBuilder>(
            MarketOperationsBuilder::initWithPosition(environment, position, false));
        modify = new ModifyPositionViewController(context, position, builder, services);
        modify->resize(560, 420);
        modify->show();
        drainQueue();
        return *modify;
    }
    ExercisePositionViewController& openExercise() {
        position = makePosition(false, false);
        builder = std::make_shared<MarketOperationsBuilder>(
            MarketOperationsBuilder::initWithPosition(environment, position, false));
        exercise = new ExercisePositionViewController(context, position, builder, services);
        exercise->resize(360, 300);
        exercise->show();
        drainQueue();
        return *exercise;
    }
    // An empty string means either no error or no dialog, so tests that depend on the dialog being
    // open check the QPointer separately.
    std::string shownError() const { return modify && modify->error() ? *modify->error() : std::string(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ScopedQtMainQueue mainQueue;
    test::OrderEntryWorld world;
    OrderEntryEnvironment environment;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<DialogCommands> commands = std::make_shared<DialogCommands>();
    PanelContext context;
    PositionDialogServices services;
    std::shared_ptr<Position> position;
    std::shared_ptr<MarketOperationsBuilder> builder;
    // Turns null when the dialog is destroyed, whoever destroys it; the tests read that as closed.
    QPointer<ModifyPositionViewController> modify;
    QPointer<ExercisePositionViewController> exercise;
    // Empty means the check passes; otherwise the text is the reason the dialog shows.
    std::optional<std::string> tradingRefusal;
    std::optional<std::string> exerciseRefusal;
    bool entryAllowed = true;
    bool cancelAllowed = true;
    bool confirm = false;
    Answer answer = Answer::ok;
    // The confirmation's do-not-ask box is ticked before it is answered.
    bool tickBox = false;
    int alerts = 0;
    int tradingChecks = 0;
    std::string alertTitle;
    std::vector<std::string> written;
};

// The message depends on the difference between the position and the form: a side newly switched
// on needs order entry, one switched off needs cancelling. With a stop loss at first, then stop
// loss off and take profit on, both are needed, and with both refused the two reasons merge into
// one sentence. A side that stays as it was needs neither.
TEST_F(PositionDialogsTest, TheSessionRefusesWhatIsAddedOrRemoved) {
    struct Case {
        const char* name;
        bool hadStopLoss;
        bool entry;
        bool cancel;
        bool stopLossOn;
        bool takeProfitOn;
        std::string expected;
    };
    const std::string entryRefused = "Order entry is not allowed by the trading session";
    const std::string cancelRefused = "Cancelling is not allowed by the trading session";
    const std::vector<Case> cases = {
        {"adding a stop loss without order entry", false, false, true, true, false, entryRefused},
        {"adding it back off clears the message", false, false, true, false, false, ""},
        {"removing one without cancelling", true, true, false, false, false, cancelRefused},
        {"removing and adding without either", true, false, false, false, true,
         "Order entry and Cancelling are not allowed by the trading session"},
        {"adding only, cancelling refused", false, true, false, true, false, ""},
        {"nothing changes while both are refused", true, false, false, true, false, ""},
    };
    // Each case opens its own dialog, so no message carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entryAllowed = c.entry;
        cancelAllowed = c.cancel;
        auto& dialog = openModify(c.hadStopLoss, false);
        // The dialog keeps the switch state the position had on opening; validate compares the
        // builder with it. The check makes sure the starting point is right before the form is
        // edited.
        ASSERT_EQ(dialog.slControlEnabled, std::optional<bool>(c.hadStopLoss));
        builder->slControlEnabled = c.stopLossOn;
        builder->tpControlEnabled = c.takeProfitOn;
        if (c.takeProfitOn) {
            // A side that is on gets a plausible price, 53 above and 48 below the opening price of
            // 50, so that the session's refusal is the only thing left to report. A stop loss
            // price already in the builder is kept.
            builder->tpPrice = Decimal(std::int64_t{53});
        }
        if (c.stopLossOn && !builder->slPrice) {
            builder->slPrice = Decimal(std::int64_t{48});
        }
        dialog.validate(ValidationLevel::level0);
        EXPECT_EQ(shownError(), c.expected);
        // The trade button gives way to the error box, so it is hidden exactly when a message is
        // expected.
        EXPECT_EQ(dialog.tradeButton->isHidden(), !c.expected.empty());
        delete modify.data();
    }
}

// An error remembers the level that raised it. A check at another level that finds nothing must
// not wipe it, or a quote tick would bring back the trade button while the rules still refuse.
TEST_F(PositionDialogsTest, ChecksKeepTheTradingRefusalUntilARulesCheck) {
    auto& dialog = openModify(true, false);
    EXPECT_EQ(shownError(), "");
    // A refusal of the rules stays through quote checks.
    tradingRefusal = "Modifying is not allowed";
    dialog.validate(ValidationLevel::level1);
    EXPECT_EQ(shownError(), "Modifying is not allowed");
    dialog.quoteUpdated(QuoteSnapshot(), KXSubscriptionType::quoteLevel1);
    drainQueue();
    EXPECT_EQ(shownError(), "Modifying is not allowed");
    EXPECT_EQ(dialog.lastErrorLevel, ValidationLevel::level1);
    // A trading-lock change checks at every level: the rules' refusal again
    // (only the level1 pass asks them).
    const int before = tradingChecks;
    // The results are read without draining the queue, so the dialog has to react within post
    // itself.
    center->post(SessionNotification::tradingLockStatusChanged());
    EXPECT_EQ(tradingChecks - before, 1);
    EXPECT_EQ(shownError(), "Modifying is not allowed");
    // Once the rules pass, the lock change clears it.
    tradingRefusal.reset();
    center->post(SessionNotification::tradingLockStatusChanged());
    EXPECT_EQ(shownError(), "");
    EXPECT_FALSE(dialog.tradeButton->isHidden());
    // A price out of its range is the form's own error (level2).
    builder->slControlEnabled = true;
    // The stop loss of a buy belongs below the market, here 49.98, so 51 is out of range.
    builder->slPrice = Decimal(std::int64_t{51});
    dialog.validate(ValidationLevel::level2);
    EXPECT_FALSE(shownError().empty());
    EXPECT_EQ(dialog.lastErrorLevel, ValidationLevel::level2);
    // An unknown instrument or account is named before anything else.
    builder->symbolID = SymbolID(100, 999);
    // The stop loss is still at 51, yet the symbol is what gets reported, because the lookups come
    // before the other checks.
    dialog.validate(ValidationLevel::level1);
    EXPECT_EQ(shownError(), "Incorrect symbol");
    // The symbol is still unknown at this point, so the expected message also fixes the order:
    // account first, then symbol.
    builder->accountID = 4242;
    dialog.validate(ValidationLevel::level1);
    EXPECT_EQ(shownError(), "Incorrect account");
}

// Follows one click from the confirmation to the server's answer. Sending alone does not close the
// dialog; acceptance does. An unchanged form closes at once without sending, and a cancelled
// confirmation leaves the dialog as it was.
TEST_F(PositionDialogsTest, TheTradeButtonSendsAsTheConfirmationSays) {
    struct Case {
        const char* name;
        bool confirm;
        Answer answer;
        bool change;
        int asked;
        std::size_t sent;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"no confirmation: sent at once", false, Answer::ok, true, 0, 1, true},
        {"confirmed", true, Answer::ok, true, 1, 1, true},
        {"cancelled: nothing, the dialog stays", true, Answer::cancel, true, 1, 0, false},
        {"unchanged: nothing sent, closed", false, Answer::ok, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        confirm = c.confirm;
        answer = c.answer;
        alerts = 0;
        // Only the sent positions are cleared; handlers of earlier cases stay in answers, which is
        // why the newest is taken from the back further down.
        commands->modified.clear();
        openModify(true, false);
        if (c.change) {
            // The position opened with its stop loss at 49, so 48 is a real change; without this
            // line the form equals the position.
            builder->slPrice = Decimal(std::int64_t{48});
        }
        modify->tradeButton->click();
        drainQueue();
        EXPECT_EQ(alerts, c.asked);
        // Stops the test on a mismatch, since the lines below index the first element.
        ASSERT_EQ(commands->modified.size(), c.sent);
        if (c.sent == 1) {
            EXPECT_EQ(commands->modified[0].positionID, 5);
            EXPECT_EQ(commands->modified[0].stopLossPrice, Decimal(std::int64_t{48}));
            // Open until the server takes the change.
            EXPECT_FALSE(modify.isNull());
            // Plays the server taking the change. The drain after it lets the dialog finish
            // closing before the pointer is checked.
            commands->answers.back()(TradeAnswer::accepted());
            drainQueue();
        }
        EXPECT_EQ(modify.isNull(), c.closed);
        if (c.asked == 1) {
            EXPECT_EQ(alertTitle, "Modify position #5");
        }
        // Needed after a cancelled confirmation, where the dialog is still open; for a closed one
        // the pointer is null and nothing happens.
        delete modify.data();
    }
}

// The do-not-ask box acts on OK only, as every other confirmation's; a double
// click sends one change, and a refusal keeps the dialog open with its reason.
TEST_F(PositionDialogsTest, TheConfirmationBoxActsOnOKAndOneClickSendsOneChange) {
    struct Case {
        const char* name;
        Answer answer;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"ticked, then Cancel: confirmations stay on", Answer::cancel, {}},
        {"ticked, then OK: confirmations off", Answer::ok, {"general.settings.confirm.OrderModifications=0"}},
    };
    confirm = true;
    tickBox = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        written.clear();
        openModify(true, false);
        builder->slPrice = Decimal(std::int64_t{48});
        modify->tradeButton->click();
        drainQueue();
        // Cancel must leave the list empty even though the box was ticked, so the setting may be
        // written only once the answer is known.
        EXPECT_EQ(written, c.written);
        delete modify.data();
    }
    tickBox = false;
    confirm = false;
    // The OK case above sent a change too, so both vectors are emptied for the count and for
    // answers.front() to refer to the dialog opened next.
    commands->modified.clear();
    commands->answers.clear();
    openModify(true, false);
    builder->slPrice = Decimal(std::int64_t{48});
    // No answer has come back yet, so the double click and the later single click all fall while
    // the first change is pending, and only one may go out.
    test::doubleClick(*modify->tradeButton);
    drainQueue();
    modify->tradeButton->click();
    drainQueue();
    ASSERT_EQ(commands->modified.size(), 1u);
    // A refusal ends the pending state without closing; the server's reason goes to the message
    // line.
    commands->answers.front()(TradeAnswer::refused("Stop loss too close"));
    drainQueue();
    ASSERT_FALSE(modify.isNull());
    EXPECT_EQ(modify->messageLineText(), std::string("Stop loss too close"));
    delete modify.data();
}

TEST_F(PositionDialogsTest, TheClosedPositionsAlertClosesTheDialogAndActivationsRebuildForTheStopLoss) {
    auto& dialog = openModify(true, true);
    // Remembered to detect a rebuild: rebuilding creates new row objects, so the first one differs
    // afterwards, while an ignored notification leaves it the same.
    const auto firstRow = dialog.marketOperationsDynProperties.front();
    // An activated take-profit order changes nothing; the stop-loss order
    // rebuilds the rows.
    auto takeProfit = std::make_shared<const Order>(*position->takeProfitOrder());
    center->post(Notification(StoreNotification::orderActivated(), takeProfit));
    EXPECT_EQ(dialog.marketOperationsDynProperties.front(), firstRow);
    auto stopLoss = std::make_shared<const Order>(*position->stopLossOrder());
    center->post(Notification(StoreNotification::orderActivated(), stopLoss));
    EXPECT_NE(dialog.marketOperationsDynProperties.front(), firstRow);

    // Another position's removal does nothing; this one's shows the alert,
    // then the dialog closes.
    auto another = std::make_shared<Position>(*position);
    // A copy that differs only in its ID, which shows that the dialog compares IDs and not the
    // other fields.
    another->positionID = 6;
    center->post(Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(another)));
    drainQueue();
    EXPECT_EQ(alerts, 0);
    ASSERT_FALSE(modify.isNull());
    // The fixture answers the alert with OK during the notification; the dialog itself goes away
    // by the time the queue has been drained.
    center->post(
        Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(position)));
    drainQueue();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(alertTitle, "Modify position #5");
    EXPECT_TRUE(modify.isNull());
    EXPECT_TRUE(commands->modified.empty());
}

TEST_F(PositionDialogsTest, AReconnectionTakesTheNewPositionOrClosesWithoutIt) {
    auto& dialog = openModify(false, false);
    // Has the same ID 5 but is a different object. The dialog holds the old one until the transfer
    // ends, then looks the ID up again; the comparison below is between pointers, so an equal copy
    // would not pass.
    auto newer = std::make_shared<Position>(*position);
    newer->currentPrice = 51.5;
    newer->currentPriceDirection = 1;
    world.cache->positionsDictionary.setValue(newer, newer->positionID);
    center->post(SessionNotification::didFinishTransfer());
    EXPECT_EQ(dialog.position(), newer);
    // The current price row follows the profits.
    center->post(SessionNotification::profitsUpdated());
    ASSERT_NE(dialog.currentPriceInfoPart, nullptr);
    // 51.5 is shown with two decimals, and the value comes from the new object, as the old one
    // still says 49.98.
    EXPECT_EQ(dialog.currentPriceInfoPart->rightLabel->text(), "51.50");
    // With nothing stored under the ID, the next lookup fails and the dialog closes instead of
    // showing a stale position.
    world.cache->positionsDictionary.removeValue(newer->positionID);
    center->post(SessionNotification::didFinishTransfer());
    drainQueue();
    EXPECT_TRUE(modify.isNull());
}

// A refusal known when the dialog opens disables the button at once, and a
// press the check refuses sends nothing.
TEST_F(PositionDialogsTest, TheExerciseButtonIsCheckedFromTheStartAndAtThePress) {
    // Set before opening, so the very first check already refuses.
    exerciseRefusal = "Only options in the money can be exercised";
    auto& dialog = openExercise();
    EXPECT_FALSE(dialog.exerciseBtn->isEnabled()) << "checked before the first profits update";
    EXPECT_EQ(dialog.exerciseBtn->toolTip(), "Only options in the money can be exercised");
    EXPECT_EQ(dialog.exerciseBtn->accessibleDescription(), dialog.exerciseBtn->toolTip());
    exerciseRefusal.reset();
    // The button is checked again on each profits update; clearing the reason alone does not
    // enable it.
    center->post(SessionNotification::profitsUpdated());
    ASSERT_TRUE(dialog.exerciseBtn->isEnabled());
    // No notification follows this change, so the button is still enabled when pressed. The press
    // has to run the check again, and it disables the button with the new reason.
    exerciseRefusal = "Trading is locked";
    dialog.exerciseBtn->click();
    EXPECT_TRUE(commands->exercised.empty());
    EXPECT_FALSE(dialog.exerciseBtn->isEnabled());
    EXPECT_EQ(dialog.exerciseBtn->toolTip(), "Trading is locked");
}

TEST_F(PositionDialogsTest, ExerciseFollowsTheCheckAndSendsOnce) {
    auto& dialog = openExercise();
    // The dialog shares the builder with the modify form but shows no editable rows and has no
    // trade button; it works through its own exercise button.
    EXPECT_TRUE(dialog.marketOperationContainerView->isHidden());
    EXPECT_EQ(dialog.tradeButton, nullptr);
    EXPECT_EQ(dialog.exerciseBtn->text(), "Exercise");
    // Refused: disabled with the reason; another reason keeps the first.
    exerciseRefusal = "Only options in the money can be exercised";
    // The reason is set only when the button goes from enabled to disabled. A different refusal on
    // a later update finds it already disabled and leaves the tool tip alone; a passing check
    // clears it.
    center->post(SessionNotification::profitsUpdated());
    EXPECT_FALSE(dialog.exerciseBtn->isEnabled());
    EXPECT_EQ(dialog.exerciseBtn->toolTip(), "Only options in the money can be exercised");
    exerciseRefusal = "Trading is locked";
    center->post(SessionNotification::profitsUpdated());
    EXPECT_EQ(dialog.exerciseBtn->toolTip(), "Only options in the money can be exercised");
    // Passing: enabled, no tool tip.
    exerciseRefusal.reset();
    center->post(SessionNotification::profitsUpdated());
    EXPECT_TRUE(dialog.exerciseBtn->isEnabled());
    EXPECT_TRUE(dialog.exerciseBtn->toolTip().isEmpty());
    // Quotes change nothing here.
    dialog.quoteUpdated(QuoteSnapshot(), KXSubscriptionType::quoteLevel1);
    drainQueue();
    // Called directly and twice before the queue is drained, so the dialog still exists for the
    // second call and the action itself, not a disabled button, has to prevent a second send.
    dialog.exerciseAction();
    dialog.exerciseAction();
    drainQueue();
    EXPECT_EQ(commands->exercised, std::vector<std::int64_t>{5});
    // The fake never answers an exercise, so this dialog closes on sending, unlike the modify
    // dialog, which waits for acceptance.
    EXPECT_TRUE(exercise.isNull());

    openExercise().cancelBtn->click();
    drainQueue();
    // The one entry is from the first dialog; Cancel adds none.
    EXPECT_EQ(commands->exercised.size(), 1u);
    EXPECT_TRUE(exercise.isNull());
}

TEST_F(PositionDialogsTest, TheInformationBlockDescribesThePosition) {
    world.productTypes = {ProductType::general, ProductType::intraday};
    auto& dialog = openModify(false, false);
    std::vector<std::string> rows;
    // The search covers nested children too, and the checks below rely on the rows being found in
    // display order.
    for (auto* row : dialog.infoStackVeiw->findChildren<CenterInfoView*>()) {
        rows.push_back(row->leftLabel->text().toStdString() + "=" + row->rightLabel->text().toStdString());
    }
    // No route appendix, no leverage, general product type: no such rows.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "Number=5");
    EXPECT_EQ(rows[1], "Instrument=ACME");
    EXPECT_EQ(rows[2], "Side=Long");
    EXPECT_EQ(rows[4], "Market price=49.98");
    EXPECT_EQ(rows[5], "Open price=50.00");
    EXPECT_EQ(dialog.windowTitle(), "Modify position");
    EXPECT_EQ(dialog.tradeButton->text(), "Modify");
}

// Every row of the form stays whole on screen, above the error box or the
// trade button, while rows come and go and the error box shows and hides.
TEST_F(PositionDialogsTest, EveryRowStaysVisibleAboveTheErrorBox) {
    auto& dialog = openModify(false, true);
    // Compares rectangles after mapping them all into the dialog's coordinates, since the rows,
    // the viewport and the lower box have different parents. A failed ASSERT leaves only this
    // lambda, so the later steps still run.
    const auto checkRows = [&](const std::string& step, int expectedRows) {
        SCOPED_TRACE(step);
        drainQueue();
        QWidget* below = dialog.error() ? static_cast<QWidget*>(dialog.errorBox)
                                        : static_cast<QWidget*>(dialog.tradeButton);
        ASSERT_TRUE(below->isVisible());
        const QRect belowRect(below->mapTo(&dialog, QPoint(0, 0)), below->size());
        QWidget* viewport = dialog.tabViewController->scrollView()->viewport();
        // The viewport is the part of the scroll area that can be seen; a row outside it exists in
        // the layout but is cut off on screen.
        const QRect shown(viewport->mapTo(&dialog, QPoint(0, 0)), viewport->size());
        QLayout* rows = dialog.tabViewController->rowStack()->layout();
        ASSERT_EQ(rows->count(), expectedRows);
        for (int index = 0; index < rows->count(); ++index) {
            QWidget* row = rows->itemAt(index)->widget();
            // A layout item that is a spacer has no widget and would fail here, so the layout may
            // hold rows only.
            ASSERT_NE(row, nullptr);
            const QRect rect(row->mapTo(&dialog, QPoint(0, 0)), row->size());
            EXPECT_TRUE(shown.contains(rect)) << "row " << index << " is cut by the form's edge";
            EXPECT_FALSE(rect.intersects(belowRect)) << "row " << index << " lies under the box";
            // QRect::bottom() is top plus height minus one: a row at y 0 with height 30 has bottom
            // 29, and a box starting at 30 touches it without overlapping.
            EXPECT_LE(rect.bottom(), belowRect.top()) << "row " << index;
        }
    };
    checkRows("take profit only, trade button", 3);
    entryAllowed = false;
    builder->slControlEnabled = true;
    builder->slPrice = Decimal(std::int64_t{48});
    // The switch was written straight to the builder, so the rows have to be rebuilt before they
    // can match it; validate only deals with the error.
    dialog.rebuildProperties(false);
    dialog.validate(ValidationLevel::level0);
    ASSERT_TRUE(dialog.error());
    checkRows("stop loss added, error shown", 4);
    entryAllowed = true;
    // Nothing but the session's permission has changed, so the error goes while the fourth row
    // stays.
    dialog.validate(ValidationLevel::level0);
    ASSERT_FALSE(dialog.error());
    checkRows("error gone", 4);
    entryAllowed = false;
    // The position had no stop loss, so switching it off again adds nothing, and the refused order
    // entry no longer matters.
    builder->slControlEnabled = false;
    dialog.rebuildProperties(false);
    dialog.validate(ValidationLevel::level0);
    checkRows("stop loss switched off again", 3);
}

TEST_F(PositionDialogsTest, PicturesOfTheDialogs) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    const auto save = [&](QWidget& widget, const std::string& name) {
        // grab renders the widget into a pixmap without reading the screen, so it also works for
        // the alert, which is not shown here.
        const QImage picture = widget.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((folder / name).string()));
    };
    for (const bool dark : {false, true}) {
        // Applied before the dialogs are built, so that they are created in the theme being
        // pictured.
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        const std::string theme = dark ? "-dark.png" : "-light.png";
        // The modify dialog: a stop loss switched on while the session
        // refuses order entry.
        entryAllowed = false;
        auto& dialog = openModify(false, true);
        builder->slControlEnabled = true;
        builder->slPrice = Decimal(std::int64_t{48});
        dialog.rebuildProperties(false);
        dialog.validate(ValidationLevel::level0);
        drainQueue();
        save(dialog, "modify-position-error" + theme);
        delete modify.data();
        entryAllowed = true;

        // The exercise dialog with Exercise disabled, its tool tip drawn
        // under the button.
        exerciseRefusal = "Only options in the money can be exercised";
        auto& exerciseDialog = openExercise();
        center->post(SessionNotification::profitsUpdated());
        drainQueue();
        const QImage dialogPicture = exerciseDialog.grab().toImage();
        // A tool tip is a window of its own and would not be part of the dialog's picture, so a
        // label with the same text stands in for it.
        QLabel tip(exerciseDialog.exerciseBtn->toolTip());
        tip.setStyleSheet(
            QStringLiteral("QLabel { background: #ffffdc; color: black; border: 1px solid gray; "
                           "padding: 2px; }"));
        tip.adjustSize();
        const QImage tipPicture = tip.grab().toImage();
        // The four extra pixels are a gap of two above the tip, which is drawn at the dialog's
        // height plus 2, and two below it.
        QImage composed(dialogPicture.width(), dialogPicture.height() + tipPicture.height() + 4,
                        QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, which would show in the gap and beside the tip.
        composed.fill(Qt::transparent);
        QPainter painter(&composed);
        painter.drawImage(0, 0, dialogPicture);
        const QPoint under = exerciseDialog.exerciseBtn->mapTo(&exerciseDialog, QPoint(0, 0));
        // Aligns the tip with the button but keeps it inside the picture: with a dialog 360 wide,
        // a tip 250 wide and the button at 200, it starts at 110. A tip wider than the dialog
        // would give a negative start, so it begins at 0.
        painter.drawImage(std::max(0, std::min(under.x(), composed.width() - tipPicture.width())),
                          dialogPicture.height() + 2, tipPicture);
        // Ends the painting before the image it draws on is saved.
        painter.end();
        EXPECT_FALSE(exerciseDialog.exerciseBtn->isEnabled());
        composed.save(QString::fromStdString((folder / ("exercise-position-disabled" + theme)).string()));
        delete exercise.data();
        // The next theme's round uses the same fields, so they go back to their defaults.
        exerciseRefusal.reset();

        // The modification's confirmation.
        confirm = true;
        // The replacement captures this round's theme name by reference, so the fixture's
        // presenter must be back before the round ends. It cancels the alert after the picture, so
        // nothing is sent and the dialog stays open until it is deleted.
        const auto presenter = services.presentAlert;
        services.presentAlert = [&](Alert& alert) {
            alert.adjustSize();
            save(alert, "confirm-modify-position" + theme);
            alert.cancelAction();
        };
        openModify(true, false);
        builder->slPrice = Decimal(std::int64_t{48});
        modify->tradeButton->click();
        drainQueue();
        delete modify.data();
        confirm = false;
        services.presentAlert = presenter;
    }
    // The theme is applied through a static call and not held by the fixture, so it is set back to
    // light here for whatever runs next.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo::positiondialogs
