/*
 * Tests how a form builder turns an order and its trading environment into property rows, and how
 * edits made through those rows come back. `OrderEntryWorld` supplies accounts, rules, route and
 * settings; an order is created from it, and the builder shares that order with the test. Building
 * can itself correct the order, for instance its account number or type. Row edits write into the
 * order and then notify the host, which here only logs the calls, so tests can compare their exact
 * sequence. World settings have to be changed before the order and rows that depend on them are
 * built.
 */
#include "OrderEntryTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// What a form builder asked of its host, in order.
class RecordingHost : public MainDynBuilderDelegate {
public:
    // Logs the flag as part of the text, so a rebuild that resets prices and one that doesn't are
    // told apart in the expected lists.
    void rebuildProperties(bool resetPrices) override {
        calls.push_back(resetPrices ? "rebuild(reset)" : "rebuild");
    }
    void updateMarginInfo() override { calls.push_back("margin"); }
    void validate(ValidationLevel level) override {
        // The level's numeric value is appended, so "validate1" stands for the level whose
        // underlying value is 1.
        calls.push_back("validate" + std::to_string(static_cast<int>(level)));
    }
    std::vector<std::string> calls;
};

// A form builder whose validity and protective groups have rows, as the
// later row builders give them.
class FilledSlots : public MainDynBuilder {
public:
    using MainDynBuilder::MainDynBuilder;
    // Two rows, so `modifyOrderProperties` has a validity and a date row to enable or disable.
    RowList makeValidityProperties(const SymbolInfo&) override { return {row("tif"), row("gtd")}; }
    RowList makeSlTpProperties(const SymbolInfo&, const Account&) override {
        RowList rows;
        for (int i = 0; i < protectiveRows; ++i) {
            rows.push_back(row("sl"));
        }
        return rows;
    }
    // Read on each call of `makeSlTpProperties`, so a test can change it between two lists of the
    // same builder.
    int protectiveRows = 1;

private:
    static std::shared_ptr<DynProperty> row(const char* key) {
        return std::make_shared<StringDynProperty>(key, DynProperty::localizedInit(key, ""));
    }
};

class MainDynBuilderTest : public ::testing::Test {
protected:
    // Puts a second account, number 8, into the world. With it the form shows the account selector
    // by default; the one-account case clears it again.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        second = std::make_shared<Account>();
        second->accountID = 8;
        world.extraAccounts.push_back(second);
    }

    // A form builder over a new order of the world as it stands, its host set.
    std::unique_ptr<MainDynBuilder> formFor(std::function<void(MarketOperationsBuilder&)> adjust = {}) {
        // Replaces the fixture's `order`, so tests check the one the latest form works on.
        // `adjust` runs before the builder is constructed, which therefore starts from the
        // adjusted order.
        order = std::make_shared<MarketOperationsBuilder>(world.environment());
        if (adjust) {
            adjust(*order);
        }
        auto form =
            std::make_unique<MainDynBuilder>(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
        form->setDelegate(host);
        return form;
    }

    // The cast is unchecked: pass only the row stored under `PropertyType::orderType`. The result
    // keeps the order in which the types are offered.
    static std::vector<int> itemValues(const DynProperty& row) {
        std::vector<int> values;
        for (const auto& item : static_cast<const OrderTypeDynProperty&>(row).items) {
            values.push_back(item.first);
        }
        return values;
    }

    // Declared first and so destroyed last, after the order made from its environment.
    OrderEntryWorld world;
    std::shared_ptr<Account> second;
    std::shared_ptr<MarketOperationsBuilder> order;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(MainDynBuilderTest, RowsFollowTheAccountsTheHostAndTheOrder) {
    const auto raw = [](std::initializer_list<OrderType> types) {
        std::vector<int> values;
        for (OrderType type : types) {
            values.push_back(static_cast<int>(type));
        }
        return values;
    };
    // One table entry: `arrange` changes the world before the order exists, `adjust` changes the
    // new order before its builder does, and `check` sees the rows and the order after building.
    // An empty `adjust` is skipped.
    struct Case {
        const char* name;
        std::function<void(OrderEntryWorld&)> arrange;
        std::function<void(MarketOperationsBuilder&)> adjust;
        bool compact;
        std::function<void(const MainDynBuilder::RowDictionary&, const MarketOperationsBuilder&)> check;
    };
    const auto nothing = [](OrderEntryWorld&) {};
    const Case cases[] = {
        {"one account: no row, its number taken", [](OrderEntryWorld& w) { w.extraAccounts.clear(); },
         [](MarketOperationsBuilder& b) { b.accountID = -1; }, false,
         [](const auto& rows, const MarketOperationsBuilder& b) {
             EXPECT_EQ(rows.count(PropertyType::account), 0u);
             // Building writes to the order: the invalid -1 is replaced by the number of the only
             // account left, although no account row is shown.
             EXPECT_EQ(b.accountID, OrderEntryWorld::kAccountID);
             EXPECT_EQ(rows.count(PropertyType::side), 1u);
         }},
        {"two accounts: the selector",
         nothing,
         {},
         false,
         [](const auto& rows, const MarketOperationsBuilder&) {
             ASSERT_EQ(rows.count(PropertyType::account), 1u);
             EXPECT_TRUE(rows.at(PropertyType::account)->enable());
         }},
        {"linked workspace: disabled",
         [](OrderEntryWorld& w) { w.account->rules.allowAccountLinkedWorkspace = true; },
         {},
         false,
         [](const auto& rows, const MarketOperationsBuilder&) {
             ASSERT_EQ(rows.count(PropertyType::account), 1u);
             EXPECT_FALSE(rows.at(PropertyType::account)->enable());
         }},
        {"type list order",
         nothing,
         {},
         false,
         [raw](const auto& rows, const MarketOperationsBuilder&) {
             EXPECT_EQ(itemValues(*rows.at(PropertyType::orderType)),
                       raw({OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit,
                            OrderType::trailingStop, OrderType::OCO}));
         }},
        {"disallowed type switches to the first",
         [](OrderEntryWorld& w) { w.account->rules.allowTrailing = false; },
         [](MarketOperationsBuilder& b) { b.orderType = OrderType::trailingStop; }, false,
         [raw](const auto& rows, const MarketOperationsBuilder& b) {
             // The order came in as a trailing stop. With trailing disallowed the list shrinks
             // from six types to five, and the order falls back to its first entry, market.
             EXPECT_EQ(b.orderType, OrderType::market);
             EXPECT_EQ(itemValues(*rows.at(PropertyType::orderType)),
                       raw({OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit,
                            OrderType::OCO}));
         }},
        {"compact host: no selectors",
         nothing,
         {},
         true,
         [](const auto& rows, const MarketOperationsBuilder&) {
             // A compact host loses only the two selectors; the side and type rows stay.
             EXPECT_EQ(rows.count(PropertyType::account), 0u);
             EXPECT_EQ(rows.count(PropertyType::symbol), 0u);
             EXPECT_EQ(rows.count(PropertyType::side), 1u);
             EXPECT_EQ(rows.count(PropertyType::orderType), 1u);
         }},
        {"alert entry: instrument but no account", nothing,
         [](MarketOperationsBuilder& b) {
             b.orderEntryType = MarketOperationsBuilder::OrderEntryType::alort;
         },
         false,
         [](const auto& rows, const MarketOperationsBuilder&) {
             EXPECT_EQ(rows.count(PropertyType::account), 0u);
             EXPECT_EQ(rows.count(PropertyType::symbol), 1u);
         }},
        {"unknown instrument: selectors only", nothing,
         [](MarketOperationsBuilder& b) { b.symbolID = SymbolID(9, 9, false, 9); }, false,
         [](const auto& rows, const MarketOperationsBuilder&) {
             // Without a known instrument the rows that depend on it, such as side, can't be
             // built.
             EXPECT_EQ(rows.size(), 2u);
             EXPECT_EQ(rows.count(PropertyType::side), 0u);
         }},
    };
    for (const Case& c : cases) {
        OrderEntryWorld& w = world;
        // The cases share one world, so the settings they change are saved here and put back after
        // the check. A new case that changes something else in the world needs its own save and
        // restore, or it leaks into the cases after it.
        const auto savedExtra = w.extraAccounts;
        const bool savedLinked = w.account->rules.allowAccountLinkedWorkspace;
        const bool savedTrailing = w.account->rules.allowTrailing;
        // Must come before `formFor`, which creates the order from the world's environment.
        c.arrange(w);
        auto form = formFor(c.adjust);
        const auto rows = form->buildDynProperties(c.compact, false);
        SCOPED_TRACE(c.name);
        // An ASSERT that fails inside `check` returns only from that lambda, so the settings below
        // are still restored and the next case runs.
        c.check(rows, *order);
        w.extraAccounts = savedExtra;
        w.account->rules.allowAccountLinkedWorkspace = savedLinked;
        w.account->rules.allowTrailing = savedTrailing;
    }
}

TEST_F(MainDynBuilderTest, EditsGoIntoTheOrderAndTellTheHost) {
    // Set before the rows are built, because the side row takes its button order from it.
    world.settings->reversButtonsOrders = true;
    auto form = formFor([](MarketOperationsBuilder& b) {
        b.side = MarketOperationType::buy;
        b.orderType = OrderType::market;
        b.price = dec("50.02");
    });
    // The recording host never rebuilds anything, so these rows and the references taken from them
    // serve the whole test, even after "rebuild(reset)" is logged.
    auto rows = form->buildDynProperties(false, false);
    auto& side = static_cast<DoubleRadioBoxProperty&>(*rows.at(PropertyType::side));
    EXPECT_EQ(side.leftButtonName, "Sell") << "reversed: sell first";
    EXPECT_FALSE(side.value()) << "a buy is the second choice";
    // `true` means the left button. Since the buttons are reversed, that is Sell, and the order
    // goes from buy to sell.
    side.sideClicked(true);
    EXPECT_EQ(order->side, MarketOperationType::sell);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"margin", "rebuild(reset)"}));

    // Cleared before each edit, so the expected list holds the calls of that edit alone.
    host->calls.clear();
    auto& type = static_cast<OrderTypeDynProperty&>(*rows.at(PropertyType::orderType));
    type.userChose(1);
    EXPECT_EQ(order->orderType, OrderType::limit);
    EXPECT_FALSE(order->price) << "leaving market clears the price";
    // The sequence differs by edit: a type change asks for the rebuild before the margin update,
    // while side and account changes ask for the margin first.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild(reset)", "margin", "validate1"}));

    host->calls.clear();
    // A stop loss is set first so that its removal by the account change can be seen. Account 8 is
    // the one added in `SetUp`.
    order->slControlEnabled = true;
    order->slPrice = dec("40");
    static_cast<SelectAccountDynProperty&>(*rows.at(PropertyType::account)).accountSelected(8);
    EXPECT_EQ(order->accountID, 8);
    EXPECT_FALSE(order->slControlEnabled || order->slPrice) << "the stop loss is cleared";
    EXPECT_EQ(host->calls, (std::vector<std::string>{"margin", "rebuild(reset)", "validate1"}));

    // Another instrument: the order starts over on it, its quantity, prices
    // and protective orders those of the new one, not what the old one had.
    host->calls.clear();
    // Quantity, price and both protective orders are filled in again, since earlier edits cleared
    // some of them and a field that was already empty would prove nothing.
    order->amount = dec("5");
    order->price = dec("50.02");
    order->slControlEnabled = true;
    order->slPrice = dec("40");
    order->tpControlEnabled = true;
    order->tpPrice = dec("60");
    const SymbolID other(100, 2, false, 1001);
    static_cast<SelectSymbolDynProperty&>(*rows.at(PropertyType::symbol)).symbolSelected(other);
    EXPECT_EQ(order->symbolID, std::optional<SymbolID>(other));
    EXPECT_FALSE(order->amount) << "the old instrument's quantity";
    EXPECT_FALSE(order->price);
    EXPECT_FALSE(order->slControlEnabled || order->slPrice) << "the old instrument's stop loss";
    EXPECT_FALSE(order->tpControlEnabled || order->tpPrice);
    // Unlike the edits above, an instrument change sends no margin update of its own.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"rebuild(reset)", "validate1"}));

    form->setRowError(std::string("too low"), PropertyType::price, ValidationLevel::level2);
    EXPECT_EQ(order->errors.at(PropertyType::price), "too low");
    // Passing no text erases the entry instead of storing an empty message, so the presence of a
    // key means the row has an error.
    form->setRowError(std::nullopt, PropertyType::price, ValidationLevel::level2);
    EXPECT_EQ(order->errors.count(PropertyType::price), 0u);

    // `rows` still owns the type row after the builder is destroyed, so its handler can still be
    // called. It must notice that the builder is gone and not reach the host, which is still
    // alive.
    form.reset();
    host->calls.clear();
    type.userChose(0);
    EXPECT_TRUE(host->calls.empty()) << "a handler outliving its form builder tells nobody";
}

TEST_F(MainDynBuilderTest, ListsPlaceSpacersBetweenTheirGroups) {
    auto form = formFor();
    const auto entry = form->orderEntryProperties();
    std::vector<std::string> kinds;
    for (const auto& row : entry.list) {
        kinds.emplace_back(row->className());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "SelectAccountDynProperty", "SelectSymbolDynProperty", "DoubleRadioBoxProperty",
                         "QtyDynProperty", "FreeSpaceProperty", "OrderTypeDynProperty", "PopUpDynProperty"}))
        << "no price or protective spacer without their rows";
    // Index 4 is the spacer between the quantity and order type rows. Its height is the nominal 22
    // less the reduction that spacers apply.
    EXPECT_DOUBLE_EQ(entry.list[4]->height, 22 - FreeSpaceProperty::kHeightReduction);
    // This copy keeps the row alive after the form is destroyed, which the last check of this test
    // needs.
    const std::shared_ptr<DynProperty> symbolRow = form->symbolDP;
    EXPECT_EQ(symbolRow, entry.dictionary.at(PropertyType::symbol));
    EXPECT_EQ(form->orderEntryProperties().dictionary.at(PropertyType::symbol), symbolRow)
        << "the instrument row lives across builds";
    // Its instrument information opens under the order's account of the moment.
    auto& instrument = static_cast<SelectSymbolDynProperty&>(*symbolRow);
    ASSERT_TRUE(instrument.accountIDSource);
    // The account is changed after the row was built, and the source still answers 8: it reads the
    // order when called and doesn't keep the number from build time.
    order->accountID = 8;
    EXPECT_EQ(instrument.accountIDSource(), 8);

    for (const bool modifiable : {false, true}) {
        world.route->allowsTifModification = modifiable;
        // The fixture lets go of the first order here, which leaves `form` holding it. The route
        // flag is set beforehand so that the new order is created under it.
        order = std::make_shared<MarketOperationsBuilder>(world.environment());
        FilledSlots filled(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
        const auto modify = filled.modifyOrderProperties();
        // Quantity, validity and date, current price, spacer, stop loss.
        ASSERT_EQ(modify.size(), 6u);
        EXPECT_EQ(modify[0]->className(), "QtyDynProperty");
        // The "tif" and "gtd" rows come from `FilledSlots` without any enabling of their own, so
        // their state here is the one the list gives them from the route's flag.
        EXPECT_EQ(modify[1]->enable(), modifiable);
        EXPECT_EQ(modify[2]->enable(), modifiable);
        EXPECT_EQ(modify[3]->className(), "CurrentPriceDynProperty");
        EXPECT_EQ(modify[4]->className(), "FreeSpaceProperty");
        // Both lists have two entries but differ in content: one protective row plus a spacer,
        // then two protective rows without one.
        EXPECT_EQ(filled.modifyPositionProperties().size(), 2u) << "one row gets a spacer";
        filled.protectiveRows = 2;
        EXPECT_EQ(filled.modifyPositionProperties().size(), 2u) << "two rows get none";
    }
    // Destroying the form releases the first order. `entry` and `symbolRow` still hold rows at
    // this point, so the check below also shows that the rows don't keep the order alive: the
    // source answers with no account instead of reading a dead order.
    form.reset();
    EXPECT_EQ(instrument.accountIDSource(), std::nullopt) << "none once the order is gone";
}

} // namespace
} // namespace quantelo
