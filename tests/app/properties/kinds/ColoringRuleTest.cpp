/*
 * Checks how a colouring rule decides whether a cell matches, how a list of rules is ordered and
 * how a rule is saved and read back. The comparison works on two texts and treats them as numbers
 * only if both are numbers. Reading is lenient about unknown comparison types and older colour
 * texts, but a missing key makes the whole rule unreadable.
 */
#include "properties/kinds/ColoringRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

TEST(ComparationTypeTest, NumbersCompareAsNumbersAndOtherTextsAsTexts) {
    using T = ComparationType;
    // The cell is the left operand and the condition the right one: greater with cell "10" and
    // condition "9" asks whether 10 > 9.
    struct Case {
        T type;
        const char* cell;
        const char* condition;
        bool matches;
    };
    const Case cases[] = {
        // An empty condition: equal only to an empty text, notEqual to any other.
        {T::equal, "", "", true},
        {T::equal, "5", "", false},
        {T::notEqual, "5", "", true},
        {T::notEqual, "", "", false},
        // Both numbers, written either way.
        {T::equal, "1000", "1e3", true},
        {T::equal, "1000.0", "+1000", true},
        {T::greater, "10", "9", true},
        {T::greaterThanOrEqual, "-2.5", "-2.5", true},
        {T::lessThanOrEqual, "3", "2.99", false},
        {T::less, ".5", "1", true},
        // A blank makes it a text: "1" sorts before "9".
        {T::greater, "10 ", "9", false},
        {T::less, "10 ", "9", true},
        {T::greater, "b", "a", true},
        {T::greaterThanOrEqual, "a", "a", true},
        // Case matters; a decimal comma is no number.
        {T::equal, "ABC", "abc", false},
        {T::greater, "1,5", "1", true},
        // Canonically equal texts are equal.
        {T::equal, "\xC3\xA9", "e\xCC\x81", true},
    };
    for (const auto& c : cases) {
        // The message prints type and both texts in quotes, so a trailing blank is visible when a
        // case fails.
        EXPECT_EQ(compare(c.type, c.cell, c.condition), c.matches)
            << static_cast<int>(c.type) << " '" << c.cell << "' '" << c.condition << "'";
    }
}

TEST(ColoringRuleTest, RulesSortStablyByType) {
    const auto rule = [](ComparationType type, const char* condition) {
        return ColoringRule{type, condition, QColor(Qt::red), QColor(Qt::blue)};
    };
    // The types come in the order notEqual, equal, less, whatever the input order. The two equal
    // rules keep their given order, so "b" stays before "d".
    const auto sorted =
        ColoringRule::sortedRules({rule(ComparationType::less, "a"), rule(ComparationType::equal, "b"),
                                   rule(ComparationType::notEqual, "c"), rule(ComparationType::equal, "d")});
    std::vector<std::string> conditions;
    for (const auto& each : sorted) {
        conditions.push_back(each.condition);
    }
    EXPECT_EQ(conditions, (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST(ColoringRuleTest, TheSavedFormKeepsColoursAndReadsOddTypesAsNotEqual) {
    const ColoringRule rule{ComparationType::greater, "12.5", QColor(10, 20, 30, 40), QColor(Qt::white)};
    const auto saved = rule.encode();
    // The type is saved as a number, so renumbering the enumerators would change the meaning of
    // rules already saved.
    EXPECT_EQ(saved["comparationType"], 3);
    EXPECT_EQ(saved["condition"], "12.5");
    // Channels are saved as fractions of 1: 10 of 255 is about 0.0392. QColor keeps channels as
    // 16-bit integers, so the fraction is compared with a tolerance.
    EXPECT_NEAR(saved["textColor"]["red"].get<double>(), 10 / 255.0, 1e-6);
    EXPECT_NEAR(saved["textColor"]["alpha"].get<double>(), 40 / 255.0, 1e-6);
    // The comparison is made on the written text, so the order of the keys counts too.
    EXPECT_EQ(saved["backgroundColor"].dump(), R"({"red":1.0,"green":1.0,"blue":1.0,"alpha":1.0})");
    EXPECT_EQ(ColoringRule::decode(saved), rule);

    for (const int raw : {6, 99, -1}) {
        auto odd = saved;
        odd["comparationType"] = raw;
        const auto read = ColoringRule::decode(odd);
        // An unknown number does not reject the rule; its condition and colours are still read.
        ASSERT_TRUE(read.has_value()) << raw;
        EXPECT_EQ(read->comparationType, ComparationType::notEqual);
    }
    // A colour without an RGB form is written as zeros and reads transparent black.
    const ColoringRule blank{ComparationType::equal, "", QColor(), QColor()};
    const auto read = ColoringRule::decode(blank.encode());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->textColor, QColor(0, 0, 0, 0));
    // Colours saved as "#AARRGGBB" texts still read.
    auto hex = saved;
    hex["textColor"] = "#280a141e";
    // The alpha comes first in the text: 28 is 40, then 0a, 14 and 1e are 10, 20 and 30, the same
    // colour as the rule above.
    EXPECT_EQ(ColoringRule::decode(hex)->textColor, QColor(10, 20, 30, 40));
    // Every key is required.
    for (const char* key : {"comparationType", "condition", "textColor", "backgroundColor"}) {
        // A new copy for each key, so that exactly one is missing at a time.
        auto missing = saved;
        missing.erase(key);
        EXPECT_FALSE(ColoringRule::decode(missing).has_value()) << key;
    }
}

} // namespace
} // namespace quantelo
