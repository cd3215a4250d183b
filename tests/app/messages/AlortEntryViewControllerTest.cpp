/*
 * Runs the real alert form in a dialog and checks what leaves it: create and replace requests,
 * quote subscriptions, the error line and the order taken from its order entry. A test sets
 * context, calls show with an alert builder, then clicks, posts a notification or feeds a quote
 * and reads what the test world recorded. The form and the test share the same builder, so a test
 * can change the alert directly and have the form validate it again. Work put on the main queue
 * runs when the test drains it, so a drain stands between an action and its check wherever the
 * form defers something.
 */
#include "AlortTestSupport.h"
#include "support/ConnectedTradingContext.h"
#include "support/DecimalLiteral.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "lookup/LookupPropertyEditors.h"
#include "messages/alerts/AlortEntryViewController.h"
#include "messages/alerts/AlortInfoWidget.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace quantelo {
namespace {

using Type = AlortEntryViewController::AlortControllerType;

// Members are built in the order they are declared and destroyed in reverse, so the manual queue
// is there before the world and outlives it.
class AlortEntryViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        ColorManager::applyTheme(ColorTheme::light);
        installTradingPropertyEditors();
        installLookupPropertyEditors();
    }
    // The theme belongs to the whole process. The picture test ends in dark, and without this step
    // later tests would inherit it.
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // A form shown in a window of its own.
    static void settle() {
        // Handling one event can post further ones, so a single pass may leave a window half laid
        // out; three rounds let such follow-ups run.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Adding the form to the layout makes it a child of the dialog, so it lives exactly as long as
    // the returned window, and the caller must hold on to that. The call overwrites form, and it
    // hands over context as it stands, so context has to be set first.
    std::unique_ptr<QDialog> show(std::shared_ptr<AlortBuilder> builder, Type type) {
        auto window = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(window.get());
        form = new AlortEntryViewController(context, std::move(builder), type);
        layout->addWidget(form);
        window->show();
        queue->drain();
        return window;
    }

    // Bid and ask sit 0.01 either side of the last price: 50.25 gives 50.24 and 50.26. A last
    // price of NaN makes all three NaN, which the quote test uses for "no price yet".
    QuoteSnapshot quoteOf(const std::shared_ptr<SymbolInfo>& symbol, double last) {
        auto quote = std::make_shared<Quote>(symbol);
        quote->setLastPrice(last);
        quote->setRealBid(last - 0.01);
        quote->setRealAsk(last + 0.01);
        return quote;
    }

    test::ScopedManualMainQueue queue;
    // Must stay above connected, whose initialiser uses it. That bool exists so that setTrading
    // runs while the fixture is built, before any test body.
    test::AlortWorld alorts;
    // The world's symbols trade in a connected session.
    bool connected =
        (alorts.world.symbolEnvironment->setTrading(std::make_shared<test::ConnectedTradingContext>()), true);
    // Not owned: it points to the form of the latest show call and dangles once that window is
    // destroyed.
    AlortEntryViewController* form = nullptr;
    PanelContext context;
};

TEST_F(AlortEntryViewControllerTest, EditFormHasNoAccountOrSymbolRowAndApplies) {
    context = alorts.context();
    const auto builder = AlortBuilder::initWithAlortModel(alorts.alortEnvironment(),
                                                          alorts.storedAlort(42, AlortStatus::activate));
    const auto window = show(builder, Type::edit);
    EXPECT_EQ(window->accessibleName().toStdString(), "panel.alort.edit.title_windowID");
    EXPECT_EQ(form->alortBottomView()->leftButton->text(), "Apply");
    EXPECT_EQ(form->dynPropertyBuilder()->rows().count(PropertyType::account), 0U);
    EXPECT_EQ(form->dynPropertyBuilder()->rows().count(PropertyType::symbol), 0U);
    // The streamed part is evaluated when the check fails, that is when an error is present, so
    // the dereference never meets an empty value.
    EXPECT_FALSE(form->error()) << *form->error();
    // Apply sends one replace and closes; the stored alert keeps its id.
    form->alortBottomView()->leftClick();
    // The first click has closed the window, but the unique_ptr still holds it, so the form can
    // take a second click. That click must not add another replace request.
    form->alortBottomView()->leftClick();
    EXPECT_TRUE(alorts.requests->created.empty());
    ASSERT_EQ(alorts.requests->replaced.size(), 1U);
    EXPECT_EQ(alorts.requests->replaced[0].alortID, 42);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AlortEntryViewControllerTest, CreateSendsOnceAndCancelSendsNothing) {
    context = alorts.context();
    {
        // The inner scope destroys this window and its form before the next show call puts a new
        // form in its place.
        const auto window = show(alorts.newAlort(), Type::create);
        EXPECT_EQ(window->accessibleName().toStdString(), "panel.alort.create.title_windowID");
        form->alortBottomView()->rightClick();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(alorts.requests->created.empty());
    const auto window = show(alorts.newAlort(), Type::create);
    ASSERT_FALSE(form->error()) << *form->error();
    // A double press before the window has gone sends one request.
    form->alortBottomView()->leftClick();
    form->alortBottomView()->leftClick();
    ASSERT_EQ(alorts.requests->created.size(), 1U);
    const AlortModel& sent = alorts.requests->created[0];
    // A new alert goes out with id -1, where the edited one above kept its 42.
    EXPECT_EQ(sent.alortID, -1);
    EXPECT_EQ(sent.type, AlortType::last);
    EXPECT_EQ(sent.value, test::dec("50"));
    EXPECT_EQ(sent.clientPanelID, KXPanelId::mac_Alort);
    EXPECT_FALSE(sent.message.empty());
}

TEST_F(AlortEntryViewControllerTest, ErrorLineTakesThePlaceOfTheButtons) {
    context = alorts.context();
    const auto builder = alorts.newAlort();
    const auto window = show(builder, Type::create);
    EXPECT_FALSE(form->alortBottomView()->isHidden());
    EXPECT_TRUE(form->errorField()->isHidden());

    // The change is made behind the form's back, so nothing triggers a check; validateAlort has to
    // be called by hand here and after each later change.
    builder->accountID = 99;
    form->validateAlort();
    EXPECT_EQ(form->error(), "Incorrect account");
    EXPECT_TRUE(form->alortBottomView()->isHidden());
    EXPECT_FALSE(form->errorField()->isHidden());
    EXPECT_EQ(form->errorField()->text(), "Incorrect account");
    // The same error again touches no view.
    form->errorField()->setText("untouched");
    form->validateAlort();
    EXPECT_EQ(form->errorField()->text(), "untouched");

    builder->accountID = test::OrderEntryWorld::kAccountID;
    form->validateAlort();
    EXPECT_FALSE(form->error());
    EXPECT_FALSE(form->alortBottomView()->isHidden());
    EXPECT_TRUE(form->errorField()->isHidden());

    // An unknown symbol, then the library's own check (an empty message).
    builder->symbolID = SymbolID(555, 1, false, 5);
    form->validateAlort();
    EXPECT_EQ(form->error(), "Incorrect symbol");
    // The valid symbol goes back in before the message is emptied, which leaves the message as the
    // one thing wrong.
    builder->symbolID = alorts.world.symbolID;
    builder->message = "";
    form->validateAlort();
    EXPECT_EQ(form->error(), localized("alort.validity.message"));
}

TEST_F(AlortEntryViewControllerTest, SymbolChangeMovesTheSubscriptionOnce) {
    context = alorts.context();
    auto other =
        test::SymbolBuilder().id(SymbolID(100, 200, false, 2000)).name("BETA").tickSize(0.01, 2).shared();
    // The second symbol has to be in the cache before it is chosen, as the form knows symbols by
    // looking them up there.
    alorts.world.cache->symbolsDictionary.get()->setValue(other, other->symbolID());
    const auto window = show(alorts.newAlort(), Type::create);
    // In the recorded calls "+" is a subscription and "-" its end, and the last number is the
    // second argument of the SymbolID: 1 for the world's symbol, 200 for BETA. Opening the form
    // makes two subscriptions for one symbol.
    EXPECT_EQ(alorts.quotes->calls, (std::vector<std::string>{"+1 1", "+3 1"}));
    alorts.quotes->calls.clear();

    // This row belongs to the rows as they stand before the selection. The repeated selection
    // further down looks the row up again instead of reusing this pointer.
    const auto symbolRow = std::dynamic_pointer_cast<SelectSymbolDynProperty>(
        form->dynPropertyBuilder()->rows().at(PropertyType::symbol));
    ASSERT_TRUE(symbolRow);
    symbolRow->symbolSelected(other->symbolID());
    // The order matters to the comparison: both old subscriptions end before the two new ones
    // begin.
    EXPECT_EQ(alorts.quotes->calls, (std::vector<std::string>{"-1 1", "-3 1", "+1 200", "+3 200"}));
    EXPECT_EQ(form->lastSubscribedSymbolID(), other->symbolID());
    alorts.quotes->calls.clear();
    // The same symbol again moves nothing.
    std::dynamic_pointer_cast<SelectSymbolDynProperty>(
        form->dynPropertyBuilder()->rows().at(PropertyType::symbol))
        ->symbolSelected(other->symbolID());
    EXPECT_TRUE(alorts.quotes->calls.empty());
    queue->drain();
    window->close();
    // The unsubscriptions are read after this drain, so work deferred by closing the window has
    // run by then.
    queue->drain();
    EXPECT_EQ(alorts.quotes->calls, (std::vector<std::string>{"-1 200", "-3 200"}));
}

TEST_F(AlortEntryViewControllerTest, FirstUsableQuoteTakesTheMarketValueOnce) {
    // No last price yet: the value starts one tick up and follows the market.
    alorts.world.quote = Quote();
    context = alorts.context();
    const auto builder = alorts.newAlort();
    const auto window = show(builder, Type::create);
    EXPECT_TRUE(builder->needUpdatePriceToCurrentPrice);
    EXPECT_EQ(builder->amount, test::dec("0.01"));
    // The recorder holds the listener weakly. Locking it proves that the form still has a live
    // listener and keeps that alive for the direct calls below.
    const auto listener = alorts.quotes->last.lock();
    ASSERT_TRUE(listener);

    struct Case {
        const char* name;
        std::shared_ptr<SymbolInfo> symbol;
        double last;
        bool flagAfter;
    };
    auto other = test::SymbolBuilder().id(SymbolID(100, 300, false, 3000)).name("GAMMA").shared();
    // These are steps in a sequence on one builder, not independent cases: once the flag is
    // cleared it stays cleared, so the clearing step has to be last. GAMMA comes with a usable
    // price of 51.0, so its identity is the one reason to ignore it.
    const Case cases[] = {
        {"another tradable changes nothing", other, 51.0, true},
        {"no last price yet", alorts.world.symbol, std::numeric_limits<double>::quiet_NaN(), true},
        {"the first usable quote clears the flag", alorts.world.symbol, 50.25, false},
    };
    for (const Case& c : cases) {
        const QuoteSnapshot quote = quoteOf(c.symbol, c.last);
        // The symbol's own quote is what the value row reads.
        if (c.symbol == alorts.world.symbol) {
            // Published before the listener is told, since the handler's refresh reads the
            // symbol's live quote; in the other order it would work with the previous price.
            alorts.world.symbol->liveQuote()->publish(quote);
        }
        listener->newQuote(quote, KXSubscriptionType::quoteLevel1);
        queue->drain();
        EXPECT_EQ(builder->needUpdatePriceToCurrentPrice, c.flagAfter) << c.name;
    }
    // The amount is the last price, 50.25, not the 50.24 bid or the 50.26 ask.
    EXPECT_EQ(builder->amount, test::dec("50.25"));
    // Later quotes only refresh the header.
    alorts.world.symbol->liveQuote()->publish(quoteOf(alorts.world.symbol, 50.75));
    listener->newQuote(quoteOf(alorts.world.symbol, 50.75), KXSubscriptionType::quoteLevel1);
    queue->drain();
    EXPECT_EQ(builder->amount, test::dec("50.25"));
}

// The order the form's own order entry adds becomes the alert's order; an
// order of another form's entry, or one posted by nobody's, does not; nor
// does anything but an order.
TEST_F(AlortEntryViewControllerTest, OnlyTheOrderOfItsOwnOrderEntryIsTaken) {
    context = alorts.context();
    const auto other = alorts.newAlort();
    other->action = AlortAction::notifyWithPO;
    const auto otherWindow = show(other, Type::create);
    // Saved now, because the next show call points form at the second window.
    AlortEntryViewController* otherForm = form;
    const auto builder = alorts.newAlort();
    builder->action = AlortAction::notifyWithPO;
    const auto window = show(builder, Type::create);
    EXPECT_EQ(form->error(), localized("alort.notifyWithPO.error"));
    // The right notification name with a string in place of an order: the form has to check the
    // payload's type before using it.
    alorts.center->post(
        Notification(OrderEntryViewController::addOrderChangedNotification, std::string("x")));
    EXPECT_FALSE(builder->orderParametrs);

    Order order;
    // The order is filled in completely, with the alert's own symbol and account, so that a
    // refusal can be due to where it came from and not to its contents.
    order.setSymbol(alorts.world.symbol);
    order.accountID = test::OrderEntryWorld::kAccountID;
    order.orderType = OrderType::limit;
    order.operationType = MarketOperationType::buy;
    order.setAmount(test::dec("1"));
    order.setPrice(test::dec("49.90"));
    order.clientPanelID = KXPanelId::desktop_OE;
    alorts.center->post(Notification(OrderEntryViewController::addOrderChangedNotification,
                                     std::make_shared<const Order>(order)));
    EXPECT_FALSE(builder->orderParametrs) << "an order no entry of this form made";

    // The form's order button opens its entry; its add-order button answers.
    const auto openEntries = [] {
        // A dialog is a top-level window and a child of its presenter's.
        std::set<OrderEntryViewController*> found;
        // The same entry can be reached twice, through its own dialog and through the window that
        // opened it; the set counts it once. Hidden entries are left out. The resulting order is
        // that of the pointers and carries no meaning.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* entry : top->findChildren<OrderEntryViewController*>()) {
                if (entry->isVisible()) {
                    found.insert(entry);
                }
            }
        }
        return std::vector<OrderEntryViewController*>(found.begin(), found.end());
    };
    // With nothing open beforehand, the single entry found after the click must be the one this
    // form opened.
    ASSERT_TRUE(openEntries().empty());
    std::shared_ptr<ButtonsDynProperty> orderRow;
    for (const auto& row : form->alertDynProperties()) {
        if (auto buttons = std::dynamic_pointer_cast<ButtonsDynProperty>(row)) {
            orderRow = buttons;
        }
    }
    ASSERT_NE(orderRow, nullptr) << "the form's order row";
    orderRow->rightClicked();
    // Gives the dialog's events a chance to run, so that it is visible when openEntries looks for
    // it.
    settle();
    const std::vector<OrderEntryViewController*> entries = openEntries();
    ASSERT_EQ(entries.size(), 1U);
    ASSERT_NE(entries.front()->addOrderBtn, nullptr);
    entries.front()->addOrderBtn->click();
    queue->drain();
    ASSERT_TRUE(builder->orderParametrs);
    // The order taken over carries the alert panel's id, the same one a created alert is sent
    // with, unlike the desktop_OE order posted above.
    EXPECT_EQ(builder->orderParametrs->clientPanelID, KXPanelId::mac_Alort);
    EXPECT_FALSE(form->error()) << *form->error();
    EXPECT_FALSE(other->orderParametrs) << "the other form's alert keeps no order";
    // Both forms work with the same notification center, so the other one could have taken the
    // order too. It still reports an error because its alert also needs an order and has none.
    EXPECT_TRUE(otherForm->error());
    settle();
}

TEST_F(AlortEntryViewControllerTest, HeaderShowsNothingUntilValuesAreKnown) {
    AlortInfoWidget header;
    const std::vector<std::string> five = AlortEntryViewController::headerTitles();
    // Without any cells each of the five labels shows the "nothing" text in the header colour.
    header.update(five, std::nullopt);
    const auto first = header.labels();
    ASSERT_EQ(first.size(), 5U);
    for (AlortInfoLabel* label : first) {
        EXPECT_EQ(label->valueLbl->text().toStdString(), localized("nothing"));
        EXPECT_EQ(label->valueLbl->palette().color(QPalette::WindowText), Colors::shared().alortHeaderText());
    }
    // Accessible names are the title key plus a fixed ending, "AlertTitleLabel" for the title and
    // "AlertField" for the value, so changing a key changes the names too.
    EXPECT_EQ(first[0]->titleLbl->accessibleName(), "alort.symbolInfo.bidAlertTitleLabel");
    EXPECT_EQ(first[0]->valueLbl->accessibleName(), "alort.symbolInfo.bidAlertField");
    // A value without a colour takes the header's; the same titles keep the labels.
    std::vector<AlortInfoWidget::Cell> cells(5);
    cells[1] = ValueData{"1.2345", std::nullopt, std::nullopt};
    cells[2] = ValueData{"1.2340", QColor(Qt::red), std::nullopt};
    header.update(five, cells);
    // Compares pointers: with unchanged titles the widgets themselves are kept and just their
    // contents change.
    EXPECT_EQ(header.labels(), first);
    EXPECT_EQ(first[1]->valueLbl->text(), "1.2345");
    EXPECT_EQ(first[1]->valueLbl->palette().color(QPalette::WindowText), Colors::shared().alortHeaderText());
    EXPECT_EQ(first[2]->valueLbl->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Three titles: three new labels.
    header.update({"a", "b", "c"}, std::nullopt);
    ASSERT_EQ(header.labels().size(), 3U);
    EXPECT_EQ(header.labels()[0]->titleLbl->accessibleName(), "aAlertTitleLabel");
}

TEST_F(AlortEntryViewControllerTest, PicturesInLightAndDark) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Applied before the form is built, so the form takes its colours from this theme from the
        // start.
        ColorManager::applyTheme(theme);
        const char* suffix = theme == ColorTheme::light ? "light" : "dark";
        context = alorts.context();
        {
            const auto window = show(alorts.newAlort(), Type::create);
            window->resize(420, 560);
            // Deferred work and layout events have to finish before the grab, or the picture could
            // show an unfinished form.
            queue->drain();
            settle();
            const QImage picture = window->grab().toImage();
            ASSERT_FALSE(picture.isNull());
            // Written for people to look at, for instance alert-form-create-light.png; no pixels
            // are compared.
            picture.save(QString::fromStdString(
                (test::artefactFolder("messages") / (std::string("alert-form-create-") + suffix + ".png"))
                    .string()));
        }
        const auto builder = alorts.newAlort();
        builder->message = "";
        const auto window = show(builder, Type::create);
        // Emptied a second time because setting up the form can write a default message over the
        // empty one. The check below then finds the message missing and shows the error line for
        // the picture.
        builder->message = "";
        form->validateAlort();
        ASSERT_FALSE(form->errorField()->isHidden());
        window->resize(420, 560);
        settle();
        const QImage picture = window->grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("messages") / (std::string("alert-form-error-") + suffix + ".png"))
                .string()));
    }
}

} // namespace
} // namespace quantelo
