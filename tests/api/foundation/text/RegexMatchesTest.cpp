/*
 * Checks that a match lists its whole text first and then its groups.
 */
#include "foundation/text/RegexMatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

TEST(RegexMatchesTest, RegexMatches) {
    const auto matches = regexMatches("(\\d+)([a-z])?", "12a 7 x");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0], (std::vector<std::string>{"12a", "12", "a"}));
    // The optional group took no part, yet keeps its place as an empty text.
    EXPECT_EQ(matches[1], (std::vector<std::string>{"7", "7", ""}));
    EXPECT_TRUE(regexMatches("([", "text").empty());
    EXPECT_TRUE(regexMatches("q", "text").empty());
}

} // namespace
} // namespace quantelo
