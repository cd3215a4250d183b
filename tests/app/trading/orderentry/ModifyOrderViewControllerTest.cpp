/*
 * Drives the dialog that changes a working order, against a test world whose cache holds order
 * 555, a buy limit for 1 at 49.0. The fixture gives the dialog lambdas as its services, so orders
 * sent, answer handlers and alerts land in fixture vectors, and a test plays the server by calling
 * a stored handler. The lambdas read the shared fields refusal, answerOK and whileAsked when they
 * are called, so a test can change them after the dialog is made. Answers and posted notifications
 * take effect over the event queue, which is drained before the result is read. All dialogs of one
 * test append to the same vectors, so a test clears them before it counts again.
 */
#include "trading/orderentry/ModifyOrderViewController.h"

#include "../OrderEntryTestSupport.h"
#include "../TradingGestures.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "session/connection/SessionNotification.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "workspace/PanelContext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// Handling one event can post another, so a single pass may leave work behind. The count is fixed
// at five instead of looping until the queue is empty, so a widget that keeps posting cannot hang
// the test.
void drainDialogEvents() {
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Each test gets a new world, order and notification centre. The dialogs are locals of the tests
// and are gone before the fixture, which the service lambdas rely on as they capture `this`.
class ModifyOrderViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        world.account->rules.allowTradingOutOfSession = true;
        world.symbolBuilder().instrument(std::make_shared<Instrument>());
        // The baseline for all tests: no confirmation box, but a warning for an aggressive price.
        // A test that wants the confirmation turns it on before it makes its dialog.
        world.settings->confirmModifications = false;
        world.settings->warnIfAggressiveOrder = true;
        environment = world.environment();
        working = std::make_shared<Order>();
        working->orderID = 555;
        working->accountID = OrderEntryWorld::kAccountID;
        working->operationType = MarketOperationType::buy;
        working->orderType = OrderType::limit;
        working->validity = OrderValidity::gtc;
        working->setSymbol(world.symbol);
        working->setAmount(Decimal::one());
        working->setPrice(Decimal::fromDouble(49.0));
        // The cache holds the same object as `working`, under its order ID. A test that wants the
        // cache to differ from the dialog's order must store a copy, as a change to `working`
        // shows in both.
        world.cache->ordersDictionary.setValue(working, 555);
        // The dialog gets the centre the tests post to.
        context.notifications = center;
    }

    // `sized`: at a size of the test's; else at the size it asks for, as
    // the panels show it.
    std::unique_ptr<ModifyOrderViewController> makeDialog(bool sized = true) {
        ModifyOrderViewController::Services services;
        // The order is copied and the answer only stored, so the dialog stays in its waiting state
        // until the test calls the handler. An order and its handler have the same index in both
        // vectors as long as the two are cleared together.
        services.modifyOrder = [this](const Order& order, TradeAnswerHandler answer) {
            sent.push_back(order);
            answers.push_back(std::move(answer));
        };
        // Looked up at each call: nullopt lets the order pass, a text refuses it.
        services.modifyCheck = [this](const Order&) { return refusal; };
        // Stands in for the modal box: it records what the user would see and returns answerOK at
        // once, so no test blocks on a press.
        services.runAlert = [this](Alert& alert) {
            Seen seen;
            seen.title = alert.titleLabel ? alert.titleLabel->text().toStdString() : std::string();
            seen.message = alert.message ? alert.message->toStdString() : std::string();
            // isHidden() tells whether the box was explicitly hidden. isVisible() would be false
            // for any child of an alert that is not on the screen, and this alert is not shown
            // here.
            seen.checkBox = alert.checkBox && !alert.checkBox->isHidden();
            alerts.push_back(seen);
            // Runs between the question and its answer, so a test can change the cache while the
            // dialog waits for the user.
            if (whileAsked) {
                whileAsked();
            }
            return answerOK;
        };
        auto dialog =
            ModifyOrderViewController::makeForOrder(context, working, std::nullopt, environment, services);
        if (sized) {
            dialog->resize(320, 420);
        }
        // Builds the controls without showing the window, so a test can press tradeButton straight
        // away.
        dialog->loadViewIfNeeded();
        return dialog;
    }

    // What a test needs of an alert, copied out because the lambda has the alert only by reference
    // during the call.
    struct Seen {
        std::string title;
        std::string message;
        bool checkBox = false;
    };

    // Declared first, so it is made before the other fields and destroyed after them.
    ScopedQtMainQueue mainQueue_;
    OrderEntryWorld world;
    OrderEntryEnvironment environment;
    std::shared_ptr<Order> working;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    PanelContext context;
    std::optional<std::string> refusal;
    // The button pressed in every alert: true for OK, false for Cancel.
    bool answerOK = true;
    // Runs while a box asks, as the user reads it.
    std::function<void()> whileAsked;
    std::vector<Order> sent;
    // Answers not yet given. Calling one plays the server's reply to the order at the same place
    // in `sent`.
    std::vector<TradeAnswerHandler> answers;
    std::vector<Seen> alerts;
};

// The steps run on one dialog and build on each other. The refusal of step one must survive step
// two, where the check at level2 has no refusal of its own, and only the level0 run of step three
// clears it. Without an error lastErrorLevel reads level0, which is why a passing level1 check
// ends there too.
TEST_F(ModifyOrderViewControllerTest, ValidationKeepsTheLibrarysRefusalAtLevel2) {
    auto dialog = makeDialog();
    struct Step {
        const char* what;
        std::optional<std::string> refusal;
        ValidationLevel level;
        std::optional<std::string> error;
        ValidationLevel after;
    };
    const std::string refused = "modification refused";
    const Step steps[] = {
        {"level1 refusal", refused, ValidationLevel::level1, refused, ValidationLevel::level1},
        {"level2 keeps it", std::nullopt, ValidationLevel::level2, refused, ValidationLevel::level1},
        {"level0 runs the form's checks", std::nullopt, ValidationLevel::level0, std::nullopt,
         ValidationLevel::level0},
        {"level1 passes", std::nullopt, ValidationLevel::level1, std::nullopt, ValidationLevel::level0},
    };
    for (const Step& step : steps) {
        refusal = step.refusal;
        dialog->validate(step.level);
        EXPECT_EQ(dialog->error(), step.error) << step.what;
        EXPECT_EQ(dialog->lastErrorLevel, step.after) << step.what;
    }
    // A missing account shows its text.
    dialog->builder()->accountID = 99;
    // The world has no account 99. The last step left no error, so the text can only come from
    // this call.
    dialog->validate(ValidationLevel::level0);
    EXPECT_EQ(dialog->error(), localized("alert_incorrect_account"));
}

// Two reasons to ask are told apart here: the user's setting, which offers a do-not-ask box, and
// an aggressive price, which asks whatever the setting says. The changed price of 48.5 is below
// the order's 49.0 and well under the ask, so in the first table only the setting matters.
TEST_F(ModifyOrderViewControllerTest, TheTradeButtonConfirmsAsTheSettingsSay) {
    // `alerts` and `sent` are the counts expected after one press, and `closed` is the state once
    // the server has accepted whatever was sent.
    struct Case {
        const char* what;
        bool confirm;
        bool changed;
        bool answer;
        std::size_t alerts;
        std::size_t sent;
        bool closed;
    };
    const Case cases[] = {
        {"confirm off: sent without a dialog", false, true, true, 0, 1, true},
        {"nothing changed: nothing sent, closed", false, false, true, 0, 0, true},
        {"confirm on, OK", true, true, true, 1, 1, true},
        {"confirm on, Cancel: stays open", true, true, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        world.settings->confirmModifications = c.confirm;
        answerOK = c.answer;
        sent.clear();
        alerts.clear();
        auto dialog = makeDialog();
        // Without this the form still holds the order's own values, and the press has nothing to
        // send.
        if (c.changed) {
            dialog->builder()->price = Decimal::fromDouble(48.5);
        }
        dialog->tradeButton->click();
        ASSERT_EQ(alerts.size(), c.alerts) << c.what;
        if (c.alerts == 1) {
            // rfind with position 0 matches only at the start, so this checks that the title
            // begins with the text; the order number may follow anywhere after it.
            EXPECT_EQ(alerts.front().title.rfind(localized("alert.confirmation.modifyOrder"), 0), 0u)
                << c.what;
            EXPECT_NE(alerts.front().title.find("#555"), std::string::npos) << c.what;
            EXPECT_TRUE(alerts.front().checkBox) << c.what;
        }
        ASSERT_EQ(sent.size(), c.sent) << c.what;
        if (c.sent == 1) {
            EXPECT_EQ(sent.front().orderID, 555);
            EXPECT_DOUBLE_EQ(sent.front().price().doubleValue(), 48.5);
            // The dialog waits for the server to take the change.
            EXPECT_FALSE(dialog->isDismissed()) << c.what;
            // Accepting the change is what closes the dialog. In the cases that send nothing there
            // is no handler to call, and `closed` is checked directly after the press.
            answers.front()(TradeAnswer::accepted());
            drainDialogEvents();
        }
        EXPECT_EQ(dialog->isDismissed(), c.closed) << c.what;
        // Cleared so that answers.front() in the next case is that case's own handler.
        answers.clear();
    }
    // An aggressive new price asks even with the confirmation off, without
    // the do-not-ask box; with it on the box stays.
    world.symbolEnvironment->setTrading(std::make_shared<test::WorldTradingContext>(world.account));
    for (const bool confirmSetting : {false, true}) {
        SCOPED_TRACE(confirmSetting ? "confirm on" : "confirm off");
        world.settings->confirmModifications = confirmSetting;
        answerOK = true;
        sent.clear();
        alerts.clear();
        answers.clear();
        auto aggressive = makeDialog();
        // The ask is 50.02: a buy limit at or above it is aggressive.
        aggressive->builder()->price = Decimal::fromDouble(50.10);
        aggressive->tradeButton->click();
        ASSERT_EQ(alerts.size(), 1u);
        // The same warning appears in both passes; only the box differs, as it belongs to the
        // confirmation setting and must not offer to silence the price warning when that setting
        // is already off.
        EXPECT_EQ(alerts.front().checkBox, confirmSetting);
        EXPECT_NE(alerts.front().message.find(localized("warning.limitBuy.aggressive.order.more")),
                  std::string::npos)
            << alerts.front().message;
        EXPECT_EQ(sent.size(), 1u);
    }
    // Takes the trading context away again, so the last part runs under the same conditions as the
    // first table.
    world.symbolEnvironment->setTrading(nullptr);

    // A refusal at send time stays in the error box and sends nothing.
    sent.clear();
    answers.clear();
    world.settings->confirmModifications = false;
    auto dialog = makeDialog();
    dialog->builder()->price = Decimal::fromDouble(48.5);
    // Set only after the dialog is made, so a check during loading passes and the refusal is first
    // met by the press.
    refusal = "locked";
    dialog->tradeButton->click();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialog->error(), std::string("locked"));
    EXPECT_FALSE(dialog->isDismissed());
}

// One gesture, one replace: a double click finds the change on its road; a
// refusal keeps the dialog open and says why; an order that filled while the
// confirmation was open is not modified.
TEST_F(ModifyOrderViewControllerTest, ADoubleClickSendsOneReplaceAndARefusalIsShown) {
    auto dialog = makeDialog();
    dialog->builder()->price = Decimal::fromDouble(48.5);
    test::doubleClick(*dialog->tradeButton);
    // A third press, still before any answer: the replace under way holds back this one as well.
    dialog->tradeButton->click();
    ASSERT_EQ(sent.size(), 1u);
    // The refusal ends the wait. It goes to the message line, not to the error box that a failed
    // check uses.
    answers.front()(TradeAnswer::refused("Price is out of range"));
    drainDialogEvents();
    EXPECT_FALSE(dialog->isDismissed());
    EXPECT_EQ(dialog->messageLineText(), std::string("Price is out of range"));
    dialog->tradeButton->click();
    EXPECT_EQ(sent.size(), 2u) << "refused: the next press sends again";
    EXPECT_FALSE(dialog->messageLineText()) << "a new press clears the last refusal";

    // Filled while the user read the confirmation: OK sends nothing.
    sent.clear();
    world.settings->confirmModifications = true;
    auto asked = makeDialog();
    asked->builder()->price = Decimal::fromDouble(48.5);
    // A copy, so the order the dialog was opened with still looks as if it works. The dialog can
    // find out about the fill only by looking in the cache again after the box is answered.
    auto filled = std::make_shared<Order>(*working);
    filled->status = OrderStatus::filled;
    whileAsked = [&] { world.cache->ordersDictionary.setValue(filled, 555); };
    asked->tradeButton->click();
    // Cleared because the lambda refers to locals of this test and should act on one alert only.
    whileAsked = nullptr;
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asked->messageLineText(), localized("alert.order.notWorking"));

    // Filled before the press: nothing is asked.
    alerts.clear();
    // The cache already holds the filled order, so this press must stop before the question and
    // not just before the send.
    asked->tradeButton->click();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asked->messageLineText(), localized("alert.order.notWorking"));
}

// An order without a stop loss or take profit shows both empty and off and
// sends neither; switched on, the take profit shown is the one sent.
TEST_F(ModifyOrderViewControllerTest, TheProtectiveLevelsShownAreTheLevelsSent) {
    world.account->rules.allowSLTP = true;
    auto dialog = makeDialog();
    dialog->builder()->price = Decimal::fromDouble(48.5);
    // Finds the edit field by object name on each call. The result must not be kept across a press
    // of a check box, after which the field is looked up again.
    const auto field = [&dialog](const char* row) {
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(row) + QStringLiteral("_field"));
    };
    const char* sl = "panel.newOrderEntry.stopLossCheckBox";
    const char* tp = "panel.newOrderEntry.takeProfitCheckBox";
    ASSERT_NE(field(sl), nullptr);
    ASSERT_NE(field(tp), nullptr);
    EXPECT_EQ(field(sl)->text(), QString());
    EXPECT_EQ(field(tp)->text(), QString());
    dialog->tradeButton->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent.back().stopLossPrice.has_value());
    EXPECT_FALSE(sent.back().takeProfitPrice.has_value());
    // A refusal keeps the dialog open and ready, so the same form can send a second time with the
    // take profit on.
    answers.back()(TradeAnswer::refused("again"));
    drainDialogEvents();

    dialog->findChild<QAbstractButton*>(QString::fromLatin1(tp) + QStringLiteral("_btn"))->click();
    drainDialogEvents();
    // Outside a running event loop Qt leaves deferred deletes in the queue unless they are asked
    // for by type. Without this the search by name below could find a field that is only waiting
    // to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(field(tp), nullptr);
    const QString shown = field(tp)->text();
    // The new price of 48.50 plus one tick of 0.01 gives 48.51; from the old price of 49.0 it
    // would be 49.01.
    EXPECT_EQ(shown, QStringLiteral("48.51")) << "one tick over the order's new price";
    dialog->tradeButton->click();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(sent.back().takeProfitPrice.has_value());
    // Compared as Decimal, so what was sent must equal the text on the screen exactly, with no
    // rounding of a double in between.
    EXPECT_EQ(*sent.back().takeProfitPrice, Decimal::fromString(shown.toStdString()));
    EXPECT_FALSE(sent.back().stopLossPrice.has_value());
}

// The dialog shown as the working orders panel shows it: a refusal on its
// message line (or an error in place of the button) covered its Price row;
// the window grows instead, and every row stays whole above the button.
TEST_F(ModifyOrderViewControllerTest, ARefusalLineKeepsEveryRowOfTheDialogInView) {
    auto made = makeDialog(false);
    // Ownership moves into present() on the next line, so the test goes on with this plain
    // pointer.
    ModifyOrderViewController* dialog = made.get();
    ModifyOrderViewController::present(std::move(made), nullptr);
    drainDialogEvents();
    // Searches by text among the labels not hidden within the dialog, and gives null if there is
    // none.
    const auto label = [&](const QString& text) -> QLabel* {
        for (QLabel* found : dialog->findChildren<QLabel*>()) {
            if (found->text() == text && found->isVisibleTo(dialog)) {
                return found;
            }
        }
        return nullptr;
    };
    // The first y below the widget, in the dialog's coordinates. With topOf this makes `bottom <=
    // top` mean no overlap: a row at 100 with height 20 ends at 120, and a button that starts at
    // 120 passes.
    const auto bottomOf = [&](const QWidget* widget) {
        return widget->mapTo(dialog, QPoint(0, widget->height())).y();
    };
    const auto topOf = [&](const QWidget* widget) { return widget->mapTo(dialog, QPoint(0, 0)).y(); };
    const QString price = QStringLiteral("Price");
    ASSERT_NE(label(price), nullptr) << "the Price row";
    const int priceBottom = bottomOf(label(price));
    ASSERT_LE(priceBottom, topOf(dialog->tradeButton));

    // Long enough to need more than one line at a narrow width, which is what puts pressure on the
    // rows above.
    dialog->setMessageLine("Unknown order, which the platform explains at some length here");
    drainDialogEvents();
    QLabel* line = dialog->messageLine;
    ASSERT_TRUE(line->isVisibleTo(dialog));
    EXPECT_EQ(bottomOf(label(price)), priceBottom) << "the Price row stays where it was";
    EXPECT_LE(priceBottom, topOf(dialog->tradeButton)) << "the button does not cover the Price row";
    EXPECT_LE(bottomOf(dialog->tradeButton), topOf(line));
    EXPECT_LE(bottomOf(line), dialog->height()) << "the refusal shows whole";
    // heightForWidth is the height the wrapped text needs at the width the label really got, so a
    // smaller height would cut off lines.
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));

    // An error in place of the button, and back.
    dialog->setError(std::string("The price is not a multiple of the tick size of this instrument"));
    drainDialogEvents();
    EXPECT_EQ(bottomOf(label(price)), priceBottom);
    EXPECT_LE(priceBottom, topOf(dialog->errorBox));
    EXPECT_LE(bottomOf(dialog->errorBox), dialog->height());
    // Error and message line are cleared together, so the button is back and no extra text takes
    // up room.
    dialog->setError(std::nullopt);
    dialog->setMessageLine(std::nullopt);
    drainDialogEvents();
    EXPECT_LE(bottomOf(label(price)), topOf(dialog->tradeButton));
    dialog->close();
    drainDialogEvents();
}

// The dialog reacts to a notification only if the order in it is its own. The closing cases must
// also tell the user, with one alert that names the order; the fill of order 777 must stay silent.
TEST_F(ModifyOrderViewControllerTest, TheOrderFilledRemovedOrGoneClosesTheDialog) {
    auto other = std::make_shared<Order>();
    other->orderID = 777;
    struct Case {
        const char* what;
        std::string name;
        std::shared_ptr<const Order> order;
        bool closed;
    };
    const Case cases[] = {
        {"fill of another order", StoreNotification::orderFilled(), other, false},
        {"fill of this order", StoreNotification::orderFilled(), working, true},
        {"removal of this order", StoreNotification::orderRemoved(), working, true},
    };
    for (const Case& c : cases) {
        alerts.clear();
        auto dialog = makeDialog();
        dialog->show();
        drainDialogEvents();
        // Checked before the post, as a dialog that does not listen would pass the first case for
        // the wrong reason.
        ASSERT_TRUE(dialog->isObserving()) << c.what;
        center->post(Notification(c.name, c.order));
        drainDialogEvents();
        EXPECT_EQ(dialog->isDismissed(), c.closed) << c.what;
        EXPECT_EQ(alerts.size(), c.closed ? 1u : 0u) << c.what;
        if (c.closed) {
            EXPECT_NE(alerts.front().title.find("#555"), std::string::npos) << c.what;
        }
    }
    // A reconnect that finds the order keeps the dialog on the cached copy; one that misses it closes it.
    auto dialog = makeDialog();
    auto cached = std::make_shared<Order>(*working);
    world.cache->ordersDictionary.setValue(cached, 555);
    dialog->updateAfterReconnect();
    // Compares pointers: the copy has the same values as `working`, so only its address shows that
    // the dialog has moved to the cached object.
    EXPECT_EQ(dialog->orderForModification, cached);
    EXPECT_FALSE(dialog->isDismissed());
    world.cache->ordersDictionary.removeValue(555);
    dialog->updateAfterReconnect();
    EXPECT_TRUE(dialog->isDismissed());
}

// Four texts are the base case, and a short leverage of 10 adds a fifth. The third text, the order
// type, is counted but not compared.
TEST_F(ModifyOrderViewControllerTest, TheInformationStripDescribesTheOrder) {
    auto dialog = makeDialog();
    const std::vector<std::string> texts = dialog->infoTexts();
    ASSERT_EQ(texts.size(), 4u) << "number, instrument, type, side; no route appendix, no leverage";
    EXPECT_EQ(texts[0], "555");
    EXPECT_EQ(texts[1], "ACME");
    EXPECT_EQ(texts[3], localized("general.marketOperation.buy"));
    working->leverageShort = 10;
    auto withLeverage = makeDialog();
    EXPECT_EQ(withLeverage->infoTexts().size(), 5u);
    EXPECT_EQ(dialog->tradeButton->text().toStdString(), localized("screen.modifyOrder.modify"));

    dialog->show();
    drainDialogEvents();
    const QImage picture = dialog->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Kept for a person to look at; the test itself asks only that the picture is not null.
    picture.save(
        QString::fromStdString((test::artefactFolder("trading") / "modify-order-dialog.png").string()));
}

} // namespace
} // namespace quantelo
