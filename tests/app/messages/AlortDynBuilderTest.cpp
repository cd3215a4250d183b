/*
 * Builds the rows of the alert form against a test trading world and checks both directions: which
 * rows appear for a given alert, and what a user's choice in a row writes back. A test calls
 * rowsFor, which stores a fresh alert in the fixture and wires the row builder to a recording
 * delegate, then adjusts the alert, builds the rows and looks them up by type. The alert is shared
 * between the test and the rows, so edits made after rowsFor count at the next build. The
 * recording delegate counts a reload request and does nothing more, so a test that needs new rows
 * builds them itself.
 */
#include "app/trading/OrderEntryTestSupport.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"

#include "foundation/locale/LanguageSwitch.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/AlortDynBuilder.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "platform/BundleResources.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/InputFieldDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// The form as its rows see it: what they asked for.
class RecordingForm : public QObject, public AlortDynBuilderDelegate {
public:
    void reloadForm() override { ++reloads; }
    void validateAlort() override { ++validations; }
    void importanceChanged(AlortImportance importance) override { importances.push_back(importance); }

    // The counters run on for the whole test and nothing resets them, so a test notes the value
    // before an action and compares afterwards.
    int reloads = 0;
    int validations = 0;
    std::vector<AlortImportance> importances;
};

// Shared by the tests below: one world, one recording form, and the alert made by the latest
// rowsFor call. A second call replaces alort, while rows from the first still belong to the
// earlier alert.
class AlortDynBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        world.account->name = "Main";
        world.account->rules.allowAlorts = true;
        // RowsInTheirOrder switches this right off again to see the action row go; the other tests
        // need it on when they look up al_action or al_order.
        world.account->rules.allowAlortsPlaceOrder = true;
    }

    // Returns a builder that has no rows asked of it yet. The caller can still change alort, and
    // must call one of the build methods before row() can find anything.
    std::shared_ptr<AlortDynBuilder> rowsFor(AlortAction action, std::optional<SymbolID> symbolID) {
        AlortBuilder::Environment environment;
        environment.orders = world.environment();
        environment.lookups = SessionLookups::over(world.cache);
        const auto account = world.account;
        // The same account comes back whatever account types are asked for, and the captured
        // pointer keeps it alive as long as the environment.
        environment.toolbarAccount = [account](const std::vector<LocalAccountType>&) { return account; };
        alort = AlortBuilder::initWithSymbolAndSettings(environment, symbolID, MarketAlertSettings());
        alort->action = action;
        // Stands in for opening an order entry: the requested kind is noted and no window appears.
        auto rows = AlortDynBuilder::make(alort, [this](MarketOperationsBuilder builder) {
            openedOrders.push_back(builder.orderEntryType);
        });
        rows->setDelegate(&form);
        return rows;
    }

    // A row by its title key; gaps as "-", the message title as "title".
    static std::vector<std::string> names(const DynPropertyList& list) {
        std::vector<std::string> out;
        // The gap cast comes first, so a row matching both casts counts as a gap. The height check
        // does not stop the loop, and a row without a key becomes "?", so it shows up in the
        // comparison instead of vanishing.
        for (const auto& row : list) {
            if (dynamic_cast<FreeSpaceProperty*>(row.get())) {
                EXPECT_EQ(row->height, 19);
                out.emplace_back("-");
            } else if (dynamic_cast<EmptyDynProperty*>(row.get())) {
                out.emplace_back("title");
            } else {
                out.push_back(row->key.value_or("?"));
            }
        }
        return out;
    }

    template <typename Row>
    std::shared_ptr<Row> row(const AlortDynBuilder& rows, PropertyType type) {
        // Null means either that the last build made no row of this type or that the row is of
        // another class; callers assert on the result before using it.
        const auto found = rows.rows().find(type);
        return found == rows.rows().end() ? nullptr : std::dynamic_pointer_cast<Row>(found->second);
    }

    OrderEntryWorld world;
    RecordingForm form;
    std::shared_ptr<AlortBuilder> alort;
    std::vector<MarketOperationsBuilder::OrderEntryType> openedOrders;
};

TEST_F(AlortDynBuilderTest, RowsInTheirOrder) {
    const std::vector<std::string> tail{"alort.title.type",
                                        "alort.title.condition",
                                        "-",
                                        "alort.title.value",
                                        "alort.title.importance",
                                        "-",
                                        "alort.title.expiration",
                                        "alort.title.afterEx",
                                        "-",
                                        "title",
                                        "alort.title.message"};
    // Takes the head by value and appends the eleven common rows, so a case spells out just what
    // differs. For "create, notify" that is 5 + 11 = 16 rows.
    const auto with = [&tail](std::vector<std::string> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        const char* name;
        AlortAction action;
        bool placeOrderRight;
        bool edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"create, notify and place", AlortAction::notifyWithPO, true, false,
         with({"panel.newOrderEntry.accountLabel", "alort.symbol.title", "alort.title.action", "-",
               "alort.title.parametrs", "alort.title.notify", "-"})},
        {"create, notify", AlortAction::notify, true, false,
         with({"panel.newOrderEntry.accountLabel", "alort.symbol.title", "alort.title.action", "-",
               "alort.title.notify"})},
        {"edit, notify and place", AlortAction::notifyWithPO, true, true,
         with({"alort.title.action", "-", "alort.title.parametrs", "alort.title.notify", "-"})},
        {"no right to place orders: no action row, its gap kept", AlortAction::notify, false, true,
         with({"-", "alort.title.notify"})},
    };
    for (const Case& c : cases) {
        // Set before the rows are made, because the right decides whether the action row exists.
        // The last case leaves it off, and the checks after the loop run in that state, with no
        // action row expected.
        world.account->rules.allowAlortsPlaceOrder = c.placeOrderRight;
        const auto rows = rowsFor(c.action, world.symbolID);
        const DynPropertyList list = c.edit ? rows->buildEditDynProperties() : rows->buildDynProperties();
        EXPECT_EQ(names(list), c.expected) << c.name;
    }

    // Without the alert's account: the four gaps alone.
    const auto rows = rowsFor(AlortAction::notify, world.symbolID);
    // Changed after rowsFor, so the build has to look the account up anew. The four gaps that
    // remain are the one after the head and the three in the tail.
    alort->accountID = 99;
    EXPECT_EQ(names(rows->buildDynProperties()), (std::vector<std::string>{"-", "-", "-", "-"}));
    // Without a symbol: no symbol row, nothing from the value on.
    alort->accountID = OrderEntryWorld::kAccountID;
    alort->symbolID.reset();
    EXPECT_EQ(names(rows->buildDynProperties()),
              (std::vector<std::string>{"panel.newOrderEntry.accountLabel", "-", "alort.title.notify",
                                        "alort.title.type", "alort.title.condition", "-", "-", "-"}));
}

TEST_F(AlortDynBuilderTest, RowsWriteTheAlert) {
    const auto rows = rowsFor(AlortAction::notifyWithPO, world.symbolID);
    rows->buildDynProperties();
    // The first build already reports the importance once, so that the form can show it before the
    // user touches anything.
    EXPECT_EQ(form.importances, std::vector<AlortImportance>{AlortImportance::medium});

    // Notify: the keys' bits joined; an item shows selected only with all its bits.
    const auto notify = row<MultiselectDynProperty>(*rows, PropertyType::al_notify);
    ASSERT_TRUE(notify);
    // "1" and "4" give 1 + 4 = 5; the empty key and the one that is no number add nothing.
    notify->setValue({"1", "4", "", "x"});
    EXPECT_EQ(alort->notifyTypes.rawValue(), 5U);

    // Importance: tags 10, 5, 1.
    const auto importance = row<IntPopUpDynProperty>(*rows, PropertyType::al_importance);
    ASSERT_TRUE(importance);
    ASSERT_EQ(importance->items.size(), 3U);
    EXPECT_EQ(importance->items[0].first, 10);
    EXPECT_EQ(importance->items[2].first, 1);
    // The argument is a position in items, not a tag: position 2 holds tag 1, which means high.
    importance->userChose(2);
    EXPECT_EQ(alort->importance, AlortImportance::high);
    EXPECT_EQ(form.importances.back(), AlortImportance::high);

    const int reloads = form.reloads;
    const auto action = row<IntPopUpDynProperty>(*rows, PropertyType::al_action);
    ASSERT_TRUE(action);
    // An order is put in first so that its removal can be seen. Switching to plain notify must
    // drop it, and the form is asked for one reload because the set of rows changes with the
    // action.
    alort->orderParametrs = Order();
    action->userChose(1);
    EXPECT_EQ(alort->action, AlortAction::notify);
    EXPECT_FALSE(alort->orderParametrs);
    EXPECT_EQ(form.reloads, reloads + 1);

    // A type change empties the value, so the next build takes the market's.
    const auto type = row<IntPopUpDynProperty>(*rows, PropertyType::al_type);
    ASSERT_TRUE(type);
    type->userChose(0);
    EXPECT_EQ(alort->type, AlortType::ask);
    EXPECT_FALSE(alort->amount);
    // The delegate merely counts, so the rebuild is done by hand. It fills the emptied amount with
    // 50.02 for the ask type, and as a price was found the flag stays off.
    rows->buildDynProperties();
    EXPECT_EQ(alort->amount, dec("50.02"));
    EXPECT_FALSE(alort->needUpdatePriceToCurrentPrice);
}

TEST_F(AlortDynBuilderTest, OrderButtonOpensTheOrderEntryInAlertMode) {
    auto rows = rowsFor(AlortAction::notifyWithPO, world.symbolID);
    rows->buildDynProperties();
    const auto button = row<ButtonsDynProperty>(*rows, PropertyType::al_order);
    ASSERT_TRUE(button);
    button->rightClicked();
    EXPECT_EQ(openedOrders, std::vector<MarketOperationsBuilder::OrderEntryType>{
                                MarketOperationsBuilder::OrderEntryType::alort});
    // A row that outlives its builder does nothing.
    rows.reset();
    button->rightClicked();
    EXPECT_EQ(openedOrders.size(), 1U);
}

TEST_F(AlortDynBuilderTest, ValueRowStartsFromTheMarketAndFollowsLots) {
    // Volume in lots of 100,000: 200,000 shows 2, 3 stores 300,000.
    world.symbolBuilder().lotSize(dec("100000")).with([](SymbolInfo::Fields& fields) {
        fields.lotStep = dec("1");
    });
    world.settings->showQuantityInLots = true;
    auto rows = rowsFor(AlortAction::notify, world.symbolID);
    // Type and amount are set before the build because the row takes its unit and starting value
    // from them.
    alort->type = AlortType::volume;
    alort->amount = dec("200000");
    rows->buildDynProperties();
    auto value = row<DecimalNumberDynProperty>(*rows, PropertyType::al_value);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value(), dec("2"));
    EXPECT_EQ(value->step, dec("1"));
    value->setValue(dec("3"));
    // The alert stores the full quantity, 3 x 100,000; lots exist in the row alone.
    EXPECT_EQ(alort->amount, dec("300000"));

    // A change alert without a change to start from: 0.01, and the flag.
    world.quote = Quote();
    world.quote.setLastPrice(50.00);
    rows = rowsFor(AlortAction::notify, world.symbolID);
    alort->type = AlortType::change;
    rows->buildDynProperties();
    EXPECT_EQ(alort->amount, dec("0.01"));
    EXPECT_TRUE(alort->needUpdatePriceToCurrentPrice);
    // Fetched again, since value still points to the volume row of the previous builder.
    value = row<DecimalNumberDynProperty>(*rows, PropertyType::al_value);
    ASSERT_TRUE(value);
    value->setValue(dec("1.5"));
    EXPECT_FALSE(alort->needUpdatePriceToCurrentPrice);
    // Showing lots is still switched on, yet 1.5 is stored as 1.5: the lot factor applies to the
    // volume alert and not to a change.
    EXPECT_EQ(alort->amount, dec("1.5"));
}

TEST_F(AlortDynBuilderTest, DefaultMessageReplacesTheTypedOne) {
    const auto rows = rowsFor(AlortAction::notify, world.symbolID);
    rows->buildDynProperties();
    // A copy, because the alert's own text is overwritten further down. The alert has a message
    // here because the build wrote one.
    const std::string defaultText = *alort->message;
    EXPECT_NE(defaultText.find("Main"), std::string::npos) << defaultText;
    const auto message = row<InputFieldDynProperty>(*rows, PropertyType::al_message);
    ASSERT_TRUE(message);
    message->inputFieldDidChange("Mine");
    EXPECT_EQ(alort->message, "Mine");
    // A rebuild keeps the typed text ...
    rows->buildDynProperties();
    EXPECT_EQ(alort->message, "Mine");
    // ... a condition change replaces it.
    const int validations = form.validations;
    // Position 1 is "less", so the new default text must contain "<". The validation count is
    // compared with "greater than", leaving open how many checks one choice sets off.
    row<IntPopUpDynProperty>(*rows, PropertyType::al_condition)->userChose(1);
    EXPECT_EQ(alort->condition, AlortCondition::less);
    EXPECT_NE(alort->message, "Mine");
    EXPECT_NE(alort->message->find("<"), std::string::npos) << *alort->message;
    EXPECT_GT(form.validations, validations);
}

TEST_F(AlortDynBuilderTest, AccountTheUserMayNotUseIsReplaced) {
    // Accounts linked to workspaces: only the user's own ones are offered.
    world.account->rules.allowAccountLinkedWorkspace = true;
    // The other account does not get this flag, which is what separates the user's own account
    // from it.
    world.account->accountVisibilityFlag = 1;
    auto other = std::make_shared<Account>();
    other->accountID = 8;
    other->name = "Another";
    world.extraAccounts = {other};
    const auto rows = rowsFor(AlortAction::notify, world.symbolID);
    // Account 8 exists in the world but is not offered, so the build swaps it. The swap has to
    // come before the default message is composed, or the text would name "Another" instead of
    // "Main". Compare id 99 in RowsInTheirOrder, where gaps alone are expected.
    alort->accountID = 8;
    rows->buildDynProperties();
    EXPECT_EQ(alort->accountID, OrderEntryWorld::kAccountID);
    EXPECT_NE(alort->message->find("Main"), std::string::npos) << *alort->message;
}

} // namespace
} // namespace quantelo
