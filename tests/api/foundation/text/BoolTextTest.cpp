/*
 * Pins the two renderings of a bool: a digit, 1 or 0, and a lowercase word.
 */
#include "foundation/text/BoolText.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(BoolTextTest, Texts) {
    EXPECT_EQ(numericText(true), "1");
    EXPECT_EQ(numericText(false), "0");
    EXPECT_EQ(boolText(true), "true");
    EXPECT_EQ(boolText(false), "false");
}

} // namespace
} // namespace quantelo
