#include "messages/RuleMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quantelo {
namespace {

RuleMessage ruleWithValue(std::string value) {
    RuleMessage rule;
    rule.value = std::move(value);
    return rule;
}

TEST(RuleMessage, SwitchIsOnOnlyForTheTextOne) {
    const std::pair<const char*, bool> rows[] = {
        {"1", true},   {"0", false},  {"", false},     {"1|2", false},
        {" 1", false}, {"01", false}, {"true", false}, {"1 ", false},
    };
    for (const auto& [value, on] : rows)
        EXPECT_EQ(ruleWithValue(value).boolValue(), on) << '"' << value << '"';
}

TEST(RuleMessage, ListPiecesKeepEmptyOnes) {
    EXPECT_EQ(ruleWithValue("").stringValues(), std::vector<std::string>{""});
    EXPECT_EQ(ruleWithValue("3|x|4|").stringValues(), (std::vector<std::string>{"3", "x", "4", ""}));
    EXPECT_EQ(ruleWithValue("a||b").stringValues(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ruleWithValue(" a | b ").stringValues(), (std::vector<std::string>{" a ", " b "}));
}

TEST(RuleMessage, IntegerPiecesMustBeWholeSignedIntegers) {
    struct Row {
        const char* value;
        std::vector<std::int64_t> integers;
    };
    const Row rows[] = {
        {"3|x|4|", {3, 4}},
        {"", {}},
        {"+5|-5|+-5|-+5| 5|5 |+|-", {5, -5}},
        {"2.5| 7|1e3", {}},
        {"9223372036854775807|9223372036854775808", {std::numeric_limits<std::int64_t>::max()}},
        {"-9223372036854775808|-9223372036854775809", {std::numeric_limits<std::int64_t>::min()}},
        {"007|0x10", {7}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ruleWithValue(row.value).integerValues(), row.integers) << row.value;
}

TEST(RuleMessage, DoublePiecesAreWhatTheCLibraryReadsWhole) {
    EXPECT_EQ(ruleWithValue("2.5| 7|1e3").doubleValues(), (std::vector<double>{2.5, 1000}));
    EXPECT_TRUE(ruleWithValue("").doubleValues().empty());
    EXPECT_EQ(ruleWithValue("+1.5|-2|0x10|1e3x|1,5|\t3|3\t").doubleValues(),
              (std::vector<double>{1.5, -2, 16}));

    const auto special = ruleWithValue("inf|-infinity|nan").doubleValues();
    ASSERT_EQ(special.size(), 3u);
    EXPECT_EQ(special[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(special[1], -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(special[2]));
}

TEST(RuleMessage, Description) {
    RuleMessage rule;
    rule.name = "FUNCTION_TRADING";
    rule.value = "1";
    rule.ownerType = OwnerType::OWNER_USER;
    rule.ownerId = 7;
    EXPECT_EQ(rule.ruleDescription(), "ruleName: FUNCTION_TRADING, value:1, ownerType:OWNER_USER, ownerID:7");
}

} // namespace
} // namespace quantelo
