/*
 * These tests drive the order entry panel against a made-up trading world and check which orders
 * leave it, which errors it shows and which dialogs it opens. The fixture builds a panel over a
 * shared order builder and hands it callbacks that record sent orders, their answer handlers,
 * sounds and dialogs. A test then edits the order, settings or quote, presses the trade button and
 * reads those records. An order counts as under way until its recorded answer handler is called or
 * the panel's time-out passes, so tests that send again must end the first one.
 */
#include "trading/orderentry/OrderEntryViewController.h"

#include "../OrderEntryTestSupport.h"
#include "../TradingGestures.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/TradeSession.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// Holds the world, the order under edit and the switches that the panel's callbacks read.
// googletest builds a new fixture for each test, so records start empty there, but a test that
// loops over cases has to clear them itself.
class OrderEntryViewControllerTest : public ::testing::Test {
protected:
    // Sets a baseline in which a plain order goes straight out: trading out of session is allowed
    // and neither the confirmation nor the identical-order warning is on. The aggressive-price
    // warning stays on, so a limit price decides whether a dialog appears.
    void SetUp() override {
        test::testApplication();
        // The theme's colours, which the application applies before any view is made.
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        context.notifications = std::make_shared<NotificationCenter>();
        world.account->rules.allowTradingOutOfSession = true;
        // The symbol needs an instrument of its own, since the session test copies it and reads
        // its trade session ID.
        world.symbolBuilder().instrument(std::make_shared<Instrument>());
        world.settings->confirmOrderPlacement = false;
        world.settings->warnIdenticalOrder = false;
        world.settings->warnIfAggressiveOrder = true;
    }

    // Makes a loaded panel over a fresh order: buy, amount 1, price 49.00, which lies under the
    // ask of 50.02 and so is not aggressive. Calling it again replaces the fixture's order, so
    // changes to the order must come after this call. The callbacks capture the fixture, so the
    // panel must not outlive it.
    std::unique_ptr<OrderEntryViewController> makePanel(OrderType type = OrderType::market) {
        order = std::make_shared<MarketOperationsBuilder>(world.environment());
        order->accountID = OrderEntryWorld::kAccountID;
        order->symbolID = world.symbolID;
        order->orderType = type;
        order->side = MarketOperationType::buy;
        order->amount = Decimal::one();
        order->price = Decimal::fromDouble(49.0);
        OrderEntryViewController::Services services;
        // Sending ends here: the order and its answer handler are stored at matching indexes and
        // no answer is given. The panel therefore stays in its sending state until a test calls
        // the handler or the time-out passes.
        services.placeOrder = [this](const Order& sentOrder, TradeAnswerHandler answer) {
            sent.push_back(sentOrder);
            answers.push_back(std::move(answer));
        };
        // The switches are read when the panel asks, not when it is made, so a test can change
        // them between two presses on the same panel.
        services.tradingCheck = [this](const Order&, const Account*) { return refusal; };
        services.isRepeatOfLastSentOrder = [this](std::int64_t, const Order&) { return repeat; };
        services.playOrderSound = [this] { ++sounds; };
        // Stands in for the modal dialog: it copies what the alert shows, acts as the user would
        // and returns whether OK was pressed. The copy is needed because the alert is passed by
        // reference and tests look at it after the road has ended.
        services.runConfirmation = [this](Alert& alert) {
            Dialog seen;
            seen.title = alert.titleLabel ? alert.titleLabel->text().toStdString() : std::string();
            seen.message = alert.message ? alert.message->toStdString() : std::string();
            seen.second =
                alert.secondMessageLbl ? alert.secondMessageLbl->text().toStdString() : std::string();
            seen.checkBox = alert.checkBox && !alert.checkBox->isHidden();
            dialogs.push_back(seen);
            // Runs while the panel is still inside its confirmation call, which is the moment when
            // a second press could start a second order.
            if (pressAgain) {
                pressAgain();
            }
            if (tickBox && alert.checkBox) {
                alert.checkBox->setChecked(true);
            }
            return answerOK;
        };
        auto panel = std::make_unique<OrderEntryViewController>(context, order, services);
        // The width matters to the last test, which works out the margin block's position from
        // 460.
        panel->resize(460, 400);
        panel->loadViewIfNeeded();
        return panel;
    }

    // A snapshot of one confirmation, in plain values. A missing label or message is stored as an
    // empty string, so tests can tell whether a part was shown by checking for emptiness.
    struct Dialog {
        std::string title;
        std::string message;
        std::string second;
        bool checkBox = false;
    };

    // Work the panel posts runs on the test's thread, as the application's does.
    ScopedQtMainQueue mainQueue_;
    OrderEntryWorld world;
    PanelContext context;
    // Shared with the panel, so an edit made here is what the next validation or press works on.
    std::shared_ptr<MarketOperationsBuilder> order;
    // Text returned by the trading check; no value means that the order is allowed.
    std::optional<std::string> refusal;
    bool repeat = false;
    // The dialog's outcome: true stands for OK, false for cancel.
    bool answerOK = true;
    bool tickBox = false;
    // A second press while the dialog is open (a double click, a key repeat).
    std::function<void()> pressAgain;
    int sounds = 0;
    std::vector<Order> sent;
    // Each handler belongs to the order at the same index in sent; calling one plays the server's
    // answer to that order.
    std::vector<TradeAnswerHandler> answers;
    std::vector<Dialog> dialogs;
};

// Walks one panel through a chain of changes and checks, after each validation, both the error
// shown and the level remembered for it. The remembered level matters because it decides whether a
// later check may clear the error.
TEST_F(OrderEntryViewControllerTest, ValidationShowsTheOneErrorThatStopsTheOrder) {
    auto panel = makePanel(OrderType::limit);
    const std::string incorrectAccount = localized("alert_incorrect_account");
    const std::string incorrectSymbol = localized("alert_incorrect_symbol");
    const std::string session = localized("alert_operation_is_not_allowed_by_session");
    std::string slAbove;
    std::string belowMinimum;
    {
        // The texts the form's own checks give for these values.
        MarketOperationsBuilder probe(world.environment());
        probe.accountID = OrderEntryWorld::kAccountID;
        probe.symbolID = world.symbolID;
        probe.orderType = OrderType::limit;
        probe.side = MarketOperationType::buy;
        probe.price = Decimal::fromDouble(49.0);
        // One probe carries two faults, a stop loss of 60 above a buy at 49 and an amount of 0.5
        // under the minimum. Each text comes from its own check, so the faults do not mix.
        probe.slControlEnabled = true;
        probe.slPrice = Decimal::fromDouble(60.0);
        probe.amount = Decimal::fromString("0.5");
        slAbove = MarketOperationUtils::slPriceError(probe, *world.account, *world.symbol).value_or("");
        belowMinimum = MarketOperationUtils::quantityError(probe, *world.symbol).value_or("");
        // An empty text would mean that the check found nothing wrong, and the steps below would
        // then compare against a meaningless expectation.
        ASSERT_FALSE(slAbove.empty());
        ASSERT_FALSE(belowMinimum.empty());
    }
    // One link of the chain: the change to make, the level to validate at, and the error and
    // remembered level expected afterwards.
    struct Step {
        const char* what;
        std::function<void()> change;
        ValidationLevel level;
        std::optional<std::string> error;
        ValidationLevel levelAfter;
    };
    // The steps build on each other and cannot be reordered: each starts from the order, refusal
    // and remembered level that the one before left. For example, the refusal found at level1
    // survives a level2 check even after its cause is gone, and goes away when level1 runs again
    // and passes.
    const std::vector<Step> steps{
        {"missing account", [&] { order->accountID = 99; }, ValidationLevel::level1, incorrectAccount,
         ValidationLevel::level0},
        {"missing instrument",
         [&] {
             // The account is put back first, so that the missing instrument is the one fault left
             // to report.
             order->accountID = OrderEntryWorld::kAccountID;
             order->symbolID.reset();
         },
         ValidationLevel::level1, incorrectSymbol, ValidationLevel::level0},
        {"trading check refuses",
         [&] {
             order->symbolID = world.symbolID;
             refusal = "refused by the server's rules";
         },
         ValidationLevel::level1, std::string("refused by the server's rules"), ValidationLevel::level1},
        {"level2 keeps the refusal", [&] { refusal.reset(); }, ValidationLevel::level2,
         std::string("refused by the server's rules"), ValidationLevel::level1},
        {"level1 that passes clears it", [] {}, ValidationLevel::level1, std::nullopt,
         ValidationLevel::level0},
        {"a row's error", [&] { order->errors[PropertyType::quantity] = "row error"; },
         ValidationLevel::level0, std::string("row error"), ValidationLevel::level2},
        {"out of session without the right",
         [&] {
             // The row's error has to go first, so that the session rule is what produces the
             // text. The remembered level2 comes from that row's error and stays, as this rule
             // does not set a level.
             order->errors.clear();
             world.account->rules.allowTradingOutOfSession = false;
         },
         // The session rule leaves the level as it was.
         ValidationLevel::level0, session, ValidationLevel::level2},
        {"out of session with the right", [&] { world.account->rules.allowTradingOutOfSession = true; },
         ValidationLevel::level0, std::nullopt, ValidationLevel::level0},
        {"a stop loss above the buy's price",
         [&] {
             order->slControlEnabled = true;
             order->slPrice = Decimal::fromDouble(60.0);
         },
         ValidationLevel::level1, slAbove, ValidationLevel::level2},
        {"the stop loss under it", [&] { order->slPrice = Decimal::fromDouble(48.0); },
         ValidationLevel::level1, std::nullopt, ValidationLevel::level0},
        {"a quantity under the minimum, calculator closed: not this check",
         [&] {
             // Switching the stop loss off leaves the amount of 0.5 as the sole fault. With the
             // calculator closed this check passes it; the next step changes nothing but the
             // calculator flag and the same amount is refused.
             order->slControlEnabled = false;
             order->amount = Decimal::fromString("0.5");
             order->discAmount.reset();
         },
         ValidationLevel::level1, std::nullopt, ValidationLevel::level0},
        {"the same with the calculator open", [&] { order->calculatorIsOpened = true; },
         ValidationLevel::level1, belowMinimum, ValidationLevel::level2},
    };
    for (const Step& step : steps) {
        step.change();
        panel->validate(step.level);
        EXPECT_EQ(panel->error(), step.error) << step.what;
        EXPECT_EQ(panel->lastErrorLevel, step.levelAfter) << step.what;
    }
}

// Every combination of the confirmation setting, an identical order sent
// just before and an aggressive limit price (a buy above the ask, with
// warnIfAggressiveOrder on): the aggressive price alone asks too, with the
// order's text and its warning but without the do-not-ask box.
// A trading session that blocks trading stops the order whatever the
// account's rights, without moving the check level.
TEST_F(OrderEntryViewControllerTest, ASessionThatBlocksTradingStopsTheOrder) {
    auto panel = makePanel(OrderType::limit);
    ASSERT_TRUE(world.symbol && world.symbol->instrument());
    test::FakeDirectory directory;
    // Works on a copy of the instrument, so the directory is attached to that copy and the symbol
    // is then pointed at it.
    auto instrument = std::make_shared<Instrument>(*world.symbol->instrument());
    instrument->setDirectory(directory.directory);
    world.symbol->editFields().instrument = instrument;
    auto blocked = std::make_shared<TradeSession>();
    blocked->isBlockTrading = true;
    // The session is filed under the ID the instrument carries, which is how the panel's check
    // comes to find it. The account may trade out of session here, so the block alone causes the
    // error.
    directory->sessions[world.symbol->instrument()->tradeSessionID] = blocked;
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->error(), localized("alert_operation_is_not_allowed_by_session"));
    EXPECT_EQ(panel->lastErrorLevel, ValidationLevel::level0);
    // With the session gone the same order passes at the same level, which shows that nothing else
    // was stopping it.
    directory->sessions.clear();
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->error(), std::nullopt);
}

// Runs the whole road from press to sent order for each mix of reasons to ask. It checks that a
// dialog appears when expected, that its parts match the reasons, and that a cancelled dialog
// leads to neither an order nor a sound.
TEST_F(OrderEntryViewControllerTest, TheTradeRoadAsksAsTheSettingsAndWarningsSay) {
    // The first three flags are the reasons to ask and answer is the user's reply. The rest is
    // expected: whether a dialog opens, whether it has a title and a visible box, and how many
    // orders go out.
    struct Case {
        const char* what;
        bool confirmSetting;
        bool identical;
        bool aggressive;
        bool answer;
        bool dialog;
        bool titled;
        bool checkBox;
        std::size_t sentCount;
    };
    const Case cases[] = {
        {"nothing asks: sent at once", false, false, false, true, false, false, false, 1},
        {"identical order: the warning alone, no box", false, true, false, true, true, false, false, 1},
        {"aggressive price alone: asked, no box", false, false, true, true, true, true, false, 1},
        {"identical and aggressive: asked, no box", false, true, true, true, true, true, false, 1},
        {"confirm on: the order's text and the box", true, false, false, true, true, true, true, 1},
        {"confirm and identical", true, true, false, true, true, true, true, 1},
        {"confirm and aggressive: the box stays", true, false, true, true, true, true, true, 1},
        {"all three", true, true, true, true, true, true, true, 1},
        {"confirm on, cancelled", true, false, false, false, true, true, true, 0},
        {"aggressive alone, cancelled", false, false, true, false, true, true, false, 0},
    };
    const std::string aggressiveText = localized("warning.limitBuy.aggressive.order.more");
    world.symbolEnvironment->setTrading(std::make_shared<test::WorldTradingContext>(world.account));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.settings->confirmOrderPlacement = c.confirmSetting;
        // The warning is on in every case, so whether the order counts as identical depends on
        // repeat alone.
        world.settings->warnIdenticalOrder = true;
        repeat = c.identical;
        answerOK = c.answer;
        sent.clear();
        dialogs.clear();
        sounds = 0;
        // A new panel for each case starts with no order under way; the sent order of the previous
        // case was never answered and would otherwise block the press.
        auto panel = makePanel(OrderType::limit);
        // The ask is 50.02: a buy limit at or above it is aggressive.
        order->price = Decimal::fromDouble(c.aggressive ? 50.10 : 49.0);
        panel->onClickTradeButton();
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(!dialogs.front().title.empty(), c.titled);
            // The identical-order warning sits in the second message, whereas the aggressive-price
            // warning is part of the main message, so the two are checked in different places.
            EXPECT_EQ(!dialogs.front().second.empty(), c.identical);
            EXPECT_EQ(dialogs.front().checkBox, c.checkBox);
            EXPECT_EQ(dialogs.front().message.find(aggressiveText) != std::string::npos, c.aggressive)
                << dialogs.front().message;
        }
        ASSERT_EQ(sent.size(), c.sentCount);
        EXPECT_EQ(sounds, static_cast<int>(c.sentCount));
        if (c.sentCount == 1) {
            EXPECT_EQ(sent.front().clientPanelID, KXPanelId::desktop_OE);
        }
        // Holds after a cancelled road as well as after a sent one.
        EXPECT_EQ(panel->tradeButton->buttonTextColor, QColor(Qt::white));
    }
    world.symbolEnvironment->setTrading(nullptr);
}

// The box is ticked in both dialogs, but the first is cancelled and must leave the setting on. The
// second is confirmed, switches the setting off and sends the one order. It also shows that a
// cancelled road lets the next press through.
TEST_F(OrderEntryViewControllerTest, TheBoxTakesEffectOnOKOnly) {
    world.settings->confirmOrderPlacement = true;
    tickBox = true;
    answerOK = false;
    auto panel = makePanel();
    panel->onClickTradeButton();
    EXPECT_TRUE(world.settings->confirmOrderPlacement);
    answerOK = true;
    panel->onClickTradeButton();
    EXPECT_FALSE(world.settings->confirmOrderPlacement);
    EXPECT_EQ(sent.size(), 1u);
}

// The second press comes from inside the open dialog. If the panel let it through, it would open
// another dialog, which would press again in turn, so the counts of one dialog and one order prove
// that the nested press was dropped.
TEST_F(OrderEntryViewControllerTest, APressWhileTheRoadRunsPlacesNothingMore) {
    world.settings->confirmOrderPlacement = true;
    auto panel = makePanel();
    OrderEntryViewController* raw = panel.get();
    pressAgain = [raw] { raw->onClickTradeButton(); };
    panel->onClickTradeButton();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(panel->isSending()) << "the order waits for its first answer";
}

// A double click is two presses: the second finds the first order on its
// road, whatever ends that road later.
TEST_F(OrderEntryViewControllerTest, ADoubleClickPlacesOneOrderUntilItsFirstAnswer) {
    struct Case {
        const char* what;
        std::optional<TradeAnswer> answer; // none: no answer within the road's time-out
        std::string messageLine;
        // After the time-out the user presses again, and the first order's
        // late answer comes while the second is out.
        bool lateAnswerOnTheNextRoad = false;
    };
    const std::string refused = "Not enough margin";
    const Case cases[] = {
        {"accepted", TradeAnswer::accepted(), ""},
        {"refused", TradeAnswer::refused(refused), refused},
        {"no answer", std::nullopt, localized("alert.trading.noAnswer")},
        {"no answer, pressed again, then the late answer", std::nullopt, localized("alert.trading.noAnswer"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        answers.clear();
        auto panel = makePanel();
        // Short enough for the unanswered cases to time out quickly, while the presses that follow
        // still fall before the first order ends.
        panel->roads().setTimeout(std::chrono::milliseconds(30));
        test::doubleClick(*panel->tradeButton);
        panel->onClickTradeButton();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(panel->isSending());
        if (c.answer) {
            // Calls the stored handler as the server's reply; the unanswered cases skip this and
            // leave the time-out to end the road.
            answers.front()(*c.answer);
        }
        ASSERT_TRUE(test::waitUntil([&] { return !panel->isSending(); }));
        EXPECT_EQ(panel->messageLineText().value_or(""), c.messageLine);
        if (c.lateAnswerOnTheNextRoad) {
            // The second order must still be out when the late answer arrives, so it may not run
            // into the 30 ms time-out itself.
            panel->roads().setTimeout(OrderRoads::kDefaultTimeout);
            panel->onClickTradeButton();
            ASSERT_EQ(sent.size(), 2u);
            // The front handler belongs to the first order, which has already timed out. If it
            // ended the second order's road, the press below would send a third order.
            answers.front()(TradeAnswer::refused("late"));
            // Work that the late answer may have posted has to run before the next press, or a
            // wrong effect would go unnoticed.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            panel->onClickTradeButton();
            EXPECT_EQ(sent.size(), 2u) << "the late answer ends only its own road";
            EXPECT_TRUE(panel->isSending());
            continue;
        }
        // A late answer after the time-out changes nothing.
        if (!c.answer) {
            answers.front()(TradeAnswer::refused("late"));
            QCoreApplication::processEvents();
            EXPECT_EQ(panel->messageLineText().value_or(""), c.messageLine);
        }
        panel->onClickTradeButton();
        EXPECT_EQ(sent.size(), 2u) << "the road has ended: the next press sends";
    }
}

// The form's price is 49.00, yet a market buy goes out at the ask of 50.02 and a sell at the bid
// of 49.98, so the price is taken from the quote at the moment of sending.
TEST_F(OrderEntryViewControllerTest, AMarketOrderTakesItsSidesPriceWhenSent) {
    struct Case {
        MarketOperationType side;
        double price;
    };
    for (const Case& c : {Case{MarketOperationType::buy, 50.02}, Case{MarketOperationType::sell, 49.98}}) {
        sent.clear();
        sounds = 0;
        auto panel = makePanel();
        order->side = c.side;
        panel->onClickTradeButton();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_DOUBLE_EQ(sent.front().price().doubleValue(), c.price);
    }
    // No finite price on the side: nothing is sent, the error box says why.
    const Quote before = world.quote;
    Quote infinite = before;
    infinite.setRealAsk(std::numeric_limits<double>::infinity());
    Quote minusInfinite = before;
    minusInfinite.setRealAsk(-std::numeric_limits<double>::infinity());
    // An empty quote and an ask of plus or minus infinity must all end the same way. The panel's
    // order is a buy, so the ask is the side that counts.
    for (const Quote& quote : {Quote(), infinite, minusInfinite}) {
        sent.clear();
        sounds = 0;
        world.quote = quote;
        auto panel = makePanel();
        panel->onClickTradeButton();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(panel->error(), localized("alert.noMarketPrice"));
        EXPECT_EQ(sounds, 0);
    }
    world.quote = before;
}

// A press and a release on the button, as the window system delivers a click.
// The rows the click rebuilt replace the old ones once the loop turns.
void click(QAbstractButton& button) {
    // Handling the press may delete the button, so the release goes out only if the button still
    // exists.
    const QPointer<QAbstractButton> held(&button);
    const QPointF at = QRectF(button.rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        if (!held) {
            break;
        }
        // On a release the left button is the one that changed but is no longer held, so the set
        // of held buttons is empty.
        QMouseEvent event(type, at, held->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(held.data(), &event);
    }
    QCoreApplication::processEvents();
    // Deferred deletions are not reliably delivered by processEvents when it is called outside a
    // running event loop. Without this line the old rows could still be found by name next to the
    // new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A stop loss or take profit the form shows is one it sends; one it does not
// send it shows empty and off. Switched on, a market buy's levels start one
// tick beyond today's quote (stop loss under the bid, take profit over the
// ask), not beyond the form's last price; a level on the wrong side is
// refused with its text before anything is sent.
TEST_F(OrderEntryViewControllerTest, TheProtectiveLevelsShownAreTheLevelsSent) {
    world.account->rules.allowSLTP = true;
    auto panel = makePanel(); // a market buy whose form last held 49.00; the ask is 50.02
    // Looks the row up by name on each use, because a click can rebuild the rows and leave an
    // earlier pointer dangling.
    const auto field = [&panel](const char* row) {
        return panel->findChild<QLineEdit*>(QString::fromLatin1(row) + QStringLiteral("_field"));
    };
    const auto button = [&panel](const char* row) {
        return panel->findChild<QAbstractButton*>(QString::fromLatin1(row) + QStringLiteral("_btn"));
    };
    const char* sl = "panel.newOrderEntry.stopLossCheckBox";
    const char* tp = "panel.newOrderEntry.takeProfitCheckBox";
    // Presses the button and, if an order went out, accepts it and waits for the road to end, so
    // that the next press is not swallowed. When the form refuses the order there is no new
    // handler, and the older ones must not be called again.
    const auto placeAndAnswer = [&] {
        const std::size_t before = sent.size();
        panel->onClickTradeButton();
        if (sent.size() > before) {
            answers.back()(TradeAnswer::accepted());
            ASSERT_TRUE(test::waitUntil([&] { return !panel->isSending(); }));
        }
    };
    ASSERT_NE(field(sl), nullptr);
    ASSERT_NE(field(tp), nullptr);
    EXPECT_EQ(field(sl)->text(), QString());
    EXPECT_EQ(field(tp)->text(), QString());
    placeAndAnswer();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent.back().stopLossPrice.has_value());
    EXPECT_FALSE(sent.back().takeProfitPrice.has_value());

    // The ask of 50.02 plus one tick of 0.01 gives 50.03. Starting from the form's 49.00 would
    // have given 49.01. The stop loss stays empty, as each level is switched on by itself.
    click(*button(tp));
    ASSERT_NE(field(tp), nullptr);
    EXPECT_EQ(field(tp)->text(), QStringLiteral("50.03"));
    EXPECT_EQ(field(sl)->text(), QString());
    placeAndAnswer();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent.back().stopLossPrice.has_value());
    ASSERT_TRUE(sent.back().takeProfitPrice.has_value());
    EXPECT_EQ(*sent.back().takeProfitPrice, Decimal::fromString("50.03"));

    click(*button(sl));
    // The bid of 49.98 less one tick gives 49.97.
    EXPECT_EQ(field(sl)->text(), QStringLiteral("49.97"));
    placeAndAnswer();
    ASSERT_EQ(sent.size(), 3u);
    ASSERT_TRUE(sent.back().stopLossPrice.has_value());
    EXPECT_EQ(*sent.back().stopLossPrice, Decimal::fromString("49.97"));

    // Off again: empty, and not sent.
    click(*button(sl));
    EXPECT_EQ(field(sl)->text(), QString());
    placeAndAnswer();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_FALSE(sent.back().stopLossPrice.has_value());

    // A take profit under the price is refused, with the reason, and nothing goes.
    QLineEdit& typed = *field(tp);
    // With the old text selected, the first key replaces it instead of adding to 50.03.
    typed.selectAll();
    for (const QChar c : QStringLiteral("49.50")) {
        // Qt numbers its digit keys in a row, so Key_0 plus the digit's value gives the key: for 4
        // that is Key_4. The point has its own key.
        const int key = c == QLatin1Char('.') ? int(Qt::Key_Period) : int(Qt::Key_0) + c.digitValue();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&typed, &press);
    }
    QCoreApplication::processEvents();
    // Makes sure that the typing itself worked, so that a refusal below is due to the level and
    // not to a half-entered number.
    ASSERT_EQ(typed.text(), QStringLiteral("49.50"));
    placeAndAnswer();
    // The count stays at four, the orders sent before. The typed 49.50 lies under the 49.99 that
    // the message names as the limit; the text is searched for within the error, which may hold
    // more around it.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_NE(panel->error().value_or("").find(
                  localizedFormat("general.trading.tpSmallerThanMinPosibleValue", {"49.99"})),
              std::string::npos)
        << panel->error().value_or("");
}

// Covers two stops on the way to sending: an account that does not exist, and a trading check that
// refuses. It then uses the error left by the second to draw the panel in its error state.
TEST_F(OrderEntryViewControllerTest, MissingAccountPlaysNoSoundAndARefusalAtSendTimeSendsNothing) {
    auto panel = makePanel();
    order->accountID = 99;
    panel->onClickTradeButton();
    EXPECT_EQ(panel->error(), localized("alert_incorrect_account"));
    EXPECT_EQ(sounds, 0);
    // The account is made valid again first, so that the press gets as far as the trading check
    // and shows its text.
    order->accountID = OrderEntryWorld::kAccountID;
    refusal = "trading is locked";
    panel->onClickTradeButton();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(panel->error(), std::string("trading is locked"));
    // The error box in place of the trade button, the margin block beside the form.
    panel->setMarginBlockHidden(false, true);
    panel->show();
    // The layouts settle on the event loop's turn.
    QCoreApplication::processEvents();
    // Drawn after the events have run, so the picture shows the settled layout. It is saved among
    // the test artefacts for a person to look at; the checks below do not read it.
    const QImage picture = panel->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(
        QString::fromStdString((test::artefactFolder("trading") / "order-entry-error.png").string()));
    EXPECT_FALSE(panel->marginViewController->isHidden());
    // The panel is 460 wide and the block begins 230 from its right edge, so its left edge is at
    // 230.
    EXPECT_EQ(panel->marginViewController->x(), 460 - 230);
}

} // namespace
} // namespace quantelo
