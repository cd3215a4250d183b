// The price alert model: its defaults, its symbol, its copies and the texts
// of its enumerations.

#include "trading/AlortModel.h"

#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Pins the values an alert has before anything is filled in. The IDs show two conventions: alortID
// and date use -1 for unset, accountID uses 0.
TEST(AlortModel, ANewAlertHasTheFormsDefaults) {
    const AlortModel model;
    EXPECT_EQ(model.alortID, -1);
    EXPECT_EQ(model.accountID, 0);
    EXPECT_EQ(model.date, -1);
    EXPECT_EQ(model.type, AlortType::ask);
    EXPECT_EQ(model.condition, AlortCondition::more);
    EXPECT_TRUE(model.value.isZero());
    // Raw value 3 has the two lowest bits set, so two notification kinds are on by default.
    EXPECT_EQ(model.notifyTypes.rawValue(), 3u);
    EXPECT_EQ(model.importance, AlortImportance::medium);
    EXPECT_EQ(model.afterEx, AlortAfterEx::remove);
    EXPECT_EQ(model.action, AlortAction::notifyWithPO);
    EXPECT_EQ(model.status, AlortStatus::activate);
    EXPECT_FALSE(model.event);
    EXPECT_FALSE(model.symbolID);
    EXPECT_EQ(model.clientPanelID, KXPanelId::server_Other);
}

TEST(AlortModel, TheSymbolSetsTheSymbolIDAndCopiesKeepTheirValues) {
    AlortModel model;
    model.setSymbol(test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").shared());
    EXPECT_EQ(model.symbolID, SymbolID(7, 1001));
    model.message = "above";
    // The copy is taken before the edits below, so text, status and symbol must all be independent
    // of the original. Clearing the model's symbol also clears its symbolID but leaves both in the
    // copy.
    const AlortModel copy = AlortModel::initWithAlort(model);
    model.message = "changed";
    model.status = AlortStatus::deactivate;
    model.setSymbol(nullptr);
    EXPECT_FALSE(model.symbolID);
    EXPECT_EQ(copy.message, "above");
    EXPECT_EQ(copy.status, AlortStatus::activate);
    EXPECT_EQ(copy.symbolID, SymbolID(7, 1001));
    ASSERT_TRUE(copy.symbol());
}

TEST(AlortModel, EnumerationsReadAsThePickersListThem) {
    EXPECT_EQ(
        allCases<AlortImportance>(),
        (std::vector<AlortImportance>{AlortImportance::low, AlortImportance::medium, AlortImportance::high}));
    // Raw values have gaps: 5 is a level of importance and 2 is none, so a number from outside
    // must go through fromRaw, which gives an empty result for unknown values.
    EXPECT_EQ(fromRaw<AlortImportance>(5), AlortImportance::medium);
    EXPECT_FALSE(fromRaw<AlortImportance>(2));
    EXPECT_FALSE(fromRaw<AlortEvent>(0));
    EXPECT_EQ(fromRaw<AlortEvent>(6), AlortEvent::restarted);
    EXPECT_FALSE(fromRaw<AlortType>(5));
    EXPECT_EQ(key(AlortCondition::equalOrMore), "alort.condition.greatEq");
    EXPECT_EQ(key(AlortImportance::low), "alort.importance.low");
    EXPECT_EQ(key(AlortAction::notifyWithPO), "alort.action.notifyWithPO");
    std::vector<std::string_view> signs;
    // The signs are collected in the order of allCases, so reordering the conditions fails here
    // even if each sign stays right.
    for (const auto condition : allCases<AlortCondition>()) {
        signs.push_back(sign(condition));
    }
    EXPECT_EQ(signs, (std::vector<std::string_view>{">", "<", ">=", "<="}));
}

} // namespace
} // namespace quantelo
