/*
 * Checks how a millisecond count becomes short unit text, including zero, negative spans and spans
 * of days.
 */
#include "foundation/locale/PeriodText.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

TEST(PeriodTextTest, ShortPeriodText) {
    // Keeps what follows the last dot; without a dot, npos + 1 wraps to 0 and the whole key stays.
    const auto units = [](std::string_view key) { return std::string(key.substr(key.rfind('.') + 1)); };
    struct Case {
        int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "0s "},
        {5'000, "5s "},
        {5'999, "5s "},
        {90 * 60'000, "1H 30m "},
        {86'400'000, "1D "},
        {86'400'000 + 30'000, "1D "},
        {2 * 86'400'000LL + 3 * 3'600'000 + 4 * 60'000 + 5'000, "2D 3H 4m "},
        {61'000, "1m 1s "},
        {-90 * 60'000, "-1H -30m "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortPeriodText(c.ms, units), c.text) << c.ms;
}

} // namespace
} // namespace quantelo
