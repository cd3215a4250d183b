/*
 * Checks cutting and rounding to decimal places for both signs, on values whose binary form is
 * slightly off.
 */
#include "foundation/numbers/PlaceRounding.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(PlaceRounding, TruncatesTowardZeroAndRoundsHalvesAway) {
    struct Case {
        double value;
        int places;
        double truncated;
        double rounded;
    };
    // In doubles 0.29 * 100 falls just below 29, yet truncation must keep 0.29. The double for
    // -1.005 lies nearer zero than the tie, so it rounds to -1.0.
    for (const auto& c : {Case{0.29, 2, 0.29, 0.29}, Case{-1.005, 2, -1.0, -1.0}, Case{2.25, 1, 2.2, 2.3},
                          Case{-2.25, 1, -2.2, -2.3}, Case{150.456, 2, 150.45, 150.46}}) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(Utils::truncated(c.value, c.places), c.truncated);
        EXPECT_DOUBLE_EQ(Utils::rounded(c.value, c.places), c.rounded);
    }
}

} // namespace
} // namespace quantelo
