/*
 * Checks how name and value texts are turned into the typed members of AccountRules and
 * SettingsRules. Rules are applied one at a time to a set that starts from its defaults, and
 * applyRule reports whether the name was recognised. The cases pin down how flags, id lists,
 * number lists, text lists and JSON limits treat malformed items, and how the visibility queries
 * read the resulting sets.
 */
#include "accounts/AccountRules.h"
#include "messages/RuleMessages.h"
#include "session/settings/SettingsRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

RuleMessage rule(std::string name, std::string value) {
    RuleMessage message;
    message.name = std::move(name);
    message.value = std::move(value);
    return message;
}

// Applies the rules in the order listed to a fresh set, so anything not named keeps its default.
// The result of applyRule is dropped here: a mistyped name shows up as a default value in the
// calling test.
AccountRules applied(std::initializer_list<std::pair<std::string, std::string>> rules) {
    AccountRules set;
    for (const auto& [name, value] : rules) {
        set.applyRule(rule(name, value));
    }
    return set;
}

TEST(AccountRulesTest, EveryRuleNameHasOneSaverAndOthersAreSkipped) {
    // The table size is fixed here, so adding or removing a rule name means changing this number
    // too.
    EXPECT_EQ(AccountRules::ruleSavers().size(), 129u);
    AccountRules rules;
    EXPECT_FALSE(rules.applyRule(rule("FUNCTION_NO_SUCH_THING", "1")));
    EXPECT_TRUE(rules.applyRule(rule("FUNCTION_TRADING", "1")));
    EXPECT_TRUE(rules.allowTrading);
}

TEST(AccountRulesTest, DefaultsBeforeAnyRule) {
    const AccountRules rules;
    EXPECT_FALSE(rules.allowTrading);
    EXPECT_FALSE(rules.allowWithdrawal);
    EXPECT_TRUE(rules.allowSymbolInfo);
    EXPECT_TRUE(rules.allowOrderEntry);
    EXPECT_TRUE(rules.allowInvestingWithdrawal);
    EXPECT_TRUE(rules.allowPieChart);
    EXPECT_TRUE(rules.serverCurrency.empty());
    // No visibility rule: nothing is visible.
    EXPECT_FALSE(rules.isRouteVisible(1));
    // An empty set hides everything; seeing all ids takes an explicit -1 entry.
    EXPECT_FALSE(rules.isInstrumentGroupVisible(1));
}

TEST(AccountRulesTest, AFlagIsTrueOnlyForTheSingleCharacterOne) {
    const struct {
        const char* value;
        bool expected;
    } cases[] = {{"1", true},   {"true", false}, {"01", false}, {" 1", false},
                 {"1 ", false}, {"2", false},    {"0", false},  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Start from a default of true so that false is a real change.
        EXPECT_EQ(applied({{"FUNCTION_SYMBOL_INFO", c.value}}).allowSymbolInfo, c.expected);
        // This flag defaults to false, so here the "1" case is the one that proves a change.
        EXPECT_EQ(applied({{"FUNCTION_TRADING", c.value}}).allowTrading, c.expected);
    }
}

TEST(AccountRulesTest, VisibilityListsAreReadAsIds) {
    // Items that do not parse are dropped one by one and the rest of the list is kept. Routes are
    // 32-bit, so 4294967296 (2 to the power 32) is dropped along with "x" and the empty item,
    // which leaves 5 and 6.
    const auto routes = applied({{"VISIBILITY_ROUTE", "5|x||4294967296|6"}});
    EXPECT_EQ(routes.visibilityRoutes, (std::set<std::int32_t>{5, 6}));
    // Instrument groups are 64-bit, so the same text keeps 4294967296 here.
    const auto groups = applied({{"VISIBILITY_INSTRUMENT_GROUP", "5|x||4294967296|6"}});
    EXPECT_EQ(groups.visibilityInstrumentGroup, (std::set<std::int64_t>{5, 4294967296, 6}));
    // The instrument-type rule fills the same set as the instrument-group rule. A leading sign is
    // accepted, giving 7 and -2, but "1.5" is not a whole number and is dropped.
    const auto types = applied({{"VISIBILITY_INSTRUMENT_TYPE", "+7|-2|1.5"}});
    EXPECT_EQ(types.visibilityInstrumentGroup, (std::set<std::int64_t>{7, -2}));
}

TEST(AccountRulesTest, AllStandsForMinusOneAndMakesEverythingVisible) {
    // "$ALL$" is stored as the id -1, so either spelling works, also next to ordinary ids as in
    // "3|$ALL$".
    for (const char* value : {"$ALL$", "-1", "3|$ALL$"}) {
        SCOPED_TRACE(value);
        const auto rules = applied({{"VISIBILITY_ROUTE", value}, {"VISIBILITY_INSTRUMENT_GROUP", value}});
        EXPECT_EQ(rules.visibilityRoutes.count(-1), 1u);
        EXPECT_TRUE(rules.isRouteVisible(12345));
        EXPECT_TRUE(rules.isInstrumentGroupVisible(987654321012));
    }
    const auto some = applied({{"VISIBILITY_ROUTE", "3|7"}});
    EXPECT_TRUE(some.isRouteVisible(3));
    EXPECT_TRUE(some.isRouteVisible(7));
    EXPECT_FALSE(some.isRouteVisible(5));
}

TEST(AccountRulesTest, ASecondApplicationReplacesLists) {
    auto rules = applied({{"VISIBILITY_ROUTE", "1|2"}, {"VALUE_THROTLING_PANEL_LIMIT_CHART_COUNT", "4|5"}});
    // A list rule clears what an earlier one stored: the set becomes {3}, not {1, 2, 3}.
    rules.applyRule(rule("VISIBILITY_ROUTE", "3"));
    rules.applyRule(rule("VALUE_THROTLING_PANEL_LIMIT_CHART_COUNT", "6"));
    EXPECT_EQ(rules.visibilityRoutes, (std::set<std::int32_t>{3}));
    EXPECT_EQ(rules.chartPanelCount, (std::vector<std::int64_t>{6}));
}

TEST(AccountRulesTest, ListReadings) {
    // Number lists keep the order of the text and skip empty or unreadable items, unlike the
    // visibility rules, which fill sorted sets.
    EXPECT_EQ(applied({{"VALUE_THROTLING_PANEL_LIMIT_CHART_COUNT", "3||abc|2"}}).chartPanelCount,
              (std::vector<std::int64_t>{3, 2}));
    EXPECT_TRUE(applied({{"VALUE_THROTLING_PANEL_LIMIT_CHART_COUNT", ""}}).chartPanelCount.empty());
    // Exponents are read, so "2e3" is 2000. " 4" is dropped for its leading space and the text
    // after the last "|" for being empty.
    EXPECT_EQ(applied({{"VALUE_DAILY_PROFIT_TARGET", "1.5|2e3| 4|"}}).dailyProfitTarget,
              (std::vector<double>{1.5, 2000.0}));
    // Text lists keep empty items, so an empty value gives one empty string where a number list
    // would give no items.
    EXPECT_EQ(applied({{"VALUE_QUOTE_HISTORY_DEPTH_LIMITS", ""}}).quoteHistoryDepthLimits,
              (std::vector<std::string>{""}));
    EXPECT_EQ(applied({{"VALUE_QUOTE_HISTORY_DEPTH_LIMITS", "a||b"}}).quoteHistoryDepthLimits,
              (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(applied({{"FUNCTION_BASE_CURRENCY", "EUR"}}).serverCurrency, "EUR");
}

TEST(AccountRulesTest, InstrumentTypeLimitsReadTheFirstItemOnly) {
    // Text that is not JSON, and JSON whose member is a number instead of a list, both leave the
    // limits empty without an error.
    EXPECT_TRUE(applied({{"VALUE_INSTRUMENT_TYPE_LIMIT", "not json"}}).instrumentTypeLimits.empty());
    EXPECT_TRUE(applied({{"VALUE_INSTRUMENT_TYPE_LIMIT", "{\"a\":5}"}}).instrumentTypeLimits.empty());
    // The text after "|" is not read, so a broken tail does not matter.
    const auto rules = applied({{"VALUE_INSTRUMENT_TYPE_LIMIT", "{\"a\":[]}|garbage"}});
    EXPECT_TRUE(rules.instrumentTypeLimits.empty());
}

TEST(SettingsRulesTest, OnlyTheValueOneSwitchesARuleOn) {
    SettingsRules rules;
    EXPECT_TRUE(rules.applyRule(rule("VALIDATE_MAX_LOT_CLOSE_ORDER", "1")));
    EXPECT_TRUE(rules.validateMaxLotCloseOrder);
    // The rule is on at this point, so this shows that an unrecognised value switches it off
    // instead of leaving it as it was.
    rules.applyRule(rule("VALIDATE_MAX_LOT_CLOSE_ORDER", "true"));
    EXPECT_FALSE(rules.validateMaxLotCloseOrder);
    rules.applyRule(rule("FUNCTION_TRAILING_STOP_BY_PRICE", "1"));
    EXPECT_TRUE(rules.allowTrailingStopByPrice);
    // The protective-orders switch has no rule.
    EXPECT_FALSE(rules.applyRule(rule("PROTECTIVE_ORDERS", "1")));
    EXPECT_FALSE(rules.allowProtectiveOrders);
}

} // namespace
} // namespace quantelo
